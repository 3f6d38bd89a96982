// Finish slots: the coin label in its two layouts, the wall that breaks once for anything
// entering and stands again after a restore with its loose cubes back in place and asleep,
// the vibration for the player's wheel only, and the slow-down volumes.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Billboard.h"
#include "engine/render/Texture.h"
#include "game/framework/SettingModel.h"
#include "game/track/EndCollider.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// Drives finish slots by calling their trigger handler directly with the collider of a player
// wheel, an AI wheel or a loose stone. MakeSlot builds the object tree by hand, and Init must
// follow before a wall slot is used, since it labels the slot and records the wall, the cubes and
// their starting positions. From there a trigger entry swaps the wall for the loose cubes, and
// InitCubePos swaps them back, partly at once and partly over time, which is why the tests run the
// clock between checks. Vibrations are read from the fixture's `vibrations` list.
class EndColliderTest : public TrackTest {
protected:
    // Two rows of three, as MakeSlot lays them out.
    static constexpr int kCubes = 6;

    EndColliderTest() {
        // Each sprite is named after the digit at its index, so LabelText can read a label back as
        // text. They are in place before a test calls Init, which draws the label.
        for (int d = 0; d < 10; ++d) {
            auto sprite = std::make_shared<engine::Texture>(1, 1);
            sprite->name = std::to_string(d);
            assets->endPosSprite.push_back(sprite);
        }
    }

    // A slot laid out as the slot template is: trigger volume on the root; child 0 floor,
    // 1 coin label with three digit sprites, 2 the intact wall, 3 the loose cubes.
    EndCollider* MakeSlot(const std::string& name = "Slot") {
        GameObject* root = GameObject::Create(name);
        // Slots of one test stand 20 m apart along z (0, 20, 40), so their volumes and cubes don't
        // overlap.
        root->transform().SetPosition({0, 0, 20.0f * static_cast<float>(slots++)});
        auto* volume = root->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {8, 5, 2};
        // The order of creation fixes the child indices that Child, Wall and the slot rely on; a
        // new child belongs after these four.
        GameObject::Create("Floor", &root->transform());
        GameObject* label = GameObject::Create("Label", &root->transform());
        for (int i = 0; i < 3; ++i) {
            GameObject::Create("Digit" + std::to_string(i), &label->transform())->AddComponent<engine::SpriteRenderer>();
        }
        GameObject::Create("Wall", &root->transform());
        GameObject* loose = GameObject::Create("Cubes", &root->transform());
        for (int i = 0; i < kCubes; ++i) {
            GameObject* cube = GameObject::Create("Cube" + std::to_string(i), &loose->transform());
            // Integer division starts a new row after three cubes. With centres 1 m apart and
            // sides of 0.9 m, neighbours don't touch and so don't push each other apart when they
            // appear.
            cube->transform().SetLocalPosition({static_cast<float>(i % 3) - 1.0f, 10.0f + static_cast<float>(i / 3), 0});
            cube->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.9f);
            cube->AddComponent<engine::Rigidbody>();
        }
        auto* slot = root->AddComponent<EndCollider>();
        // Set by hand before Init, which reads the cubes from it.
        slot->cubeParent = loose;
        return slot;
    }

    static GameObject& Child(EndCollider* slot, std::size_t i) { return slot->transform().GetChild(i)->gameObject(); }
    static GameObject& Wall(EndCollider* slot) { return Child(slot, 2); }

    // The digits the label shows, left to right.
    static std::string LabelText(EndCollider* slot) {
        std::string text;
        engine::Transform& label = Child(slot, 1).transform();
        for (std::size_t i = 0; i < label.childCount(); ++i) {
            GameObject& digit = label.GetChild(i)->gameObject();
            // Hidden digits are left out, so a two-digit coin reads as two characters even though
            // the label has three sprites.
            if (!digit.activeSelf()) continue;
            auto* sprite = digit.GetComponent<engine::SpriteRenderer>();
            // A visible digit without a sprite shows up as "?" in the failure text instead of
            // being dropped.
            text += sprite->sprite ? sprite->sprite->name : "?";
        }
        return text;
    }

    // Slots made so far in this test; it gives the next one its place along z.
    int slots = 0;
};

