#pragma once
// Shared set-up of the UI tests: the sample package of data/UI loaded, a fresh root at
// the design size, and every process-wide UI setting back to its default afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/Resources.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GButton.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GImage.h"
#include "engine/ui/GList.h"
#include "engine/ui/GLoader.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Transition.h"
#include "engine/ui/Translation.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIObjectFactory.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/Window.h"

namespace engine::ui {

inline const std::filesystem::path kUiData = std::filesystem::path(ROLL_SOURCE_DIR) / "tests/engine/ui/data";

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(kUiData);
        GRoot::Reset();
        pkg = UIPackage::AddPackage("UI/Sample");
        ASSERT_NE(pkg, nullptr);
    }
    void TearDown() override {
        GRoot::Reset();
        UIPackage::RemoveAllPackages();
        UIObjectFactory::RemoveAllExtensions();
        TranslationTable::active().Clear();
        UIConfig::Reset();
        Resources::ClearCache();
    }
    // A new "Main" component, owned by the test.
    std::unique_ptr<GComponent> NewMain() {
        auto obj = UIPackage::CreateObject("Sample", "Main");
        return std::unique_ptr<GComponent>(static_cast<GComponent*>(obj.release()));
    }
    // A "Main" on the root, owned by the root.
    GComponent* MainOnRoot() { return GRoot::inst().AddChild(NewMain()); }
    static void Tap(Vec2 p) {
        GRoot::inst().OnPointer(PointerAction::Down, p);
        GRoot::inst().OnPointer(PointerAction::Up, p);
    }

    UIPackage* pkg = nullptr;
};

}  // namespace engine::ui
