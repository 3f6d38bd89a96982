// Sand: the drag a wheel gets by its size while inside and exactly the model's drag again
// after, the kick down on entry, the look on and off the line x = 0, and the spray that
// follows the wheel, hides on exit and goes on any lane's final acceleration or a reset.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/render/Billboard.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/resources/Resources.h"
#include "game/framework/Message.h"
#include "game/race/RacingWheelModel.h"
#include "game/track/SandCollider.h"
#include "tests/game/track/TrackFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Fixture for the sand tests. Each test gets its own data folder holding a small Fx/SandFX.json,
// and the resource root points there, so a spray a piece creates has a known make-up of two
// renderers. Tests build pieces with MakeSand, move the wheel in and out with Place, and let Step
// run the physics that raises the trigger events. A new position therefore has no effect on drag
// or spray until the next Step.
class SandTest : public TrackTest {
protected:
    SandTest() {
        wheelDrag = RacingWheelModel::inst().wheelDrag;  // read before the data folder changes
        oldRoot = engine::Resources::Root();
        // The process id and test name keep parallel runs apart. For a parameterised test,
        // googletest puts a slash in the name, so this path can be more than one level deep and
        // needs create_directories, not create_directory.
        dir = fs::temp_directory_path() / ("roll-sand-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "Fx");
        // The spray: two renderers, one of them on a child.
        std::ofstream(dir / "Fx/SandFX.json") << R"({"name": "SandFX",
            "components": [{"type": "ParticleSystemRenderer"}],
            "children": [{"name": "Dust", "components": [{"type": "MeshRenderer"}]}]})";
        engine::Resources::SetRoot(dir);
        material = std::make_shared<engine::Material>();
    }
    ~SandTest() override {
        // The root goes back before the folder is deleted, so resource lookups do not point at a
        // missing directory.
        engine::Resources::SetRoot(oldRoot);
        fs::remove_all(dir);
    }

    // A sand piece: a trigger 2 m wide, 1 m high and 10 m long (before `zScale`) with the
    // surface renderer at "Sand/shazi" and a border renderer, both on the shared `material`.
    SandCollider* MakeSand(const glm::vec3& at, float zScale = 1.0f) {
        // Position, scale, children and materials are set up before SandCollider is added at the
        // end. The look tests read tiling and visibility straight after this call without a step,
        // so the component has to find them in place when it is added.
        GameObject* go = GameObject::Create("SandPiece");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale({1.0f, 1.0f, zScale});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2.0f, 1.0f, 10.0f};
        GameObject* sand = GameObject::Create("Sand", &go->transform());
        GameObject* shazi = GameObject::Create("shazi", &sand->transform());
        shazi->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        GameObject* border = GameObject::Create("Border", &go->transform());
        border->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return go->AddComponent<SandCollider>();
    }
    static engine::MeshRenderer* Surface(SandCollider* sand) {
        return sand->transform().Find("Sand/shazi")->gameObject().GetComponent<engine::MeshRenderer>();
    }
    static engine::MeshRenderer* Border(SandCollider* sand) {
        return sand->transform().Find("Border")->gameObject().GetComponent<engine::MeshRenderer>();
    }
    // Moves the wheel's body to `at` (the physics places it there at the next step).
    static void Place(WheelControl* wheel, const glm::vec3& at) { wheel->transform().SetPosition(at); }
    static float Drag(WheelControl* wheel) { return BodyOf(wheel).drag; }

    // Renderers of the spray that are switched on.
    static int ShownRenderers(const GameObject& fx) {
        // Both renderer kinds are counted because the spray has one of each, a particle renderer
        // on the root and a mesh renderer on its child. A visible spray gives 2 and a hidden one
        // 0; a result of 1 would mean that the child or the root was missed.
        int n = 0;
        for (auto* r : fx.GetComponentsInChildren<engine::MeshRenderer>(true)) n += r->enabled ? 1 : 0;
        for (auto* r : fx.GetComponentsInChildren<engine::ParticleSystemRenderer>(true)) n += r->enabled ? 1 : 0;
        return n;
    }

    float wheelDrag = 0.0f;
    fs::path oldRoot;
    fs::path dir;
    std::shared_ptr<engine::Material> material;
};