TEST_F(EndColliderTest, LabelsReadTheSlotCoinsWithTheThreeDigitLabelFurtherLeft) {
    struct Case {
        int coin;
        const char* text;
        float labelX;
    };
    // The position changes between 95 and 100, where the third digit comes in.
    const std::vector<Case> cases = {
        {80, "80", -1.36f},   {85, "85", -1.36f},   {90, "90", -1.36f},   {95, "95", -1.36f},
        {100, "100", -2.73f}, {105, "105", -2.73f}, {110, "110", -2.73f}, {115, "115", -2.73f},
        {120, "120", -2.73f}, {125, "125", -2.73f}, {199, "199", -2.73f},
    };
    for (const Case& c : cases) {
        EndCollider* slot = MakeSlot("Slot" + std::to_string(c.coin));
        slot->Init(c.coin);
        EXPECT_EQ(slot->coin, c.coin);
        EXPECT_EQ(LabelText(slot), c.text) << c.coin;
        EXPECT_EQ(Child(slot, 1).transform().localPosition(), glm::vec3(c.labelX, 1.2f, 17.22f)) << c.coin;
    }
}

TEST_F(EndColliderTest, ALabelRelabelledBelowAHundredHidesItsThirdDigitAgain) {
    EndCollider* slot = MakeSlot();
    slot->Init(125);
    // The coin is changed without a new Init, so RandomCoin alone has to redo the label. A third
    // digit left over from 125 would make it read "955".
    slot->coin = 95;
    slot->RandomCoin();
    EXPECT_EQ(LabelText(slot), "95");
}

TEST_F(EndColliderTest, InitTakesTheWallAndTheLooseCubesAndStartsIntact) {
    EndCollider* slot = MakeSlot();
    slot->Init(80);

    EXPECT_EQ(slot->cubes.get(), &Wall(slot));
    EXPECT_EQ(slot->colliders.get(), slot->GetComponent<engine::Collider>());
    ASSERT_EQ(slot->_allCube.size(), static_cast<std::size_t>(kCubes));
    ASSERT_EQ(slot->_lstCubeInitPos.size(), static_cast<std::size_t>(kCubes));
    // Cube 4 is the middle of the upper row: x = 4 % 3 - 1 = 0 and y = 10 + 4 / 3 = 11.
    EXPECT_EQ(slot->_lstCubeInitPos[4], glm::vec3(0, 11, 0));
    EXPECT_FALSE(slot->onCollider);
    EXPECT_FALSE(slot->cubeParent->activeSelf());
    EXPECT_TRUE(Wall(slot).activeSelf());
    EXPECT_TRUE(slot->colliders->enabled());
}

TEST_F(EndColliderTest, AnythingEnteringBreaksTheWallOnce) {
    WheelPlayer* player = MakePlayer({30, 0, 0});
    WheelControl* ai = MakeAi(1, {40, 0, 0});
    engine::Collider* flyingCube = MakeStone("FlyingCube");
    for (engine::Collider* enterer : {&ColliderOf(player), &ColliderOf(ai), flyingCube}) {
        // A fresh slot for each enterer, because a broken wall ignores further entries.
        EndCollider* slot = MakeSlot();
        slot->Init(80);
        slot->OnTriggerEnter(*enterer);
        EXPECT_TRUE(slot->onCollider) << enterer->gameObject().name();
        EXPECT_FALSE(Wall(slot).activeSelf());
        EXPECT_TRUE(slot->cubeParent->activeSelf()) << "the loose cubes appear";
        EXPECT_FALSE(slot->colliders->enabled());

        // A second entry changes nothing: the wall stays down and the cubes stay out.
        slot->OnTriggerEnter(*enterer);
        EXPECT_TRUE(slot->cubeParent->activeSelf());
        EXPECT_FALSE(Wall(slot).activeSelf());
    }
    // Long enough for the delayed vibration to arrive. The player entered its slot twice and the
    // other two entered theirs as well, yet a single entry is expected.
    Run(1.0f);
    EXPECT_EQ(vibrations, std::vector<std::string>{"vibrate 10"}) << "the player's wheel, once";
}

