#pragma once
// Shared set-up of the race window tests: the whole game as a headless run brings it (the
// shipped data, start-up, the race scene with its race built), run until the race window
// has opened; helpers to tap its parts, to fix the start gauge's needle and to watch the
// bus.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GImage.h"
#include "engine/ui/Transition.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/hud/GameMainWindow.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/session/HeadlessGame.h"
#include "game/ui/generated/UIAccelerator.h"
#include "game/ui/generated/UIGameMain.h"

namespace game::test {

// The open race window and its content, or null.
inline GameMainWindow* Window() {
    return dynamic_cast<GameMainWindow*>(WindowManager::GetWindow(WindowId::RACING_WHEEL));
}
inline UIGameMain* Main() { return Window() ? Window()->view() : nullptr; }

class HudTest : public ::testing::Test {
protected:
    static constexpr double kFrame = session::HeadlessGame::kFrameDt;

    void SetUp() override {
        logListener_ = engine::Log::AddObserver([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warn) warnings.emplace_back(text);
        });
        BeforeStart();
        game_ = std::make_unique<session::HeadlessGame>(ROLL_DATA_DIR, 5);
        ASSERT_EQ(game_->problem(), "");
        for (int i = 0; i < 200 && !Window(); ++i) Frame();
        ASSERT_NE(Window(), nullptr) << "the race window opens when preloading ends";
        ASSERT_NE(Main(), nullptr);
        starts_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_START, Listener::Of(this, &HudTest::OnStart));
    }
    void TearDown() override {
        starts_.Reset();
        game_.reset();
        engine::Log::RemoveObserver(logListener_);
    }
    // Runs before the game starts (stored settings a test wants at start-up).
    virtual void BeforeStart() {}

    void Frame() { game_->Frame(); }
    // Stores `level` as the profile's and builds its race.
    void BuildLevel(int level) { game_->BuildLevel(level); }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame();
    }

    static GameControl& Race() { return *GameControl::inst(); }

    // A finger down and up at the middle of `o`, as the pointer brings it.
    static void Tap(engine::ui::GObject* o) {
        ASSERT_NE(o, nullptr);
        const engine::ui::Vec2 p = o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f});
        engine::ui::GRoot::inst().OnPointer(engine::ui::PointerAction::Down, p);
        engine::ui::GRoot::inst().OnPointer(engine::ui::PointerAction::Up, p);
    }
    // Holds the needle at `degrees` and taps the play area.
    static void TapWithNeedleAt(float degrees) {
        UIAccelerator* gauge = Main()->accelerator;
        gauge->rotate->SetRotation(degrees);
        Tap(Main()->clickRandom);
    }
    // Taps the play area, wherever the needle is.
    static void TapStart() { Tap(Main()->clickRandom); }

    static int Page() { return Main()->gameState ? Main()->gameState->selectedIndex() : -1; }
    static void SetGold(int coins) {
        CharModel& profile = CharModel::inst();
        profile.UseGold(profile.gold());
        profile.AddGold(coins);
    }
    bool Warned(std::string_view text) const {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& w) { return w.find(text) != std::string::npos; });
    }

    std::vector<int> startGrades;  // payloads of RACING_WHEEL_GAME_START, in order
    std::vector<std::string> warnings;

private:
    void OnStart(const Payload& obj) { startGrades.push_back(static_cast<int>(obj.Int(-1))); }

    std::unique_ptr<session::HeadlessGame> game_;
    Subscription starts_;
    int logListener_ = 0;
};

}  // namespace game::test
