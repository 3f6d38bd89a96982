// Trigger and collision enter / stay / exit, and callbacks when a side goes away.
#include <algorithm>

#include "engine/core/Object.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Gathers the callbacks of all logged objects in one journal, in the order they are delivered.
// Entries read "Owner.Event(Other)", so tests can check who heard what, how often and in which
// order.
class CallbackTest : public PhysicsFixture {
protected:
    // Each call adds another listener. Logging an object twice writes each of its events twice,
    // which one test below uses on purpose. The log is returned so that a test can set its hook.
    ContactLog* Log(GameObject* go) {
        auto* log = go->AddComponent<ContactLog>();
        log->lines = &lines;
        return log;
    }
    // Matches whole lines, so the owner, the event and the other side must all agree.
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    // A ball rolling at 5 m/s along +z over a floor, through a 1 m trigger plate at z = 3.
    GameObject* BallOverPlate() {
        // Frictionless, so that the ball slides at a steady 5 m/s instead of starting to roll.
        Box("Floor", {0, -0.5f, 10}, {4, 1, 40})->GetComponent<BoxCollider>()->material.friction = 0.0f;
        // The last argument makes it a trigger. It spans z from 2.5 to 3.5, so the ball of radius
        // 0.5 touches it while its centre is between z = 2 and z = 4.
        plate = Box("Plate", {0, 0.5f, 3}, {2, 1, 1}, true);
        Log(plate);
        GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
        ball->GetComponent<SphereCollider>()->material.friction = 0.0f;
        ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
        Log(ball);
        return ball;
    }

    std::vector<std::string> lines;
    GameObject* plate = nullptr;
};

TEST_F(CallbackTest, ASphereRollingOverATriggerGetsOneEnterAStayEachStepAndOneExit) {
    BallOverPlate();
    int stepsInside = 0;
    // 60 steps of 0.02 s carry the ball about 6 m, well past the plate, so the exit is certain to
    // fall within the loop.
    for (int i = 0; i < 60; ++i) {
        // Remembered so that the search below looks only at the lines this step added.
        const std::size_t before = lines.size();
        Step();
        const bool inside = std::find(lines.begin() + long(before), lines.end(), "Plate.TriggerStay(Ball)") != lines.end();
        stepsInside += inside ? 1 : 0;
    }
    EXPECT_EQ(Count("Plate.TriggerEnter(Ball)"), 1);
    EXPECT_EQ(Count("Ball.TriggerEnter(Plate)"), 1) << "the body's object hears it too";
    EXPECT_EQ(Count("Plate.TriggerExit(Ball)"), 1);
    EXPECT_EQ(Count("Ball.TriggerExit(Plate)"), 1);
    // 2 m of overlap (plate 1 m + ball 1 m) at 5 m/s = 0.4 s: about 20 steps.
    EXPECT_NEAR(stepsInside, 19, 2);
    // The loop counts steps with at least one stay. An equal number of lines means no step
    // delivered two.
    EXPECT_EQ(Count("Plate.TriggerStay(Ball)"), stepsInside);
    const auto enter = std::find(lines.begin(), lines.end(), "Plate.TriggerEnter(Ball)");
    const auto stay = std::find(lines.begin(), lines.end(), "Plate.TriggerStay(Ball)");
    const auto exit = std::find(lines.begin(), lines.end(), "Plate.TriggerExit(Ball)");
    // All three were found, as the counts above show, so comparing their positions in the journal
    // gives the order of delivery.
    EXPECT_TRUE(enter < stay && stay < exit);
}

TEST_F(CallbackTest, AFallingBallCollidesWithTheFloorOnceAndStaysWhileResting) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Log(floor);
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
    glm::vec3 normal{0.0f};
    float approach = 0.0f;
    Log(ball);
    // Writes the first contact's normal and the relative velocity out through pointers, since the
    // Collision is only handed to the callback. Both pointers must be set before the first step.
    struct Probe : Behaviour {
        glm::vec3* normal;
        float* speed;
        void OnCollisionEnter(Collision& c) override {
            if (c.contactCount() > 0) *normal = c.contacts()[0].normal;
            *speed = c.relativeVelocity().y;
        }
    };
    auto* probe = ball->AddComponent<Probe>();
    probe->normal = &normal;
    probe->speed = &approach;
    // 1.6 s, enough to fall 1.5 m and then rest for many steps.
    Step(80);
    EXPECT_EQ(Count("Ball.CollisionEnter(Floor)"), 1);
    EXPECT_EQ(Count("Floor.CollisionEnter(Ball)"), 1);
    EXPECT_GT(Count("Ball.CollisionStay(Floor)"), 10);
    EXPECT_EQ(Count("Ball.CollisionExit(Floor)"), 0);
    EXPECT_NEAR(normal.y, 1.0f, 1e-3f) << "normal points from the floor to the ball";
    // Relative velocity is the other side's minus the listener's own. The floor stands still and
    // the ball moves down, so y is positive.
    EXPECT_GT(approach, 0.5f) << "seen from the ball, the floor comes up towards it";
    // Thrown upwards, the ball leaves the floor within a few steps, which ends the contact and
    // gives the single exit.
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    Step(10);
    EXPECT_EQ(Count("Ball.CollisionExit(Floor)"), 1);
}