// One wheel that enters the sand at one size and changes to another while inside. The expected
// drag is the model's wheelDrag times a factor, so the cases hold whatever value the model
// carries.
struct DragCase {
    const char* name;
    // Factor for a wheel in state MIN, with dragMax for state MAX. They are named after the
    // wheel's size, not after their own order: the defaults are 3 and 2, so the small wheel is
    // braked harder.
    float dragMin;
    float dragMax;
    WheelState entering;  // size when the wheel enters
    float enterFactor;    // drag on entry = wheelDrag x this
    WheelState switched;  // size from the next step on
    float switchFactor;
};
// googletest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class SandDragTest : public SandTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SandDragTest, DragFollowsTheSizeAtTheNextStepAndIsExactlyTheModelsDragAfterExit) {
    const DragCase& c = GetParam();
    SandCollider* sand = MakeSand({0, 0, 0});
    sand->dragMin = c.dragMin;
    sand->dragMax = c.dragMax;
    WheelControl* ai = MakeAi(1, {0, 0, 0});
    ai->_wheelState = c.entering;

    Step();  // enters
    // A fatal check, since the drag figures below mean little if the wheel was not registered on
    // entry.
    ASSERT_EQ(sand->_wheel.get(), ai);
    EXPECT_FLOAT_EQ(Drag(ai), wheelDrag * c.enterFactor);

    ai->_wheelState = c.switched;
    EXPECT_FLOAT_EQ(Drag(ai), wheelDrag * c.enterFactor) << "nothing changes between steps";
    Step();
    EXPECT_FLOAT_EQ(Drag(ai), wheelDrag * c.switchFactor);
    // Further steps at the same size must not compound the factor. With a factor of 2, multiplying
    // the current drag again at each step would give 4, 8 and 16 times wheelDrag instead of
    // staying at 2.
    Step(3);
    EXPECT_FLOAT_EQ(Drag(ai), wheelDrag * c.switchFactor);

    // The trigger is 1 m high and centred on y = 0, so y = 20 is well outside and the next step
    // raises the exit.
    Place(ai, {0, 20, 0});
    Step();  // leaves
    // EXPECT_EQ on purpose: EXPECT_FLOAT_EQ tolerates a few units in the last place and would
    // accept the rounding error of a multiply followed by a divide.
    EXPECT_EQ(Drag(ai), wheelDrag) << "restored exactly, not divided back";
}

