// The game's sounds in data/: every clip the game and its UI packages name loads by its
// path, the music is an Ogg Vorbis loop (streamed while it plays) of the length it was
// composed to, and the effects are short WAV clips that stay small once decoded.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

class ShippedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(std::filesystem::path(ROLL_DATA_DIR)); }
    void TearDown() override { Resources::ClearCache(); }
};

TEST_F(ShippedSoundsTest, EachNamedClipLoadsInItsFormatAndLength) {
    const struct {
        const char* path;
        const char* file;
        float minSeconds, maxSeconds;
    } cases[] = {
        {"Sound/bg", "bg.ogg", 15.999f, 16.001f},  // 8 bars at 120 bpm
        // Effects are decoded once and kept: short, so they stay small (44.1 kHz stereo
        // 16-bit is 176 KB a second).
        {"Sound/button_click", "button_click.wav", 0.02f, 0.3f},
        {"Zentorb/Sound/coin", "coin.wav", 0.1f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        auto clip = Resources::Load<AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->file.filename(), c.file);
        EXPECT_GE(clip->length, c.minSeconds);
        EXPECT_LE(clip->length, c.maxSeconds);
        EXPECT_TRUE(log.entries().empty());
    }
}

// Every "sound" a button of a shipped UI package names, and every sound item's file.
void CollectSounds(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.contains("button") && j["button"].is_object() && j["button"].contains("sound"))
            out.insert(j["button"]["sound"].get<std::string>());
        if (j.value("type", "") == "sound" && j.contains("file")) out.insert(j["file"].get<std::string>());
    }
    if (j.is_structured())
        for (const auto& v : j) CollectSounds(v, out);
}

TEST_F(ShippedSoundsTest, EverySoundTheUiPackagesNameLoads) {
    std::set<std::string> sounds;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ROLL_DATA_DIR) / "UI")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        CollectSounds(nlohmann::json::parse(in), sounds);
    }
    EXPECT_TRUE(sounds.count("Sound/button_click"));
    for (const std::string& path : sounds) EXPECT_TRUE(Resources::Load<AudioClip>(path)) << path;
}

}  // namespace
}  // namespace engine
