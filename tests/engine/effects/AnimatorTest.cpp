// Animators: keyframe interpolation, a boolean parameter taking the named transition,
// exit-time transitions, the active-flag and colour tracks, the state-exit and clip-end
// hooks, and controller files that are refused with the reason.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ColorTarget.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Stands in for a renderer: keeps the last animated colour.
class ColorProbe : public Component, public ColorTarget {
public:
    // All four components start at -1, which the test clips never produce, so a colour that was
    // never set stands out.
    glm::vec4 color{-1.0f};
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }
};

// A key is a time followed by its values. Play moves out to (2, 4, 0) and back in 2 s and loops;
// FadeOut lowers Glow's alpha over 1 s and switches the object off halfway; Idle has no tracks.
// The first transition waits for the parameter, the second for the clip to play through. The
// expected numbers in the tests below are derived from these keys.
constexpr const char* kController = R"({
  "parameters": {"stop": false},
  "states": [
    {"name": "Play", "length": 2, "loop": true, "tracks": [
      {"property": "localPosition", "keys": [[0, 0, 0, 0], [1, 2, 4, 0], [2, 0, 0, 0]]},
      {"path": "Glow", "property": "color", "keys": [[0, 1, 1, 1, 1]]}]},
    {"name": "FadeOut", "length": 1, "tracks": [
      {"path": "Glow", "property": "color", "keys": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]},
      {"path": "Glow", "property": "active", "keys": [[0, true], [0.5, false]]}]},
    {"name": "Idle", "length": 1}
  ],
  "transitions": [
    {"from": "Play", "to": "FadeOut", "when": {"stop": true}},
    {"from": "FadeOut", "to": "Idle", "exitTime": 1}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        std::string problem;
        controller = AnimatorController::FromJson(nlohmann::json::parse(kController), "Animators/Test", problem);
        EXPECT_TRUE(controller) << problem;
        GameObject* go = GameObject::Create("Eff");
        // Both the name and the place in the hierarchy matter: tracks with the path "Glow" look
        // for this child of the animated object.
        glow = GameObject::Create("Glow", &go->transform());
        // Receives the colour track through the ColorTarget interface, in place of a renderer.
        probe = glow->AddComponent<ColorProbe>();
        animator = go->AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Frames of 0.25 s.
    void Frames(int n) {
        // A quarter second is exact in binary, so the tests can add up frames and compare many
        // results without a tolerance.
        for (int i = 0; i < n; ++i) engine.Frame(0.25);
    }

    // Declared first, so it is built before the other members and destroyed after them. The raw
    // pointers below are borrowed and the fixture deletes none of them.
    Engine engine;
    std::shared_ptr<AnimatorController> controller;
    GameObject* glow = nullptr;
    ColorProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST(AnimationTrackTest, InterpolationTable) {
    AnimationTrack track;
    // The first key is at 0.5 and the last at 2.0, so the times 0.0 and 3.0 in the table fall
    // outside and must hold the nearest key's value.
    track.keys = {{0.5f, {0, 0, 0, 0}}, {1.5f, {10, -2, 4, 0}}, {2.0f, {0, 0, 0, 0}}};
    struct Case {
        float time;
        glm::vec4 value;
    };
    // Time 1.0 is halfway between the keys at 0.5 and 1.5, giving (5, -1, 2); 1.75 is halfway
    // through the shorter span and gives the same.
    for (const Case& c : {Case{0.0f, {0, 0, 0, 0}}, Case{0.5f, {0, 0, 0, 0}}, Case{1.0f, {5, -1, 2, 0}},
                          Case{1.5f, {10, -2, 4, 0}}, Case{1.75f, {5, -1, 2, 0}}, Case{3.0f, {0, 0, 0, 0}}}) {
        EXPECT_EQ(track.Evaluate(c.time), c.value) << "at " << c.time;
    }
    // For an active track x carries the flag, 1 for on and 0 for off. Blending would give about
    // 0.01 at 0.99, and a key takes effect exactly at its own time.
    track.property = AnimatedProperty::Active;
    track.keys = {{0.0f, {1, 0, 0, 0}}, {1.0f, {0, 0, 0, 0}}};
    EXPECT_EQ(track.Evaluate(0.99f).x, 1.0f);  // steps, never blends
    EXPECT_EQ(track.Evaluate(1.0f).x, 0.0f);
}

TEST_F(AnimatorTest, DefaultStateLoopsItsClip) {
    EXPECT_EQ(animator->currentStateName(), "Play");
    Frames(2);  // 0.5 s
    // Halfway to the key (2, 4, 0) at 1 s. At 1.5 s the value is the same, on the way back.
    EXPECT_EQ(animator->transform().localPosition(), glm::vec3(1, 2, 0));
    Frames(4);  // 1.5 s
    EXPECT_EQ(animator->transform().localPosition(), glm::vec3(1, 2, 0));
    Frames(3);  // 2.25 s: wrapped to 0.25
    // A quarter of the way to (2, 4, 0), as at the start of the first pass, so the time past the
    // end is kept and not dropped.
    EXPECT_EQ(animator->transform().localPosition(), glm::vec3(0.5f, 1, 0));
    EXPECT_EQ(probe->color, glm::vec4(1, 1, 1, 1));
}

TEST_F(AnimatorTest, BoolTakesTheNamedTransitionThenExitTimeMovesOn) {
    std::vector<std::string> exited;
    animator->onStateExit = [&exited](const std::string& s) { exited.push_back(s); };
    Frames(1);
    // Only stores the value; the state is checked after the next frame.
    animator->SetBool("stop", true);
    EXPECT_TRUE(animator->GetBool("stop"));
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "FadeOut");
    // The frame that takes the transition does not also advance the new state, so the times below
    // count from the frame after it.
    EXPECT_FLOAT_EQ(probe->color.a, 1.0f);  // the new state starts at its time 0
    Frames(2);
    EXPECT_FLOAT_EQ(probe->color.a, 0.5f);
    EXPECT_FALSE(glow->activeSelf());  // active track switched it off at 0.5 s
    Frames(1);
    // Now at 0.75 s in FadeOut, still short of the exit time.
    EXPECT_EQ(animator->currentStateName(), "FadeOut");
    Frames(1);  // 1 s: the clip has played, exit time reached
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The hook gets the name of the state being left, so Idle is absent.
    EXPECT_THAT(exited, ElementsAre("Play", "FadeOut"));
}

