// The tipping board: its centre of mass at its first child, a touch that turns it by a fixed
// step per frame until it leans 78 degrees and is then damped, boards already leaning that far
// (or a little backwards, just below 360) damped at once, and routines outliving the body.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Euler.h"
#include "engine/core/Object.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collision.h"
#include "game/race/RacingWheelModel.h"
#include "game/track/DontFall.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// Tests a board that a wheel's touch sets turning, either by rolling the wheel into it or by
// handing the board a collision directly. MakeBoard builds it from a template and keeps its
// rigidbody in `body`, whose angular drag then signals that the turning has ended. Tests that call
// Touch first step one frame, so the board has started, and place the wheel 10 m up, so that no
// real contact adds a second touch. Turning is measured in multiples of StepDegrees, which follows
// the shared wheel model's `wheelRotate`.
class DontFallTest : public TrackTest {
protected:
    // An upright board 1 x 2 x 0.1 m on a kinematic body at the origin, leaning `angle`
    // degrees about x, its first child 0.9 m up.
    DontFall* MakeBoard(float angle = 0.0f) {
        // The body is kinematic and has no gravity, so contacts and weight don't move it and a
        // change of angle comes from the component.
        auto board = MakeTemplate({{"name", "TipBoard"},
                                   {"components",
                                    {{{"type", "BoxCollider"}, {"size", {1, 2, 0.1}}},
                                     {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                     {{"type", "DontFall"}}}},
                                   {"children", {{{"name", "Weight"}, {"position", {0, 0.9, 0}}}}}});
        GameObject* go = engine::Object::Instantiate(board, glm::vec3(0.0f), engine::EulerToQuat({angle, 0, 0}));
        body = go->GetComponent<engine::Rigidbody>();
        return go->GetComponent<DontFall>();
    }
    // What the physics would hand the board when `wheel` starts touching it.
    static void Touch(DontFall* board, WheelControl* wheel) {
        engine::Collision collision(ColliderOf(wheel), {}, glm::vec3(0.0f));
        board->OnCollisionEnter(collision);
    }
    static float Angle(DontFall* board) { return board->transform().eulerAngles().x; }
    // Degrees per frame of one routine at 0.02 s frames.
    static float StepDegrees() { return 20.0f * 0.02f * RacingWheelModel::inst().wheelRotate; }

    // Null until MakeBoard runs, and not to be used once a test has destroyed the body.
    engine::Rigidbody* body = nullptr;
};

TEST_F(DontFallTest, StartMovesTheCentreOfMassToTheFirstChild) {
    DontFall* board = MakeBoard();
    Step();
    EXPECT_EQ(board->_rigidboy.get(), body);
    EXPECT_EQ(body->centerOfMass, glm::vec3(0, 0.9f, 0));
}

TEST_F(DontFallTest, AWheelRunningIntoItTurnsItStepByStepUntil78DegreesThenItIsDamped) {
    DontFall* board = MakeBoard();
    WheelControl* ai = MakeAi(1, {0, 0, -3});
    BodyOf(ai).SetVelocity({0, 0, 5});

    int frames = 0;
    float last = Angle(board);
    // The drag value ends the loop, and the cap of 200 frames keeps a board that is never damped
    // from hanging the test; the assertion after the loop tells the two exits apart.
    while (body->angularDrag != DontFall::kDampedDrag && frames < 200) {
        Step();
        ++frames;
        const float now = Angle(board);
        // The wheel needs up to 0.6 s (3 m at 5 m/s, about 30 frames) to arrive, so frames without
        // a turn are skipped and only real steps are measured.
        if (now != last) {
            EXPECT_NEAR(now - last, StepDegrees(), 1e-3f) << "frame " << frames;
        }
        last = now;
    }
    ASSERT_EQ(body->angularDrag, DontFall::kDampedDrag);
    EXPECT_GE(Angle(board), DontFall::kStopAngle);
    // Steps are not shortened to fit, so the last one may overshoot: a board at 77.9 degrees still
    // takes a whole step and ends less than one step past the limit.
    EXPECT_LT(Angle(board), DontFall::kStopAngle + StepDegrees());
    Step(20);
    EXPECT_FLOAT_EQ(Angle(board), last) << "no more turning once damped";
}

struct LeanCase {
    const char* name;
    float startAngle;  // degrees about x
    bool dampedAtOnce;
};
void PrintTo(const LeanCase& c, std::ostream* os) { *os << c.name; }

// DontFallTest already derives from the gtest base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class DontFallLeanTest : public DontFallTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(DontFallLeanTest, ABoardAlreadyAt78OrJustBelow360IsDampedWithoutTurning) {
    const LeanCase& c = GetParam();
    DontFall* board = MakeBoard(c.startAngle);
    WheelControl* ai = MakeAi(1, {0, 10, 0});
    Step();
    const glm::quat before = board->transform().rotation();

