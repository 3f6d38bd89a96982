#pragma once
// Shared set-up of the window tests: the small test package in data/UI, a fresh UI root
// and framework, an engine with scripted input and the Core behaviour (so timers, tweens
// and the back key run on simulated frames), and two test window classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/UIObjectFactory.h"
#include "engine/ui/UIPackage.h"
#include "game/GameComponents.h"
#include "game/framework/Core.h"
#include "game/framework/OcclusionFullWinExtend.h"
#include "game/GameState.h"
#include "game/framework/WindowExtend.h"
#include "game/framework/WindowManager.h"

namespace game::test {

inline const std::filesystem::path kWindowData = std::filesystem::path(ROLL_SOURCE_DIR) / "tests/game/framework/data";

// A dialog window; each test shapes it through `setup` (run at the end of the constructor,
// where a real window sets its fields).
class TestWindow : public WindowExtend {
public:
    static inline std::function<void(TestWindow&)> setup;

    explicit TestWindow(const std::vector<Payload>& values) : builtWith(values) {
        if (setup) setup(*this);
    }

    std::vector<Payload> builtWith;
    std::vector<std::vector<Payload>> reshownWith;
    int shownCount = 0;  // OnShown calls: the show animation has finished

    void ReShow(const std::vector<Payload>& values) override {
        reshownWith.push_back(values);
        WindowExtend::ReShow(values);
    }

protected:
    void OnShown() override {
        WindowExtend::OnShown();
        ++shownCount;
    }
};

// A full-screen page that hides its content while another page covers it.
class TestPage : public OcclusionFullWinExtend {
public:
    static inline std::function<void(TestPage&)> setup;

    TestPage() {
        fitType = FitScreen::FullScreen;
        if (setup) setup(*this);
    }

    std::vector<bool> verdicts;  // every OnOcclusUpdate, in order

protected:
    void OnUpdateOcclus(bool show) override {
        verdicts.push_back(show);
        if (contentPane()) contentPane()->SetVisible(show);
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(kWindowData);
        ResetGameState();
        engine::ui::GRoot::Reset();
        TestWindow::setup = nullptr;
        TestPage::setup = nullptr;
        auto input = std::make_unique<engine::ScriptedInput>();
        input_ = input.get();
        engine_.SetInputSource(std::move(input));
        RegisterGameComponents(engine_.components());
        engine::GameObject::Create("Core")->AddComponent<Core>();
        traceId_ = engine::Trace::AddListener([this](std::string_view kind, const engine::TraceFields& fields) {
            if (kind == "window") trace.push_back(fields.dump());
        });
    }
    void TearDown() override {
        engine::Trace::RemoveListener(traceId_);
        engine::ui::GRoot::Reset();
        engine::ui::UIPackage::RemoveAllPackages();
        engine::ui::UIObjectFactory::RemoveAllExtensions();
        ResetGameState();
        TestWindow::setup = nullptr;
        TestPage::setup = nullptr;
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(savedRoot_);
    }

    static BinderType TestBinder() { return {"WinTestBinder", nullptr}; }
    // `id` shows the test package's component `component` with class T.
    template <class T = TestWindow>
    static void Reg(WindowId id, const char* component, bool multiOpen = false) {
        WindowManager::Register<T>(id, "WinTest", TestBinder(), component, multiOpen);
    }

    // One engine frame and one UI frame of `dt` seconds.
    void Frame(double dt = 1.0 / 45) {
        engine_.Frame(dt);
        engine::ui::GRoot::inst().Update(static_cast<float>(dt));
    }
    void RunFor(double seconds, double dt = 1.0 / 45) {
        for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
    }

    static engine::ui::GRoot& Root() { return engine::ui::GRoot::inst(); }
    static int WindowsOnRoot() {
        int n = 0;
        for (int i = 0; i < Root().numChildren(); ++i)
            if (dynamic_cast<engine::ui::Window*>(Root().GetChildAt(i))) ++n;
        return n;
    }
    static TestWindow* Test(WindowId id) { return dynamic_cast<TestWindow*>(WindowManager::GetWindow(id)); }
    static void Tap(engine::ui::Vec2 p) {
        Root().OnPointer(engine::ui::PointerAction::Down, p);
        Root().OnPointer(engine::ui::PointerAction::Up, p);
    }
    static void TapCentreOf(engine::ui::GObject* o) {
        Tap(o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f}));
    }

    engine::Engine engine_;
    engine::ScriptedInput* input_ = nullptr;
    std::vector<std::string> trace;  // window trace entries as JSON text

private:
    std::filesystem::path savedRoot_;
    int traceId_ = 0;
};

}  // namespace game::test
