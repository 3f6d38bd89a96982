// When the ad layer starts in a run: at once when the remote configuration is ready, else
// once the SDK layer has answered and the fetch it asked for is in (so the published
// "Ad_Cfg_V6" is the configuration read), at the latest a while after the SDK layer
// answered; and with no configuration at all it still starts, empty.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "game/framework/Message.h"
#include "game/framework/TimeManager.h"
#include "game/services/NotificationCenter.h"
#include "game/services/RemoteConfigSetup.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdAgent.h"
#include "game/services/ads/AdLabor.h"
#include "tests/game/services/SdkFixture.h"

namespace game::test {
namespace {

// One interstitial placement whose unit fills at once.
constexpr const char* kRemoteCfg =
    R"({"scenes": [{"code": "scn_insert_game_start", "groups": [{"group": "ist"}]}],)"
    R"( "groups": [{"code": "ist", "units": [{"unit": "i1"}]}],)"
    R"( "units": [{"code": "i1", "platform": "admob", "format": "interstitial"}]})";

class AdStartTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        engine::Trace::RemoveListener(listener_);
        listener_ = engine::Trace::AddListener(
            [this](std::string_view kind, const engine::TraceFields& fields) {
                const std::string op = fields.value("op", "");
                if (kind == "ad" && (op == "layer_wait" || op == "layer_start")) {
                    lines_.push_back(fields.dump());
                } else if (kind == "ad" && op == "init") {
                    const bool some = fields["scenes"].get<int>() > 0;
                    lines_.push_back("init " + std::string(fields["source"]) + (some ? "" : " empty"));
                } else if (kind == "msg" && fields["type"] == "THIRD_INITILIZED") {
                    lines_.push_back("THIRD_INITILIZED");
                }
            },
            "ad,msg");
        dir_ = std::filesystem::temp_directory_path() /
               ("roll-adstart-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // No packaged configuration: an empty resource folder.
        root_ = engine::Resources::Root();
        engine::Resources::SetRoot(dir_);
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        SdkTest::TearDown();
        engine::Resources::SetRoot(root_);
        engine::Resources::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Local services that publish "Ad_Cfg_V6" after `latency` seconds, with the game's own
    // reading of the remote values; the SDK layer started, not yet answered.
    LocalSdk& StartSdk(double latency) {
        const std::filesystem::path file = dir_ / "remote.json";
        nlohmann::json values{{"latency", latency}, {"values", {{"Ad_Cfg_V6", kRemoteCfg}}}};
        std::ofstream(file) << values.dump();
        LocalSdkSettings settings = Settings();
        settings.remoteConfigFile = file;
        LocalSdk& sdk = UseLocalSdk(settings);
        InstallRemoteConfig(ThirdInit::inst().seams);
        InitOnHost();
        return sdk;
    }
    static void RaiseReady(LocalSdk& sdk) {
        SdkEvent ready;
        ready.kind = SdkEventKind::RemoteConfigReady;
        sdk.Raise(ready);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) {
            engine_->Frame(kFrame);
            TimeManager::Update(static_cast<float>(kFrame));
        }
    }

    std::filesystem::path dir_;
    std::filesystem::path root_;
};

using Lines = std::vector<std::string>;

TEST_F(AdStartTest, AskedBeforeTheSdkAnswersItStartsOnceTheFetchedValuesAreInForce) {
    LocalSdk& sdk = StartSdk(0.5);
    AdAgent::inst().StartWhenReady();
    AdAgent::inst().StartWhenReady();  // the lobby window may ask too
    EXPECT_EQ(Take(), Lines{R"({"op":"layer_wait"})"});
    RaiseReady(sdk);
    Seconds(0.3);
    EXPECT_EQ(Take(), Lines{}) << "THIRD_DEPENDENCES_OVER came, the fetch it asked for has not";
    Seconds(0.5);
    EXPECT_EQ(Take(), (Lines{R"({"op":"layer_start","after":"fetched"})", "init Ad_Cfg_V6", "THIRD_INITILIZED"}));
    AdAgent::inst().StartWhenReady();
    Seconds(1.2);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_TRUE(ADTrader::inst().IsAvaiable("scn_insert_game_start")) << "preloaded from the remote configuration";
}

TEST_F(AdStartTest, AskedWhenTheRemoteConfigurationIsReadyItStartsAtOnce) {
    LocalSdk& sdk = StartSdk(0.1);
    RaiseReady(sdk);
    Seconds(0.5);
    NotificationCenter::thirdDependencesOver = true;  // what the start-up object notes
    Take();
    AdAgent::inst().StartWhenReady();
    EXPECT_EQ(Take(), (Lines{R"({"op":"layer_start","after":"ready"})", "init Ad_Cfg_V6", "THIRD_INITILIZED"}));
}

TEST_F(AdStartTest, AFetchThatDoesNotAnswerHoldsTheStartTenSecondsAtMost) {
    LocalSdk& sdk = StartSdk(30.0);
    AdAgent::inst().StartWhenReady();
    RaiseReady(sdk);
    Seconds(9.9);
    EXPECT_EQ(Take(), Lines{R"({"op":"layer_wait"})"});
    Seconds(0.2);
    EXPECT_EQ(Take(), (Lines{R"({"op":"layer_start","after":"fetch_timeout"})", "init cfg/AdCfg empty", "THIRD_INITILIZED"}));
    Seconds(21);
    EXPECT_EQ(Take(), Lines{}) << "the late answer starts nothing again";
}

TEST_F(AdStartTest, AFailedSdkStartStartsTheLayerEmptyAndTheAdCallsDoNothing) {
    LocalSdk& sdk = UseLocalSdk();
    InitOnHost();
    AdAgent::inst().StartWhenReady();
    SdkEvent failed;
    failed.kind = SdkEventKind::RemoteConfigFailed;
    sdk.Raise(failed);
    Seconds(0.1);
    EXPECT_EQ(Take(), (Lines{R"({"op":"layer_wait"})", R"({"op":"layer_start","after":"dependences_over"})",
                             "init cfg/AdCfg empty", "THIRD_INITILIZED"}));
    AdTool::PlayAd();
    AdLabor::OnAppResume();
    Seconds(2);
    EXPECT_FALSE(ADTrader::inst().IsAvaiable("scn_insert_game_start"));
    EXPECT_EQ(Take(), Lines{});
}

}  // namespace
}  // namespace game::test
