#pragma once
// The whole game as a headless run brings it (the shipped data and ad configuration, the
// race window up), with the ad layer started and its cooldowns cleared so an interstitial can
// show at once; records the `window` and `ad` trace with the simulated time of each entry.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/GRoot.h"
#include "game/framework/WindowManager.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdAgent.h"
#include "game/services/ads/AdLabor.h"
#include "game/session/HeadlessGame.h"

namespace game::test {

struct TraceLine {
    double t = 0;
    std::string what;  // "window open AD_BREAK", "ad show scn_insert_game_start", "ad closed rewarded"
};

class AdScreenTest : public ::testing::Test {
protected:
    static constexpr double kFrame = session::HeadlessGame::kFrameDt;
    static constexpr const char* kInterstitial = "scn_insert_game_start";
    static constexpr const char* kVideo = "scn_video_common";

    void SetUp() override {
        game_ = std::make_unique<session::HeadlessGame>(ROLL_DATA_DIR, 5);
        ASSERT_EQ(game_->problem(), "");
        listener_ = engine::Trace::AddListener(
            [this](std::string_view kind, const engine::TraceFields& f) {
                const std::string op = f.value("op", "");
                std::string what = std::string(kind) + " " + op;
                if (kind == "window") what += " " + f.value("id", "");
                if (kind == "ad" && f.contains("scene")) what += " " + f.value("scene", "");
                if (kind == "ad" && op == "closed" && f.value("rewarded", false)) what += " rewarded";
                lines.push_back({engine::Time::realtimeSinceStartupAsDouble(), what});
            },
            "window,ad");
        AdLabor::OnAppStartCheck();
        AdAgent::inst().ClearGroupsCD();
        RunUntil([] { return ADTrader::inst().IsAvaiable(kInterstitial) && ADTrader::inst().IsAvaiable(kVideo); }, 5);
        ASSERT_TRUE(ADTrader::inst().IsAvaiable(kInterstitial));
        lines.clear();
    }
    void TearDown() override {
        engine::Trace::RemoveListener(listener_);
        game_.reset();
    }

    void Frame() { game_->Frame(); }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame();
    }
    template <class Pred>
    void RunUntil(Pred done, double maxSeconds) {
        for (double t = 0; t < maxSeconds && !done(); t += kFrame) Frame();
    }
    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

    // When the first line that is `what` came, or -1.
    double When(const std::string& what) const {
        for (const TraceLine& l : lines)
            if (l.what == what) return l.t;
        return -1;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const TraceLine& l : lines) n += l.what == what ? 1 : 0;
        return n;
    }

    // A finger down and up at the middle of `o`, as the pointer brings it.
    static void Tap(engine::ui::GObject* o) {
        ASSERT_NE(o, nullptr);
        const engine::ui::Vec2 p = o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f});
        engine::ui::GRoot::inst().OnPointer(engine::ui::PointerAction::Down, p);
        engine::ui::GRoot::inst().OnPointer(engine::ui::PointerAction::Up, p);
    }

    std::unique_ptr<session::HeadlessGame> game_;
    std::vector<TraceLine> lines;
    int listener_ = 0;
};

}  // namespace game::test
