// What the smart bots' eyes make of a wheel moving over a small world of boxes: a launch
// counts as close from its lead until just after it threw the wheel, a glide only when a
// glider launched the wheel and its height holds, the element rules at their reach.
#include <vector>

#include <gtest/gtest.h>

#include "game/session/bot/SmartEyes.h"
#include "engine/core/Ref.h"
#include "game/track/GliderColider.h"
#include "game/track/SandCollider.h"
#include "game/track/SpringCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bot {
namespace {

using engine::GameObject;

constexpr int kLane0 = 9;
constexpr double kFrame = 1.0 / 45.0;

class SmartEyesTest : public engine::test::PhysicsFixture {
protected:
    // A small wheel at 15 m/s on a 200 m floor of its lane.
    void SetUp() override {
        Box("Floor", {0, -0.5f, 90}, {2, 1, 200}, false, kLane0);
        wheel = Sphere("Wheel", {0, 0.48f, 0}, 0.48f);
        wheel->SetLayer(kLane0);
        wheel->GetComponent<engine::Rigidbody>()->isKinematic = true;
        view.radius = 0.48f;
        view.bigRadius = 1.8f;
        view.speedZ = 15.0f;
        view.self = wheel->GetComponent<engine::SphereCollider>();
        eyes.Reset(0.0);
    }

    template <class T>
    GameObject* Trigger(const char* name, float z) {
        GameObject* box = Box(name, {0, 1.0f, z}, {1.3f, 2.0f, 1.0f}, true, kLane0);
        box->AddComponent<T>();
        return box;
    }

    // Puts the wheel at (y, z), lets the world see it and looks at time t.
    const Situation& At(double t, float y, float z) {
        view.position = {0, y, z};
        wheel->transform().SetPosition(view.position);
        Step();
        eyes.See(t, view, false, pickups);
        return eyes.situation();
    }

    static SmartEyes::Settings Settings() {
        SmartEyes::Settings s;
        s.springLead = 0.45;  // 6.75 m at 15 m/s
        s.launchHold = 0.3;
        return s;
    }

    GameObject* wheel = nullptr;
    WheelView view;
    SmartEyes eyes{Settings()};
    std::vector<engine::Ref<GameObject>> pickups;
};

TEST_F(SmartEyesTest, ASpringIsCloseFromItsLeadUntilJustAfterTheThrow) {
    // Spring trigger from z 29.5; lead 0.45 s x 15 m/s = 6.75 m from the wheel's front.
    Trigger<game::SpringCollider>("Spring", 30.0f);
    const struct {
        double t;
        float y, z;
        bool close;
    } frames[] = {
        {0.00, 0.48f, 20.0f, false},  // 9 m from the front
        {0.10, 0.48f, 22.5f, true},   // 6.5 m
        {0.20, 0.48f, 29.5f, true},   // in it
        {0.30, 1.50f, 32.0f, true},   // thrown up, past it: held for 0.3 s
        {0.45, 2.50f, 36.0f, true},
        {0.52, 2.80f, 38.0f, false},  // 0.32 s since it was last close
    };
    for (const auto& f : frames) EXPECT_EQ(At(f.t, f.y, f.z).launchClose, f.close) << "t " << f.t;
}

TEST_F(SmartEyesTest, AGlideIsAHeldHeightInAGlidersFlight) {
    GameObject* glider = Trigger<game::GliderColider>("Glider", 10.0f);
    // Into the pickup on the road, up into the air, held level, then falling.
    double t = 0.0;
    At(t, 0.48f, 10.0f);
    EXPECT_FALSE(eyes.situation().gliding);
    float y = 0.48f;
    for (int f = 0; f < 12; ++f) At(t += kFrame, y += 0.4f, 11.0f + f);  // rising: not a glide
    EXPECT_TRUE(eyes.situation().flying);
    EXPECT_FALSE(eyes.situation().gliding);
    At(t += kFrame, y, 24.0f);  // the height holds from here on
    for (int f = 0; f < 4; ++f) At(t += kFrame, y, 25.0f + f);
    EXPECT_FALSE(eyes.situation().gliding) << "held for less than 0.1 s";
    At(t += kFrame, y, 30.0f);
    EXPECT_TRUE(eyes.situation().gliding);
    // A held height wavers a little from frame to frame: still the glide.
    At(t += kFrame, y - 0.2f, 31.0f);
    At(t += kFrame, y - 0.1f, 32.0f);
    EXPECT_TRUE(eyes.situation().gliding);
    At(t += kFrame, y - 0.6f, 33.0f);
    EXPECT_FALSE(eyes.situation().gliding) << "the glide is over once the wheel drops";

    // The same flight without a glider (the apex of a jump held a moment) is no glide.
    engine::Object::Destroy(glider);
    eyes.Reset(t);
    At(t += kFrame, 0.48f, 50.0f);
    y = 0.48f;
    for (int f = 0; f < 12; ++f) At(t += kFrame, y += 0.4f, 51.0f + f);
    for (int f = 0; f < 10; ++f) At(t += kFrame, y, 64.0f + f);
    EXPECT_TRUE(eyes.situation().flying);
    EXPECT_FALSE(eyes.situation().gliding);
}

TEST_F(SmartEyesTest, SandCountsAheadAndUnderTheWheel) {
    Trigger<game::SandCollider>("Sand", 20.0f);
    const struct {
        float z;
        bool sand;
    } frames[] = {{0.0f, false}, {9.0f, true}, {20.0f, true}, {20.9f, true}, {21.1f, false}};
    double t = 0.0;
    for (const auto& f : frames) EXPECT_EQ(At(t += kFrame, 0.48f, f.z).sandAhead, f.sand) << "z " << f.z;
}

}  // namespace
}  // namespace bot