    Touch(board, ai);
    // Comparing two bools checks both directions: a board short of the limit must not be damped by
    // the touch itself.
    EXPECT_EQ(body->angularDrag == DontFall::kDampedDrag, c.dampedAtOnce);
    Step(3);
    // The rotation since `before` is measured as one quaternion angle, which avoids the jump of
    // Euler readings between 360 and 0.
    const float turned = glm::degrees(glm::angle(board->transform().rotation() * glm::inverse(before)));
    if (c.dampedAtOnce) {
        EXPECT_NEAR(turned, 0.0f, 1e-2f);
    } else {
        EXPECT_NEAR(turned, 3 * StepDegrees(), 1e-2f);
    }
}

// 70 degrees leaves 8 for three steps of 0.4 * wheelRotate, so that case needs wheelRotate below
// about 6.6. 78.01 leaves room for rounding on the way through the quaternion, and -0.5 reads as
// 359.5.
INSTANTIATE_TEST_SUITE_P(Angles, DontFallLeanTest,
                         ::testing::Values(LeanCase{"upright", 0.0f, false},
                                           LeanCase{"short_of_78_by_more_than_three_steps", 70.0f, false},
                                           LeanCase{"just_past_78", 78.01f, true},
                                           LeanCase{"past_78", 85.0f, true},
                                           LeanCase{"reads_359", 359.0f, true},
                                           LeanCase{"leaning_back_half_a_degree", -0.5f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DontFallTest, ARoutineOutlivingTheBodyTurnsNothing) {
    DontFall* board = MakeBoard();
    WheelControl* ai = MakeAi(1, {0, 10, 0});
    Step();
    Touch(board, ai);
    Step(2);
    engine::Object::Destroy(body);
    Step();
    // Sampled one frame after the destruction, so only turning in later frames would fail the
    // test.
    const float angle = Angle(board);
    Step(10);
    EXPECT_FLOAT_EQ(Angle(board), angle);
    EXPECT_FALSE(board->_rigidboy);
}

TEST_F(DontFallTest, TheDampingIsTracedWithTheAngle) {
    std::vector<engine::TraceFields> seen;
    const int id = engine::Trace::AddListener([&](std::string_view, const engine::TraceFields& f) { seen.push_back(f); },
                                              "track");
    DontFall* board = MakeBoard(80.0f);
    WheelControl* ai = MakeAi(1, {0, 10, 0});
    Step();
    Touch(board, ai);
    // Removed before the first assertion, because a failed ASSERT returns at once and would leave
    // a listener holding a reference to the dead `seen`.
    engine::Trace::RemoveListener(id);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["element"], "DontFall");
    EXPECT_EQ(seen[0]["event"], "damped");
    EXPECT_EQ(seen[0]["lane"], 1) << "the wheel whose touch started the turning";
    EXPECT_NEAR(seen[0]["angle"].get<float>(), 80.0f, 1e-3f);
}

}  // namespace
}  // namespace game::test
