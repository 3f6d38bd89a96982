#pragma once
// Shared fixture of the language tests: a fresh framework on an empty store and a data
// folder of the test's own, where each test writes the language files it needs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Translation.h"
#include "engine/ui/UIConfig.h"
#include "game/GameState.h"

namespace game::test {

// Whether an error line containing `part` was logged.
inline bool LoggedError(const engine::LogCapture& log, std::string_view part) {
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error && e.text.find(part) != std::string::npos) return true;
    return false;
}

class LangueTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "roll-langue-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "Langue");
        engine::Resources::SetRoot(root_);
        engine::Prefs::DeleteAll();
        engine::Device::SetLanguageOverride("en");
        engine::Device::SetCountryOverride("US");
        engine::ui::UIConfig::Reset();
        engine::ui::TranslationTable::active().Clear();
        ResetGameState();
    }
    void TearDown() override {
        ResetGameState();
        engine::ui::TranslationTable::active().Clear();
        engine::ui::UIConfig::Reset();
        engine::Device::SetLanguageOverride({});
        engine::Device::SetCountryOverride({});
        engine::Prefs::DeleteAll();
        engine::Resources::SetRoot(ROLL_DATA_DIR);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes data/Langue/<name>.xml of this test's data folder.
    void WriteLangue(std::string_view name, std::string_view text) {
        std::ofstream(root_ / "Langue" / (std::string(name) + ".xml"), std::ios::binary) << text;
        engine::Resources::ClearCache();
    }

    // A later start of the game: the models are created anew from the same store.
    static void Restart() { ResetGameState(); }

    std::filesystem::path root_;
};

}  // namespace game::test