TEST_F(EndColliderTest, RestoredWallStandsAgainWithTheCubesBackAsleepAndBreaksAgain) {
    EndCollider* slot = MakeSlot();
    slot->Init(80);
    engine::Collider* stone = MakeStone();
    slot->OnTriggerEnter(*stone);
    // Gives the cubes a spin, so that the zero angular velocity checked after the restore has
    // something to clear.
    for (const auto& cube : slot->_allCube) cube->SetAngularVelocity({1, 2, 3});
    Run(1.0f);  // the cubes tumble down under gravity
    // Cube 0 started at y 10; without a clear fall the position checks below would prove nothing.
    ASSERT_LT(slot->_allCube[0]->transform().localPosition().y, 8.0f);

    slot->InitCubePos();
    // The flag, the wall and the trigger are back as soon as the call returns; only the cubes take
    // time.
    EXPECT_FALSE(slot->onCollider);
    EXPECT_TRUE(Wall(slot).activeSelf());
    EXPECT_TRUE(slot->colliders->enabled());
    EXPECT_FALSE(slot->cubeParent->activeSelf());
    Run(0.5f);
    for (const auto& cube : slot->_allCube) {
        // activeSelf is the cube's own flag, so this is separate from the hidden parent checked
        // above.
        EXPECT_FALSE(cube->gameObject().activeSelf()) << "hidden while being put back";
    }
    // 1.1 s after the call, by which time the cubes must be back. Their parent is still hidden, so
    // nothing moves them and exact comparison works.
    Run(0.6f);
    for (std::size_t i = 0; i < slot->_allCube.size(); ++i) {
        engine::Rigidbody& cube = *slot->_allCube[i];
        EXPECT_TRUE(cube.gameObject().activeSelf()) << i;
        EXPECT_EQ(cube.transform().localPosition(), slot->_lstCubeInitPos[i]) << i;
        EXPECT_EQ(cube.transform().localRotation(), glm::quat(1, 0, 0, 0)) << i;
        EXPECT_TRUE(cube.IsSleeping()) << i;
        EXPECT_EQ(cube.velocity(), glm::vec3(0.0f)) << i;
        EXPECT_EQ(cube.angularVelocity(), glm::vec3(0.0f)) << i;
    }

    slot->OnTriggerEnter(*stone);
    EXPECT_TRUE(slot->onCollider);
    EXPECT_FALSE(Wall(slot).activeSelf());
    EXPECT_TRUE(slot->cubeParent->activeSelf());
    // One frame of falling at normal gravity is about 4 mm (9.81 * 0.02 * 0.02), inside the 1 cm
    // tolerance, while a cube left where it fell would be metres off.
    Step(1);
    EXPECT_NEAR(slot->_allCube[0]->transform().localPosition().y, slot->_lstCubeInitPos[0].y, 0.01f)
        << "the cubes burst from where the wall stood, not from where they fell";
}

TEST_F(EndColliderTest, RestoringAnIntactWallChangesNothing) {
    EndCollider* slot = MakeSlot();
    slot->Init(80);
    slot->InitCubePos();
    // Longer than the 1.1 s the restore test allows, so a routine started by mistake would have
    // finished and left the cubes asleep.
    Run(1.5f);
    EXPECT_FALSE(slot->onCollider);
    EXPECT_FALSE(slot->cubeParent->activeSelf());
    EXPECT_TRUE(Wall(slot).activeSelf());
    EXPECT_FALSE(slot->_allCube[0]->IsSleeping()) << "no restore routine ran";
}