// One way for a side of the overlap to go away. The name becomes part of the test's name, so it
// has to be unique and made of letters or digits.
struct GoneCase {
    const char* name;
    bool destroyBall;  // else the plate
    bool inCallback;   // from inside TriggerEnter, else from Update-time code between frames
    bool disableOnly;  // SetActive(false) instead of Destroy
};

class SideGoneTest : public CallbackTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SideGoneTest, TheOtherSideGetsOneExitAndTheGoneSideHearsNothingMore) {
    const GoneCase c = GetParam();
    GameObject* ball = BallOverPlate();
    GameObject* gone = c.destroyBall ? ball : plate;
    // Captures by value, so the hook and the loop below can both call it without depending on
    // which branch they stand in.
    auto takeAway = [gone, c] {
        if (c.disableOnly) {
            gone->SetActive(false);
        } else {
            Object::Destroy(gone);
        }
    };
    bool done = false;
    std::size_t cut = 0;  // journal length when the side went away
    if (c.inCallback) {
        // The hook sits on the plate's log even when the ball is the side to go. Removal then
        // happens in the middle of delivering an enter, when the ball's own enter may or may not
        // have gone out.
        plate->GetComponent<ContactLog>()->hook = [&](ContactLog&, const std::string& kind) {
            if (kind == "TriggerEnter" && !done) {
                done = true;
                // Taken before the side goes away, because switching it off may deliver an exit at
                // once, and that line has to be checked too.
                cut = lines.size();
                takeAway();
            }
        };
    }
    for (int i = 0; i < 60; ++i) {
        Step();
        // The third stay is safely inside the overlap. The done flag keeps the removal from
        // happening again while the count remains at three.
        if (!c.inCallback && !done && Count("Plate.TriggerStay(Ball)") == 3) {
            done = true;
            cut = lines.size();
            takeAway();
        }
    }
    ASSERT_TRUE(done);
    const std::string goneName = c.destroyBall ? "Ball" : "Plate";
    const std::string otherName = c.destroyBall ? "Plate" : "Ball";
    for (std::size_t i = cut; i < lines.size(); ++i) {
        // rfind with position 0 can only match at the start, so this tests whether the line begins
        // with the gone side's name. Lines that merely mention it in brackets are allowed.
        EXPECT_NE(lines[i].rfind(goneName + ".", 0), 0u) << "late callback: " << lines[i];
    }
    // Enter and exit must pair up for the side that remains, even when the other vanished during
    // the enter callbacks.
    EXPECT_EQ(Count(otherName + ".TriggerEnter(" + goneName + ")"), 1);
    EXPECT_EQ(Count(otherName + ".TriggerExit(" + goneName + ")"), 1);
    EXPECT_EQ(Count(goneName + ".TriggerExit(" + otherName + ")"), 0);
    // Searches backwards for the last line that names the gone side as the other party.
    const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                   [&](const std::string& l) { return l.find("(" + goneName + ")") != std::string::npos; });
    ASSERT_NE(last, lines.rend());
    EXPECT_EQ(*last, otherName + ".TriggerExit(" + goneName + ")") << "nothing about the gone side follows the exit";
}

