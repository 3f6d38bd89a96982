#pragma once
// Shared set-up of the small windows' tests: the settings tests' world (shipped data and UI
// packages, every window registered, local SDK services, the trace) plus opening a window
// and letting it finish showing.
#include <string>

#include <gtest/gtest.h>

#include "game/framework/WindowManager.h"
#include "tests/game/settings/SettingsFixture.h"

namespace game::test {

class SmallWinTest : public SettingsTest {
protected:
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
};

}  // namespace game::test