struct VibrationCase {
    const char* name;
    PlayerState who;  // PLAYER, AI, or NONE for a loose cube
    bool vibrationOn;
    bool vibrates;
};
void PrintTo(const VibrationCase& c, std::ostream* os) { *os << c.name; }

class WallVibrationTest : public EndColliderTest, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(WallVibrationTest, OnlyThePlayersWheelVibratesAndOnlyWithVibrationOn) {
    const VibrationCase& c = GetParam();
    // The setting lives in a shared instance, so each case sets it, including those that want it
    // on.
    SettingModel::inst().SetVibrationOpen(c.vibrationOn);
    // Only the chosen branch runs, so no other wheel or stone exists in the scene.
    engine::Collider* enterer = c.who == PlayerState::PLAYER ? &ColliderOf(MakePlayer({30, 0, 0}))
                                : c.who == PlayerState::AI   ? &ColliderOf(MakeAi(1, {40, 0, 0}))
                                                             : MakeStone("LooseCube");
    EndCollider* slot = MakeSlot();
    slot->Init(80);
    slot->OnTriggerEnter(*enterer);
    EXPECT_TRUE(slot->onCollider) << "the wall breaks whatever the setting";

    // The two runs end at 0.28 s and 0.38 s, on either side of the 0.3 s delay.
    Run(0.28f);
    EXPECT_TRUE(vibrations.empty()) << "not before 0.3 s";
    Run(0.1f);
    // Comparing the whole list also catches a repeated vibration or one of another strength.
    EXPECT_EQ(vibrations, c.vibrates ? std::vector<std::string>{"vibrate 10"} : std::vector<std::string>{});
}

// Each case that stays still misses just one condition: the setting is off, the wheel is an AI's,
// or there is no wheel.
INSTANTIATE_TEST_SUITE_P(Who, WallVibrationTest,
                         ::testing::Values(VibrationCase{"player", PlayerState::PLAYER, true, true},
                                           VibrationCase{"player_with_vibration_off", PlayerState::PLAYER, false, false},
                                           VibrationCase{"ai_wheel", PlayerState::AI, true, false},
                                           VibrationCase{"loose_cube", PlayerState::NONE, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EndColliderTest, ASlowDownVolumePressesOnlyThePlayersWheelAndBreaksNothing) {
    WheelPlayer* player = MakePlayer({30, 0, 0});
    WheelControl* ai = MakeAi(1, {40, 0, 0});
    engine::Collider* cube = MakeStone("LooseCube");
    GameObject* volumeObject = GameObject::Create("SlowDownVolume");
    volumeObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
    // This volume has no children or cubes and never gets an Init, so the slow-down path must not
    // reach for the wall.
    auto* volume = volumeObject->AddComponent<EndCollider>();
    volume->SlowDown = true;

    // The AI wheel and the cube enter first, while the player's speed is still untouched, so a
    // press caused by either of them would show on the player too.
    volume->OnTriggerEnter(ColliderOf(ai));
    volume->OnTriggerEnter(*cube);
    Run(1.2f);
    EXPECT_FLOAT_EQ(BodyOf(ai).velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(BodyOf(player).velocity().y, 0.0f);
    EXPECT_FALSE(volume->onCollider);

    volume->OnTriggerEnter(ColliderOf(player));
    // Outlasts the 1 s slow-down. The player's vertical speed was 0 after the first 1.2 s, so
    // gravity can't account for the drop.
    Run(1.2f);
    EXPECT_LT(BodyOf(player).velocity().y, -10.0f) << "pressed down by the wheel's 1 s slow-down";
    EXPECT_FALSE(volume->onCollider);
    EXPECT_TRUE(vibrations.empty());
}

}  // namespace
}  // namespace game::test
