#pragma once
// Shared set-up of the settings tests: the framework's fixture (in-memory store, UTC, a
// simulated wall clock), the shipped data folder and UI packages with every window
// registered, an engine with scripted input, Core and a dispatcher host, local SDK
// services that answer at once, and the trace of what the game did.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/services/DispatcherHost.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIObjectFactory.h"
#include "engine/ui/UIPackage.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "game/WinTool.h"
#include "game/framework/Core.h"
#include "game/services/LocalSdk.h"
#include "game/services/ThirdSDK.h"
#include "tests/game/framework/FrameworkTest.h"

namespace game::test {

class SettingsTest : public FrameworkTest {
protected:
    static constexpr double kFrame = 1.0 / 45.0;

    void SetUp() override {
        FrameworkTest::SetUp();
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(DataRoot());
        engine::ui::GRoot::Reset();
        engine::ui::UIConfig::Reset();
        engine_ = std::make_unique<engine::Engine>();
        auto input = std::make_unique<engine::ScriptedInput>();
        input_ = input.get();
        engine_->SetInputSource(std::move(input));
        RegisterGameComponents(engine_->components());
        engine::GameObject* core = engine::GameObject::Create("Core");
        core->AddComponent<Core>();
        auto dispatcher = std::make_shared<engine::MainThreadDispatcher>();
        core->AddComponent<engine::DispatcherHost>()->SetDispatcher(dispatcher);
        LocalSdkSettings sdk;
        sdk.latency = 0.0;
        sdk.answerStart = false;
        ThirdSDK::inst().SetBackend(std::make_unique<LocalSdk>(sdk));
        ThirdSDK::inst().SetDispatcher(dispatcher);
        WinTool::RegisteWindows();
        listener_ = engine::Trace::AddListener([this](std::string_view kind, const engine::TraceFields& fields) {
            if (kind == "sdk" || kind == "audio" || kind == "window" || kind == "msg")
                trace.push_back(std::string(kind) + " " + fields.dump());
        });
    }
    void TearDown() override {
        engine::Trace::RemoveListener(listener_);
        engine::ui::GRoot::Reset();
        engine::ui::UIPackage::RemoveAllPackages();
        engine::ui::UIObjectFactory::RemoveAllExtensions();
        ResetGameState();  // the SDK worker stops while the engine still runs
        engine_.reset();
        engine::ui::UIConfig::Reset();
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(savedRoot_);
        FrameworkTest::TearDown();
    }

    // The data folder the test runs on (the shipped one unless a test says otherwise).
    virtual std::filesystem::path DataRoot() const { return ROLL_DATA_DIR; }

    // One engine frame and one UI frame.
    void Frame() {
        engine_->Frame(kFrame);
        engine::ui::GRoot::inst().Update(static_cast<float>(kFrame));
    }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame();
    }

    static engine::ui::GRoot& Root() { return engine::ui::GRoot::inst(); }
    static void Tap(engine::ui::GObject* o) {
        ASSERT_NE(o, nullptr);
        const engine::ui::Vec2 p = o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f});
        Root().OnPointer(engine::ui::PointerAction::Down, p);
        Root().OnPointer(engine::ui::PointerAction::Up, p);
    }
    // Two taps where `o` is: the first may dispose of its window, so the second lands on
    // whatever is beneath then.
    static void TapTwice(engine::ui::GObject* o) {
        ASSERT_NE(o, nullptr);
        const engine::ui::Vec2 p = o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f});
        for (int i = 0; i < 2; ++i) {
            Root().OnPointer(engine::ui::PointerAction::Down, p);
            Root().OnPointer(engine::ui::PointerAction::Up, p);
        }
    }
    // The trace lines of one kind seen so far, without the kind.
    std::vector<std::string> Lines(std::string_view kind) const {
        std::vector<std::string> out;
        const std::string prefix = std::string(kind) + " ";
        for (const std::string& line : trace)
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }
    // The analytics events sent so far, in order, each as `"name":...,"params":...`.
    std::vector<std::string> AnalyticsEvents() const {
        constexpr std::string_view kSend = R"({"op":"SendAnalyticsEvent",)";
        std::vector<std::string> out;
        for (const std::string& line : Lines("sdk"))
            if (line.rfind(kSend, 0) == 0) out.push_back(line.substr(kSend.size(), line.size() - kSend.size() - 1));
        return out;
    }
    bool Saw(std::string_view kind, std::string_view text) const {
        for (const std::string& line : Lines(kind))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput* input_ = nullptr;
    std::vector<std::string> trace;

private:
    std::filesystem::path savedRoot_;
    int listener_ = 0;
};

}  // namespace game::test