INSTANTIATE_TEST_SUITE_P(Sides, SideGoneTest,
                         ::testing::Values(GoneCase{"BallDestroyedInCallback", true, true, false},
                                           GoneCase{"PlateDestroyedInCallback", false, true, false},
                                           GoneCase{"BallDestroyedBetweenSteps", true, false, false},
                                           GoneCase{"PlateDestroyedBetweenSteps", false, false, false},
                                           GoneCase{"BallDeactivatedInCallback", true, true, true},
                                           GoneCase{"PlateDeactivatedBetweenSteps", false, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CallbackTest, DisablingATriggerColliderEndsTheOverlapAndEnablingItStartsAnother) {
    BallOverPlate();
    auto* box = plate->GetComponent<BoxCollider>();
    // After 0.5 s the ball's centre is near z = 2.5, and it leaves only at z = 4. The few steps
    // that follow therefore all happen within the overlap.
    Step(25);  // the ball is inside the plate by now
    ASSERT_EQ(Count("Plate.TriggerEnter(Ball)"), 1);
    box->SetEnabled(false);
    // No step has run since the collider was switched off, so the exit must come from SetEnabled
    // itself.
    EXPECT_EQ(Count("Ball.TriggerExit(Plate)"), 1) << "delivered at once";
    Step();
    box->SetEnabled(true);
    Step();
    // The first enter plus a new one. The ball never left the plate, but switching the collider
    // back on counts as a fresh overlap.
    EXPECT_EQ(Count("Ball.TriggerEnter(Plate)"), 2);
}

// Objects with only a body and a collider hear nothing, but a behaviour added to one while
// the step's callbacks go out hears that object's contacts later in the same step, with
// their points.
TEST_F(CallbackTest, ABehaviourAddedDuringCallbacksHearsTheRestOfThatStep) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* first = Box("First", {-2, 0.25f, 0}, glm::vec3(0.5f));
    first->AddComponent<Rigidbody>();
    GameObject* second = Box("Second", {2, 0.25f, 0}, glm::vec3(0.5f));
    second->AddComponent<Rigidbody>();
    // Lets both boxes come to rest on the floor while nobody listens, so their contacts are
    // already old when the logs are added.
    Step(5);
    ASSERT_TRUE(lines.empty());
    // The pair (Floor, First) goes out before (Floor, Second): First's stay adds listeners to Second.
    ContactLog* firstLog = Log(first);
    glm::vec3 normal{0.0f};
    int points = 0;
    // Checks that the late listener gets usable contact points, not just the call.
    struct Probe : Behaviour {
        glm::vec3* normal;
        int* points;
        void OnCollisionStay(Collision& c) override {
            *points = c.contactCount();
            if (c.contactCount() > 0) *normal = c.contacts()[0].normal;
        }
    };
    firstLog->hook = [&](ContactLog&, const std::string& kind) {
        // Acts on the first stay only. Once Second has a log, the hook does nothing, so no
        // listener is added twice.
        if (kind != "CollisionStay" || second->GetComponent<ContactLog>()) return;
        Log(second);
        auto* probe = second->AddComponent<Probe>();
        // Set right after the component is added, because Second's stay may arrive later in this
        // same step and writes through both pointers.
        probe->normal = &normal;
        probe->points = &points;
    };
    // A single step, so a count of one below means the listener heard the very step in which it
    // was added.
    Step();
    EXPECT_EQ(Count("First.CollisionStay(Floor)"), 1);
    EXPECT_EQ(Count("Second.CollisionStay(Floor)"), 1) << "heard in the step it was added";
    EXPECT_EQ(Count("Second.CollisionEnter(Floor)"), 0) << "the contact began steps ago";
    EXPECT_EQ(Count("Floor.CollisionStay(Second)"), 0) << "the floor has no behaviour";
    EXPECT_GT(points, 0);
    EXPECT_NEAR(normal.y, 1.0f, 1e-3f);
}

// Removing an engine component (a second collider) from a listening object, or one of two
// listeners, leaves the object hearing its contacts.
TEST_F(CallbackTest, AnObjectKeepsHearingAfterLosingAColliderOrOneOfTwoListeners) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    // A small trigger in the middle of the ball. Its lower side is at y = 0.4, clear of the floor,
    // so it adds no floor events and only its removal matters.
    auto* extra = ball->AddComponent<BoxCollider>();
    extra->size = glm::vec3(0.2f);
    extra->isTrigger = true;
    Log(ball);
    ContactLog* second = Log(ball);
    Step(5);
    // One contact heard by two listeners gives two lines.
    ASSERT_EQ(Count("Ball.CollisionEnter(Floor)"), 2);
    Object::Destroy(extra);
    Object::Destroy(second);
    // Lets the removals take effect. The journal is cleared after this step, so only the next one
    // is counted.
    Step();
    lines.clear();
    Step();
    // One line, from the listener that is left. Two would mean the destroyed one still hears, none
    // that the object had stopped listening altogether.
    EXPECT_EQ(Count("Ball.CollisionStay(Floor)"), 1);
}

TEST_F(CallbackTest, TwoStaticCollidersNeverReportEachOther) {
    // The boxes overlap and one is a trigger, so a pair with a moving body would report. Neither
    // is given a Rigidbody, and that alone keeps the journal empty.
    Log(Box("A", {0, 0, 0}, {2, 2, 2}, true));
    Log(Box("B", {0.5f, 0, 0}, {2, 2, 2}));
    Step(3);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace engine::test
