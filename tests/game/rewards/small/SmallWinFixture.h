#pragma once
// Shared set-up of the small windows' tests: the settings tests' world (shipped data and UI
// packages, every window registered, local SDK services, the trace) plus opening a window
// and letting it finish showing.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "game/framework/WindowManager.h"
#include "tests/game/settings/SettingsFixture.h"

namespace game::test {

class SmallWinTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        extra_ = engine::Trace::AddListener(
            [this](std::string_view kind, const engine::TraceFields& fields) {
                trace.push_back(std::string(kind) + " " + fields.dump());
            },
            "device,ad");
    }
    void TearDown() override {
        engine::Trace::RemoveListener(extra_);
        SettingsTest::TearDown();
    }

    // The living window of `id` as a T after a few frames, or null (a failure is added).
    template <class T>
    T* Shown(WindowId id) {
        RunFor(0.2);
        auto* window = dynamic_cast<T*>(WindowManager::GetWindow(id));
        if (!window || !window->view()) ADD_FAILURE() << "window " << WindowIdName(id) << " is not showing its content";
        return window && window->view() ? window : nullptr;
    }
    static bool Living(WindowId id) { return WindowManager::GetWindow(id) != nullptr; }
    int Count(std::string_view kind, std::string_view text) const {
        int n = 0;
        for (const std::string& line : Lines(kind))
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    // The URLs opened through the device so far.
    std::vector<std::string> OpenedUrls() const {
        std::vector<std::string> out;
        for (const std::string& line : Lines("device")) {
            const auto fields = nlohmann::json::parse(line);
            if (fields.value("op", "") == "open_url") out.push_back(fields.value("url", ""));
        }
        return out;
    }

private:
    int extra_ = 0;
};

}  // namespace game::test
