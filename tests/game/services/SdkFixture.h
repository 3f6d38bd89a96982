#pragma once
// Shared fixture of the SDK layer's tests: the framework's fixture (in-memory store, UTC,
// a simulated wall clock) with an engine whose frames drain the dispatcher, local services
// that answer only what the test raises, and the "sdk" and "msg" trace entries in order.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/services/LocalSdk.h"
#include "game/services/ThirdInit.h"
#include "game/services/ThirdSDK.h"
#include "tests/game/framework/FrameworkTest.h"

namespace game::test {

class SdkTest : public FrameworkTest {
protected:
    static constexpr double kFrame = 1.0 / 45.0;

    void SetUp() override {
        FrameworkTest::SetUp();
        engine_ = std::make_unique<engine::Engine>();
        listener_ = engine::Trace::AddListener(
            [this](std::string_view kind, const engine::TraceFields& fields) {
                lines_.push_back(std::string(kind) + " " + fields.dump());
            },
            "sdk,msg");
    }
    void TearDown() override {
        engine::Trace::RemoveListener(listener_);
        ResetGameState();  // the SDK layer's worker stops while the engine still runs
        engine_.reset();
        FrameworkTest::TearDown();
    }

    // Settings of local services; `answerStart`: whether starting them reports the remote
    // configuration ready by itself (by default only what the test raises is reported).
    static LocalSdkSettings Settings(double latency = 0.25, bool answerStart = false,
                                     std::filesystem::path userDataDir = {},
                                     engine::CrashReportFile* crashReports = nullptr) {
        LocalSdkSettings s;
        s.userDataDir = std::move(userDataDir);
        s.crashReports = crashReports;
        s.latency = latency;
        s.answerStart = answerStart;
        return s;
    }
    LocalSdk& UseLocalSdk(LocalSdkSettings settings = Settings()) {
        auto sdk = std::make_unique<LocalSdk>(std::move(settings));
        LocalSdk& local = *sdk;
        ThirdSDK::inst().SetBackend(std::move(sdk));
        return local;
    }
    // ThirdInit started from a scene object of its own, as the start-up object does it.
    engine::GameObject* InitOnHost() {
        engine::GameObject* host = engine::GameObject::Create("GameInit");
        ThirdInit::inst().Init(host);
        return host;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kFrame);
    }
    // The trace lines seen since the last call.
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> lines_;
    int listener_ = 0;
};

}  // namespace game::test
