#pragma once
// Shared set-up of the reward window tests: the settings tests' world (shipped data and UI
// packages with every window registered, an engine, Core, local SDK services, the trace),
// the skins loaded from the shipped catalogue and a fixed seed, plus helpers to open a
// window and to tell which windows the code asked for.
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/ToolsModel.h"
#include "tests/game/settings/SettingsFixture.h"

namespace game::test {

class SkinBoxTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        engine::Random::InitState(5);
        ToolsModel::inst().LoadData();
        logs_.emplace();
    }
    void TearDown() override {
        logs_.reset();
        SettingsTest::TearDown();
    }

    // A new installation in the same test: nothing stored, the models read afresh, the
    // windows registered again.
    void Fresh() {
        engine::Prefs::DeleteAll();
        Restart();
        WinTool::RegisteWindows();
        ToolsModel::inst().LoadData();
    }

    // Owns exactly `ids` (0 first), with `use` in use; as a later start would read them.
    static void Own(std::vector<int> ids, int use) {
        ToolsModel& tools = ToolsModel::inst();
        for (int id : ids)
            if (!tools.Unlock(id)) tools.SaveTools(id);
        tools.SaveUseTools(use);
        tools.InitlstNoToolsData();
    }

    // The code asked for window `id`: it opened, or (a window still without its class)
    // its open was refused as unregistered.
    bool Asked(std::string_view id) const {
        if (Saw("window", std::string(R"("id":")") + std::string(id) + "\"")) return true;
        for (const auto& e : logs_->entries())
            if (e.text.find("unregister " + std::string(id)) != std::string::npos) return true;
        return false;
    }

    std::optional<engine::LogCapture> logs_;
};

}  // namespace game::test