TEST_F(AnimatorTest, ActiveTrackSwitchesObjectsBackOnWhenItsKeySaysSo) {
    animator->Play("FadeOut");
    // The animator sits on the parent, so switching Glow off does not stop it.
    Frames(2);
    EXPECT_FALSE(glow->activeSelf());
    animator->Play("FadeOut");  // from the start again: first key is "on"
    // No frame has run since Play: restarting the current state applies its first keys at once.
    EXPECT_TRUE(glow->activeSelf());
}

TEST_F(AnimatorTest, ClipEndHookFiresOnceForANonLoopingState) {
    std::vector<std::string> ended;
    animator->onClipEnd = [&ended](const std::string& s) { ended.push_back(s); };
    // Otherwise the exit-time transition would move on to Idle at 1 s. The animator works from
    // this same controller object, so the change reaches it.
    controller->transitions.clear();  // stay in FadeOut
    animator->Play("FadeOut");
    // 2 s, twice the clip's length, so a hook that fired again after the end would show up.
    Frames(8);
    EXPECT_THAT(ended, ElementsAre("FadeOut"));
    EXPECT_FLOAT_EQ(probe->color.a, 0.0f);  // holds its last frame
}

TEST_F(AnimatorTest, UnknownParameterOrStateWarnsAndChangesNothing) {
    LogCapture log;
    animator->SetBool("over", true);
    animator->Play("Open");
    // The refused name is not stored either, so reading it back gives false.
    EXPECT_FALSE(animator->GetBool("over"));
    EXPECT_EQ(animator->currentStateName(), "Play");
    // The warning names both the object and the controller, so a misspelt parameter can be traced
    // to its source.
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Animator on \"Eff\": no parameter \"over\" in Animators/Test"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Animator on \"Eff\": no state \"Open\""));
}

TEST_F(AnimatorTest, PlayLeavesTheCurrentStateThroughTheExitHook) {
    std::vector<std::string> exited;
    animator->onStateExit = [&exited](const std::string& s) { exited.push_back(s); };
    animator->Play("Idle");
    // The hook runs inside Play, with no frame needed, just as it does for a transition.
    EXPECT_THAT(exited, ElementsAre("Play"));
    EXPECT_EQ(animator->stateTime(), 0.0f);
}

// A controller that is valid JSON but breaks a rule, with the exact message expected for it.
struct BadController {
    const char* json;
    const char* problem;
};

class AnimatorControllerRefuses : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerRefuses, WithTheReason) {
    std::string problem;
    // A refusal is a null result plus the text in problem, not an exception. The JSON itself must
    // be well formed, because parse would throw before FromJson is reached.
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(GetParam().json), "x", problem));
    EXPECT_EQ(problem, GetParam().problem);
}

// Messages give the position as an index, and the name where there is one, so an author can find
// the entry. In the third case "stop" is refused because no "parameters" block declares it. In the
// fifth, localScale needs a time and three values, but the key has only three numbers. An unknown
// key is an error as well, so a misspelt setting is not silently ignored. The text is compared in
// full, so rewording a message means changing it here too.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerRefuses,
    ::testing::Values(
        BadController{R"({"states": []})", R"("states" expects a non-empty array)"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
                      R"(transitions[0]: "A" -> "B" names a missing state)"},
        BadController{R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"to": "B", "when": {"stop": true}}]})",
                      R"(transitions[0]: "when" needs declared parameters set to true or false ("stop"))"},
        BadController{R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [[0, 1]]}]}]})",
                      R"(states[0] ("A") tracks[0]: unknown property "alpha" (localPosition, localScale, localEulerAngles, color, active))"},
        BadController{R"({"states": [{"name": "A", "tracks": [{"property": "localScale", "keys": [[0, 1, 1]]}]}]})",
                      R"(states[0] ("A") tracks[0]: keys[0] expects [time, x, y, z], got an array of 3)"},
        BadController{R"({"states": [{"name": "A"}], "fps": 30})", R"(unknown key "fps")"}));

}  // namespace
}  // namespace engine::test
