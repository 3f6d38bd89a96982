// The per-frame UI driver on a headless engine: scripted pointer presses (bottom-left
// screen pixels) reach buttons as clicks, the root follows the device screen, and UI time
// runs on unscaled frame time.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UIFrameDriver.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

constexpr float kScreenW = 720, kScreenH = 1280;  // the headless device screen
constexpr float kScale = 1.125f;                   // 720 / 640 fits inside 1280 / 1136

class UIFrameDriverTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto source = std::make_unique<ScriptedInput>();
        input = source.get();
        engine.SetInputSource(std::move(source));
        GameObject::Create("UI")->AddComponent<UIFrameDriver>();
        main = MainOnRoot();
        button = main->GetChild("btnStart")->asButton();
        button->onClick.Add([this] { ++clicks; });
    }
    void Frame() { engine.Frame(1.0 / 45); }
    // Screen pixels (bottom-left origin, y up) of a point of the button.
    glm::vec2 ButtonPixels(Vec2 local) const {
        const Vec2 ui = button->LocalToGlobal(local);
        return {ui.x * kScale, kScreenH - ui.y * kScale};
    }

    Engine engine;
    ScriptedInput* input = nullptr;
    GComponent* main = nullptr;
    GButton* button = nullptr;
    int clicks = 0;
};

TEST_F(UIFrameDriverTest, RootFollowsTheDeviceScreen) {
    Frame();
    EXPECT_FLOAT_EQ(GRoot::inst().contentScaleFactor(), kScale);
    EXPECT_FLOAT_EQ(GRoot::inst().width(), kScreenW / kScale);
    EXPECT_FLOAT_EQ(GRoot::inst().height(), kScreenH / kScale);
}

TEST_F(UIFrameDriverTest, PointerPixelsBecomeTopLeftUiCoordinates) {
    const glm::vec2 ui = UIFrameDriver::PointerToUI({90, 1280 - 45}, kScreenH, kScale);
    EXPECT_FLOAT_EQ(ui.x, 80);
    EXPECT_FLOAT_EQ(ui.y, 40);
}

struct PressCase {
    const char* name;
    bool releaseOverButton;
    bool sameFrame;  // press and release between the same two frames
    int clicks;
};

class UIFrameDriverPress : public UIFrameDriverTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(UIFrameDriverPress, ScriptedPressReachesTheButton) {
    const PressCase& c = GetParam();
    Frame();  // the root takes the screen size first
    input->SetPosition(ButtonPixels({100, 40}));
    input->Press();
    if (!c.sameFrame) {
        Frame();
        EXPECT_EQ(GRoot::inst().touchTarget() != nullptr, true) << "the press found nothing under the pointer";
    }
    input->SetPosition(c.releaseOverButton ? ButtonPixels({150, 60}) : glm::vec2(5, 5));
    input->Release();
    Frame();
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(GRoot::inst().touchTarget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Presses, UIFrameDriverPress,
                         ::testing::Values(PressCase{"PressAndReleaseOver", true, false, 1},
                                           PressCase{"TapWithinOneFrame", true, true, 1},
                                           PressCase{"ReleasedElsewhere", false, false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UIFrameDriverTest, ReleaseThenPressInOneFrameLeavesThePointerDown) {
    Frame();
    input->SetPosition(ButtonPixels({100, 40}));
    input->Press();
    Frame();
    input->Release();
    input->Press();
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(GRoot::inst().touchTarget(), nullptr);
}

TEST_F(UIFrameDriverTest, TransitionsRunWhileScaledTimeIsPaused) {
    Time::SetTimeScale(0);
    GObject* needle = main->GetChild("needle");
    main->GetTransition("t0")->Play();
    for (int i = 0; i < 11; ++i) Frame();  // 11/45 s: a little under half the swing
    EXPECT_GT(needle->rotation(), -60.0f);
    EXPECT_LT(needle->rotation(), 60.0f);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace engine::ui
