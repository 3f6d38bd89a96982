// The remote values fetched from the local service: published in a file, answered after a
// latency through the dispatcher, put in force over the defaults; and every way a fetch
// can fail (no file, a file that is not JSON, a slow answer, the service refusing), after
// which the defaults stay and the log names the file and the problem.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigSetup.h"
#include "game/services/RmtCfg.h"
#include "tests/game/services/SdkFixture.h"
#include "tests/support/ScratchDir.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// Publishes remote values in a scratch file, starts the SDK on local services and steps simulated
// frames until the answer is due. A test writes the file, calls Start, lets Seconds pass and calls
// Keep, then looks at the recorded lines, the log and the values the game reads. Keep must run
// before SawLine, which searches only what was collected so far. Tests that start more than once
// reset the game state in between, so that values of an earlier fetch cannot pass for new ones.
class RemoteFetchTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        dir_ = rolltest::MakeScratchDir("roll-remote");
    }
    // The services are torn down before their folder goes. The error code form of the removal does
    // not throw on a file system error, so cleaning up cannot fail the test that way.
    void TearDown() override {
        SdkTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The SDK start-up on local services that report ready by themselves after 0.25 s and
    // publish what `file` holds (empty: remote_config.json in the user data folder).
    void Start(const fs::path& file) {
        // The order matters: the services are chosen and the remote config hooked into the
        // start-up seams before InitOnHost runs the start-up that uses both.
        LocalSdkSettings settings = Settings(0.25, true, dir_);
        settings.remoteConfigFile = file;
        UseLocalSdk(settings);
        InstallRemoteConfig(ThirdInit::inst().seams);
        InitOnHost();
    }
    // Frames for `seconds` of simulated time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    bool SawLine(const std::string& text) const {
        for (const std::string& line : seen_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Take empties the recorder, so the lines are gathered here and a later search still finds
    // those from earlier steps.
    void Keep() {
        for (std::string& line : Take()) seen_.push_back(std::move(line));
    }
    // Level and text must match in the same entry; a fitting text logged at another level does not
    // count.
    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& e : log_.entries()) {
            if (e.level == level && e.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fs::path dir_;
    std::vector<std::string> seen_;
    // Captures from the construction of the fixture, so start-up messages are included.
    engine::LogCapture log_;
};

TEST_F(RemoteFetchTest, PublishedValuesComeAfterTheLatencyAndFeedTheReadsAndTheIgnoreList) {
    const fs::path file = Write("values.json", R"({
  "latency": 1.0,
  "values": {
    "and_store_ShowNativeAd": false,
    "Ad_Cfg_V6": {"scenes": []},
    "Ignore_Event": "game_end,Lotto",
    "Ad_Interstitial_Cd_Sec": 90
  }
})");
    Start(file);
    Seconds(0.3);  // ready after 0.25 s: the defaults are handed over and a fetch asked for
    Keep();
    EXPECT_TRUE(RmtCfg::inst().hasInit);
    EXPECT_TRUE(SawLine(R"(sdk {"op":"FetchRemoteConfig","cache_seconds":900.0})"));
    EXPECT_EQ(RmtCfg::inst().AdCfgJsonStr(), "") << "before the answer: the defaults";
    EXPECT_TRUE(RmtCfg::inst().ShowNativeAd());

    // About 1.1 seconds have run in total. The fetch went out at about 0.25 and takes 1.0, so its
    // answer is due near 1.25 and the defaults still hold.
    Seconds(0.8);
    EXPECT_EQ(RmtCfg::inst().AdCfgJsonStr(), "") << "the answer takes the file's latency";
    // Now about 1.4 seconds in, past the due time of the answer.
    Seconds(0.3);
    Keep();
    EXPECT_EQ(RmtCfg::inst().AdCfgJsonStr(), R"({"scenes":[]})") << "an object is published as its JSON text";
    // The file sets the key with the and_store_ prefix, and that is the value this read returns
    // here.
    EXPECT_FALSE(RmtCfg::inst().ShowNativeAd());
    EXPECT_EQ(RemoteConfig::inst().GetRemoteConfigInt("Ad_Interstitial_Cd_Sec"), 90);
    // The keys come in byte order, not in the order of the file: capitals sort before the
    // lower-case "and_store_ShowNativeAd".
    EXPECT_TRUE(SawLine(R"("name":"remote_config_fetched","ok":true,"keys":["Ad_Cfg_V6","Ad_Interstitial_Cd_Sec","Ignore_Event","and_store_ShowNativeAd"]})"));
    // The fetched list goes to the services as one text, while the game splits it at the comma and
    // checks single names.
    EXPECT_TRUE(SawLine(R"(sdk {"op":"SetIgnoreEvent","events":"game_end,Lotto"})"));
    EXPECT_TRUE(ThirdSDK::inst().IsIgnored("game_end"));
    EXPECT_TRUE(ThirdSDK::inst().IsIgnored("Lotto"));
    EXPECT_FALSE(ThirdSDK::inst().IsIgnored("game_start"));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Remote data loaded and ready"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RemoteFetchTest, TheUserDataFolderFileIsUsedWhenNoneIsNamedAndItsAbsenceIsNothingPublished) {
    // No latency is given, and the value is the text "False" rather than a JSON boolean; it still
    // reads as false.
    Write("remote_config.json", R"({"values": {"ShowNativeAd": "False"}})");
    Start({});
    Seconds(1.0);
    EXPECT_FALSE(RmtCfg::inst().ShowNativeAd());

    // Without the reset the false from the first start could survive and hide that the second one
    // publishes nothing.
    ResetGameState();
    fs::remove(dir_ / "remote_config.json");
    Start({});
    Seconds(1.0);
    Keep();
    // The answer is a success without any keys. A missing default file is normal, while a missing
    // file that was named is an error, as the next test shows.
    EXPECT_TRUE(SawLine(R"("name":"remote_config_fetched","ok":true})"));
    EXPECT_TRUE(RmtCfg::inst().ShowNativeAd());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RemoteFetchTest, AFetchThatFailsKeepsTheDefaultsAndSaysWhy) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nothing: the named file does not exist
        engine::LogLevel level;
        std::string logged;  // part of the line that says why
        // Every row but the slow one is answered within a second.
        double wait = 1.0;   // seconds to run
    };
    const std::string file = (dir_ / "values.json").string();
    // Problems with the file are logged as errors, refusals by the service as warnings. Column 38
    // in the second row is the closing brace after the trailing comma, where parsing stops. The
    // slow answer arrives about 12.25 seconds in, hence the wait of 13; it comes too late to count
    // and its values are not used. Messages that contain a measured time are matched only up to
    // its first digits.
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, engine::LogLevel::Error,
         "Fetch failed for unknown reason: remote values file '" + file + "' cannot be read (missing?)"},
        {"not JSON", "{\n  \"values\": {\"ShowNativeAd\": \"False\",}\n}", engine::LogLevel::Error,
         "remote values file '" + file + "' line 2, column 38: "},
        {"not an object", "[1, 2]", engine::LogLevel::Error, "remote values file '" + file + "': not a JSON object"},
        {"values not an object", R"({"values": ["ShowNativeAd"]})", engine::LogLevel::Error,
         "'values' is not an object"},
        {"a null value", R"({"values": {"ShowNativeAd": null}})", engine::LogLevel::Error,
         "value of 'ShowNativeAd' is null"},
        {"unknown member", R"({"value": {"ShowNativeAd": false}})", engine::LogLevel::Error, "unknown member 'value'"},
        {"bad latency", R"({"latency": -1, "values": {}})", engine::LogLevel::Error,
         "'latency' must be seconds from 0 to 3600"},
        {"slow", R"({"latency": 12, "values": {"ShowNativeAd": false}})", engine::LogLevel::Error,
         "the remote values came 12.", 13.0},
        {"the service fails", R"({"answer": "failed", "values": {"ShowNativeAd": false}})", engine::LogLevel::Warn,
         "Fetch failed for unknown reason"},
        {"the service throttles", R"({"answer": "throttled"})", engine::LogLevel::Warn, "Fetch throttled until 17"},
        {"the fetch is still pending", R"({"answer": "pending"})", engine::LogLevel::Warn,
         "Latest Fetch call still pending."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        log_.Clear();
        seen_.clear();
        // The row without content needs the file to be absent; removing one that does not exist is
        // not an error.
        fs::remove(file);
        if (c.content) Write("values.json", *c.content);
        Start(file);
        Seconds(c.wait);
        Keep();
        // The value after "ok" is left out of the match: this line only proves that an answer
        // came, so the defaults seen below are not just those of a fetch still running.
        EXPECT_TRUE(SawLine(R"("name":"remote_config_fetched","ok")")) << "the fetch was answered";
        EXPECT_TRUE(Logged(c.level, c.logged)) << "expected a line with: " << c.logged;
        EXPECT_FALSE(log_.Contains(engine::LogLevel::Info, "Remote data loaded and ready"));
        EXPECT_TRUE(RmtCfg::inst().ShowNativeAd()) << "the default stays";
        // 60 is the default; the successful fetch in the first test replaced it with 90.
        EXPECT_EQ(RemoteConfig::inst().GetRemoteConfigValue("Ad_Interstitial_Cd_Sec"), "60");
        EXPECT_FALSE(SawLine("SetIgnoreEvent")) << "no ignore list from a failed fetch";
    }
}

TEST_F(RemoteFetchTest, AFetchAskedForBeforeTheServiceIsReadyGoesOutWhenItIs) {
    UseLocalSdk();
    RemoteConfig& service = RemoteConfig::inst();
    // Asked for before Init, the request is remembered rather than sent or lost.
    service.FetchRemoteConfig();
    Keep();
    EXPECT_FALSE(SawLine("FetchRemoteConfig"));
    // No frame runs between this call and the check, so Init itself sends the waiting request.
    service.Init();
    Keep();
    EXPECT_TRUE(SawLine(R"(sdk {"op":"FetchRemoteConfig","cache_seconds":900.0})"));
}

}  // namespace
}  // namespace game::test