// The first two cases change size in either direction, the third keeps the size, and the last uses
// factors that differ from the defaults and has dragMin below dragMax. The case names become part
// of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SandDragTest,
    ::testing::Values(DragCase{"small_then_enlarged", 3, 2, WheelState::MIN, 3, WheelState::MAX, 2},
                      DragCase{"enlarged_then_small", 3, 2, WheelState::MAX, 2, WheelState::MIN, 3},
                      DragCase{"stays_small", 3, 2, WheelState::MIN, 3, WheelState::MIN, 3},
                      DragCase{"piece_with_its_own_factors", 1.5f, 4, WheelState::MAX, 4, WheelState::MIN, 1.5f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SandTest, EntryKicksTheWheelDownOnce) {
    MakeSand({0, 0, 0});
    WheelControl* ai = MakeAi(1, {0, 0, 0});
    Step();  // enters: the impulse acts at the next step
    Step();
    // 5 N s on 10 kg changes the speed by 0.5 m/s downwards. The wheel may lose up to one step of
    // drag at three times wheelDrag, the factor of a small wheel, so the speed has to lie between
    // that braked value and the full -0.5.
    const float vy = BodyOf(ai).velocity().y;
    // 5 N s on 10 kg, then braked by the sand's drag for at most one step.
    EXPECT_LT(vy, -0.5f * (1.0f - 3.0f * wheelDrag * kStep) + 1e-4f);
    EXPECT_GT(vy, -0.5f - 1e-4f);
    // A kick repeated on each stay would take the speed towards -1 m/s and beyond, below vy.
    // Braking alone moves it up towards zero without changing its sign, and the two checks below
    // bracket exactly that.
    Step(5);
    EXPECT_LT(BodyOf(ai).velocity().y, 0.0f);
    EXPECT_GT(BodyOf(ai).velocity().y, vy) << "no further kicks, only braking";
}

TEST_F(SandTest, AWheellessColliderIsIgnored) {
    SandCollider* sand = MakeSand({0, 0, 0});
    // The stone is created at the origin, inside the trigger, and has gravity off so that it stays
    // there. Two steps cover both an entry and a stay by a collider that has no WheelControl.
    GameObject* stone = GameObject::Create("Stone");
    stone->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    auto* body = stone->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    Step(2);
    EXPECT_FALSE(sand->_wheel);
    EXPECT_FALSE(sand->_sandFx);
    EXPECT_EQ(body->drag, 0.0f);
}

TEST_F(SandTest, OnTheLineTheSurfaceTilesAlongThePieceOnItsOwnMaterial) {
    // x = 0.04 rather than 0 shows that the test for the line has some tolerance. The z scale of 3
    // must come back as the second tiling component, giving (4, 3).
    SandCollider* sand = MakeSand({0.04f, 0, 30}, 3.0f);
    EXPECT_EQ(Surface(sand)->material().mainTextureScale, glm::vec2(4.0f, 3.0f));
    EXPECT_NE(Surface(sand)->sharedMaterial(), material) << "the surface has its own copy";
    EXPECT_EQ(material->mainTextureScale, glm::vec2(1.0f)) << "other renderers on the material keep their tiling";
    EXPECT_TRUE(Surface(sand)->enabled);
    EXPECT_TRUE(Border(sand)->enabled);
}

TEST_F(SandTest, OffTheLineNothingShowsButTheWheelIsBrakedAllTheSame) {
    SandCollider* sand = MakeSand({-1.4f, 0, 0});
    EXPECT_FALSE(Surface(sand)->enabled);
    EXPECT_FALSE(Border(sand)->enabled);
    EXPECT_EQ(Surface(sand)->sharedMaterial(), material) << "an invisible surface is not retiled";

    // The wheel stands at the piece's own x, inside its 2 m width. Its size is left at the
    // fixture's default, for which the default dragMin factor of 3 applies.
    WheelControl* ai = MakeAi(1, {-1.4f, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(Drag(ai), wheelDrag * 3.0f);
}

TEST_F(SandTest, TheSprayFollowsTheWheelHidesOnExitAndComesBackOnTheNextEntry) {
    SandCollider* sand = MakeSand({0, 2, 0});
    // The wheel starts off centre and rolls at 5 m/s. In the eleven steps before the position
    // check it covers at most about 1.1 m, from z = -3 to -1.9, so it is still inside the 10 m
    // long trigger.
    WheelControl* ai = MakeAi(1, {0.2f, 2, -3});
    BodyOf(ai).SetVelocity({0, 0, 5});

    Step();
    ASSERT_TRUE(sand->_sandFx);
    // A separate Ref keeps the identity of this spray for the later comparisons, and it tests
    // false once the object has been destroyed, which tells hiding from destroying.
    const engine::Ref<GameObject> fx = sand->_sandFx;
    EXPECT_EQ(ShownRenderers(*fx), 2);
    Step(10);
    const glm::vec3 body = BodyOf(ai).position();
    EXPECT_FLOAT_EQ(fx->transform().position().x, body.x);
    EXPECT_FLOAT_EQ(fx->transform().position().y, 2.5f) << "half a metre above the piece, not the wheel";
    EXPECT_FLOAT_EQ(fx->transform().position().z, body.z);

    Place(ai, {0, 20, 0});
    Step();
    EXPECT_EQ(ShownRenderers(*fx), 0);
    EXPECT_TRUE(fx) << "hidden, not destroyed";

    Place(ai, {0, 2, 0});
    Step();
    EXPECT_EQ(sand->_sandFx.get(), fx.get()) << "the same spray again";
    EXPECT_EQ(ShownRenderers(*fx), 2);
}

// A message that must end the spray, whatever lane it carries. The payload is a lane number for
// the final acceleration and 0 for the reset.
struct SprayEndCase {
    const char* name;
    MsgType message;
    int payload;  // the sand's wheel is on lane 1
};
void PrintTo(const SprayEndCase& c, std::ostream* os) { *os << c.name; }

class SprayEndTest : public SandTest, public ::testing::WithParamInterface<SprayEndCase> {};

TEST_P(SprayEndTest, TheSprayIsDestroyedAndTheNextEntryMakesANewOne) {
    const SprayEndCase& c = GetParam();
    SandCollider* sand = MakeSand({0, 0, 0});
    WheelControl* ai = MakeAi(1, {0, 0, 0});
    Step();
    const engine::Ref<GameObject> fx = sand->_sandFx;
    ASSERT_TRUE(fx);

    Message::Send(c.message, c.payload);
    // The wheel is still inside during this step, so the empty _sandFx below also shows that a
    // stay does not make a new spray. That takes a fresh entry, hence the move out and back in.
    Step();
    EXPECT_FALSE(fx);
    EXPECT_FALSE(sand->_sandFx);

    Place(ai, {0, 20, 0});
    Step();  // leaving without a spray is harmless
    Place(ai, {0, 0, 0});
    Step();
    EXPECT_TRUE(sand->_sandFx);
}

// The second case carries lane 3 while the wheel is on lane 1: the sand does not filter by lane,
// unlike the spring, which pushes down only for the lane of its recorded wheel.
INSTANTIATE_TEST_SUITE_P(Messages, SprayEndTest,
                         ::testing::Values(SprayEndCase{"final_acceleration_of_its_lane", MsgType::REACH_END_ACCELERATE, 1},
                                           SprayEndCase{"final_acceleration_of_another_lane", MsgType::REACH_END_ACCELERATE, 3},
                                           SprayEndCase{"reset", MsgType::RACING_WHEEL_GAME_RESET, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SandTest, AWheelDestroyedInTheSandLeavesNothingBehind) {
    SandCollider* sand = MakeSand({0, 0, 0});
    WheelControl* ai = MakeAi(1, {0, 0, 0});
    Step();
    engine::Object::Destroy(&ai->gameObject());
    // The piece still holds references to the destroyed wheel here. Steps after the destruction
    // must cope with them, and the body reference must read as empty.
    Step(3);
    EXPECT_FALSE(sand->_rigidbody);
    engine::Object::Destroy(&sand->gameObject());
    // Reading from the piece after Destroy relies on the object staying alive until the next step,
    // which is where the spray has to disappear with it.
    const engine::Ref<GameObject> fx = sand->_sandFx;
    Step();
    EXPECT_FALSE(fx) << "the spray goes with its piece";
}

TEST_F(SandTest, FieldsFromThePieceAndTheirDefaults) {
    auto piece = MakeTemplate({{"name", "Piece"},
                               {"children",
                                {{{"name", "Tuned"}, {"components", {{{"type", "SandCollider"}, {"dragMin", 5}, {"dragMax", 1.5}}}}},
                                 {{"name", "Plain"}, {"components", {{{"type", "SandCollider"}}}}}}}});
    ASSERT_TRUE(piece);
    GameObject* go = engine::Object::Instantiate(piece);
    // The children are fetched by index, so their order in the template above decides which one is
    // the tuned piece and which the plain one.
    auto* tuned = go->transform().GetChild(0)->gameObject().GetComponent<SandCollider>();
    auto* plain = go->transform().GetChild(1)->gameObject().GetComponent<SandCollider>();
    ASSERT_TRUE(tuned && plain);
    EXPECT_FLOAT_EQ(tuned->dragMin, 5.0f);
    EXPECT_FLOAT_EQ(tuned->dragMax, 1.5f);
    EXPECT_FLOAT_EQ(plain->dragMin, 3.0f);
    EXPECT_FLOAT_EQ(plain->dragMax, 2.0f);
    // The kick of 5 N s on which the -0.5 m/s of the entry test is based.
    EXPECT_EQ(plain->_downForce, 5);
}

TEST_F(SandTest, EntryAndExitAreTracedWithTheDrag) {
    std::vector<engine::TraceFields> seen;
    const int id = engine::Trace::AddListener([&](std::string_view, const engine::TraceFields& f) { seen.push_back(f); },
                                              "track");
    MakeSand({0, 0, 0});
    WheelControl* ai = MakeAi(2, {0, 0, 0});
    ai->_wheelState = WheelState::MAX;
    // One entry and two stays. Exactly two events are expected in the end, so a stay must not be
    // traced.
    Step(3);
    Place(ai, {0, 20, 0});
    Step();
    // The listener captures the local vector by reference. It is removed before the assertions
    // because a failing ASSERT returns at once and would leave a listener writing to a dead
    // vector.
    engine::Trace::RemoveListener(id);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0]["element"], "SandCollider");
    EXPECT_EQ(seen[0]["event"], "enter");
    EXPECT_EQ(seen[0]["lane"], 2);
    EXPECT_FLOAT_EQ(seen[0]["drag"].get<float>(), wheelDrag * 2.0f);
    EXPECT_EQ(seen[1]["event"], "exit");
    EXPECT_FLOAT_EQ(seen[1]["drag"].get<float>(), wheelDrag);
}

TEST_F(SandTest, AStepInTheSandDoesNotAllocate) {
    SandCollider* sand = MakeSand({0, 0, 0});
    WheelControl* ai = MakeAi(1, {0, 0, 0});
    // Creating the spray on entry may allocate, so it happens before the counting starts.
    Step(2);
    ASSERT_TRUE(sand->_sandFx);
    EXPECT_EQ(rolltest::AllocationsOf([&] {
                  for (int i = 0; i < 5; ++i) {
                      ai->_wheelState = i % 2 ? WheelState::MAX : WheelState::MIN;
                      // The handler is called directly so that the count covers the component's
                      // own work and not that of the physics step. Alternating the size makes the
                      // drag change on each call, instead of measuring only a stay with an
                      // unchanged factor.
                      sand->OnTriggerStay(ColliderOf(ai));
                  }
              }),
              0);
}

}  // namespace
}  // namespace game::test
