// Input edges as game code sees them through the Input facade, fed by ScriptedInput: down
// and up only on their frame, held in between, both edges for a press and release inside
// one frame, the back key and keypad minus, and the multi-touch switch.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Writes what Input reports in each Update: "D" down, "H" held, "U" up, "-" nothing.
class PointerProbe : public Behaviour {
public:
    // One entry for each Update. Letters follow the order of the queries below, not the order of
    // events, so a release followed by a new press also reads "DHU".
    std::vector<std::string> frames;
    void Update() override {
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "D";
        if (Input::GetMouseButton(0)) s += "H";
        if (Input::GetMouseButtonUp(0)) s += "U";
        frames.push_back(s.empty() ? "-" : s);
    }
};

// Connects a ScriptedInput to an engine and puts a probe in the scene. Tests queue events between
// frames; the engine samples them when a frame starts and the probe then records what the facade
// reports.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        auto source = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before ownership moves to the engine. It stays usable as long
        // as the engine keeps this source.
        input = source.get();
        engine.SetInputSource(std::move(source));
        // Created before any frame runs, so the first entry in its journal belongs to the first
        // frame.
        probe = GameObject::Create("Probe")->AddComponent<PointerProbe>();
    }

    // The tests count frames, not seconds; the step length does not matter to the edges.
    void Frame() { engine.Frame(1.0 / 45.0); }

    Engine engine;
    ScriptedInput* input = nullptr;
    PointerProbe* probe = nullptr;
};

TEST_F(InputTest, DownOnlyOnThePressFrameHeldUntilReleaseUpOnlyOnTheReleaseFrame) {
    Frame();
    input->Press();
    Frame();
    Frame();
    Frame();
    input->Release();
    Frame();
    Frame();
    // The press frame reports down and held together, while the release frame reports up without
    // held.
    EXPECT_THAT(probe->frames, ElementsAre("-", "DH", "H", "H", "U", "-"));
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameReportBothEdgesAndNotHeld) {
    input->Press();
    input->Release();
    Frame();
    Frame();
    // Held shows the state at the end of the queued events, whereas the edges show what happened
    // on the way. A quick tap is therefore seen, although the button is never held in a frame.
    EXPECT_THAT(probe->frames, ElementsAre("DU", "-"));
}

TEST_F(InputTest, ReleaseAndPressAgainBeforeOneFrameReportBothEdgesAndStillHeld) {
    input->Press();
    Frame();
    input->Release();
    input->Press();
    Frame();
    // Held stays true on both sides of the second frame, so only the edges tell that the button
    // was let go and pressed again.
    EXPECT_THAT(probe->frames, ElementsAre("DH", "DHU"));
}

TEST_F(InputTest, RepeatedPressOrStrayReleaseMakesNoExtraEdge) {
    input->Release();  // nothing was down
    Frame();
    input->Press();
    Frame();
    input->Press();  // already down
    Frame();
    // An edge needs a change of state. Neither the release with nothing down nor the second press
    // changes anything, so they leave no mark.
    EXPECT_THAT(probe->frames, ElementsAre("-", "DH", "H"));
}

TEST_F(InputTest, OnlyButtonZeroExists) {
    input->Press();
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    // An index outside the supported range, even a negative one, is answered with false.
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

TEST_F(InputTest, PressMadeDuringAFrameShowsInTheNextFrame) {
    // The bot acts in Update; the engine samples at the start of the following frame.
    probe->frames.clear();
    struct Bot : Behaviour {
        ScriptedInput* in = nullptr;
        void Update() override {
            // Frames count from 1, so this is the second frame's Update, which runs after that
            // frame was sampled. The press waits for frame 3 whether the bot or the probe updates
            // first.
            if (Time::frameCount() == 2) in->Press();
        }
    };
    GameObject::Create("Bot")->AddComponent<Bot>()->in = input;
    Frame();
    Frame();
    Frame();
    EXPECT_THAT(probe->frames, ElementsAre("-", "-", "DH"));
}

TEST_F(InputTest, BackAndKeypadMinusAreDownForOneFrame) {
    // Back is a whole tap in one call, press and release, hence both edges and no held state in
    // the same frame.
    input->Back();
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::KeypadMinus));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

    input->KeypadMinus();
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::KeypadMinus));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, HeldKeyIsDownOnceThenHeld) {
    input->PressKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // Key repeat sends presses without releases between them. The key is already down, so this
    // makes no new down edge.
    input->PressKey(KeyCode::Escape);  // key repeat
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    input->ReleaseKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, PositionIsTheLastOneSetBeforeTheFrame) {
    input->SetPosition({10.0f, 20.0f});
    input->SetPosition({360.0f, 640.0f});
    // Queued positions reach the facade only when a frame samples them, and then the later one
    // wins.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0.0f));  // not sampled yet
    Frame();
    EXPECT_EQ(Input::mousePosition(), glm::vec3(360.0f, 640.0f, 0.0f));
}

TEST_F(InputTest, MultiTouchSwitchLivesOnTheSource) {
    EXPECT_TRUE(Input::multiTouchEnabled());
    // The facade passes the switch on to the source, so both views must agree afterwards.
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_FALSE(input->multiTouchEnabled());
    input->Press();
    Frame();
    // A single press still counts as one touch with the switch off; it limits further fingers
    // only.
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST(InputWithoutSource, NothingIsPressedAndCallsAreHarmless) {
    Engine engine;
    engine.Frame(0.02);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Input::SetMultiTouchEnabled(false);
    // With no source there is nowhere to keep the switch, so the call has no effect and the
    // default is read back.
    EXPECT_TRUE(Input::multiTouchEnabled());
}

TEST(InputEvents, TouchCountCappedWhenMultiTouchIsOff) {
    // A device source reporting three fingers: only the first counts with multi-touch off.
    struct ThreeFingers : PointerInput {
        // Sample calls this to collect events. It reports a press every time, so the second sample
        // below repeats the press while the pointer is already held.
        void Gather() override {
            events().PointerPressed();
            events().SetTouchCount(3);
        }
    } source;
    source.Sample();
    EXPECT_EQ(source.frame().touchCount, 3);
    // Takes effect at the next sample, where the reported three fingers are cut to one. The
    // pointer stays held and the repeated press makes no second down edge.
    source.SetMultiTouchEnabled(false);
    source.Sample();
    EXPECT_EQ(source.frame().touchCount, 1);
    EXPECT_TRUE(source.frame().pointerHeld);
    EXPECT_FALSE(source.frame().pointerDown);
}

}  // namespace
}  // namespace engine::test
