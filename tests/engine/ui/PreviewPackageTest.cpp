// The previewer's demo package in data/UI: it loads, its screen builds, and what CI's
// screenshot relies on reaches the draw list: outlined ellipses and rounded rectangles,
// text runs with their font, and the progress bar's share and title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GProgressBar.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {
namespace {

class PreviewPackageTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use main without
    // checking it again. TearDown still runs.
    void SetUp() override {
        Resources::SetRoot(std::filesystem::path(ROLL_DATA_DIR));
        GRoot::Reset();
        ASSERT_NE(UIPackage::AddPackage("UI/Preview"), nullptr);
        main = GRoot::inst().AddChild(UIPackage::CreateObject("Preview", "Main"))->asCom();
        ASSERT_NE(main, nullptr);
        // The list is a snapshot: changes made to the tree after this do not show in items until
        // it is collected again.
        GRoot::inst().CollectDrawItems(items);
    }
    // The root's objects go first, then the package they were built from, then the cached
    // resources. From the first step on, main must not be used.
    void TearDown() override {
        GRoot::Reset();
        UIPackage::RemoveAllPackages();
        Resources::ClearCache();
    }
    // With outlined false, shapes of that kind are counted whether or not they have an outline;
    // true keeps those with a line wider than 0.
    int Count(UIDrawKind kind, bool outlined) const {
        return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const UIDrawItem& i) {
            return i.kind == kind && (!outlined || i.lineSize > 0);
        }));
    }

    GComponent* main = nullptr;
    std::vector<UIDrawItem> items;
};

TEST_F(PreviewPackageTest, ShapesKeepTheirOutlines) {
    EXPECT_GE(Count(UIDrawKind::Ellipse, true), 2) << "the coin's rim and face are outlined";
    EXPECT_GE(Count(UIDrawKind::RoundRect, true), 3) << "panel, ribbon and bar track are outlined";
    EXPECT_EQ(Count(UIDrawKind::Polygon, false), 1) << "the coin's star";
}

TEST_F(PreviewPackageTest, TextRunsNameTheirFont) {
    auto title = std::find_if(items.begin(), items.end(),
                              [](const UIDrawItem& i) { return i.kind == UIDrawKind::Text && i.text == "Daily Reward"; });
    // Stops here if the text was not found, as title would then be the end iterator and must not
    // be dereferenced.
    ASSERT_NE(title, items.end());
    EXPECT_EQ(title->font, "Fonts/NotoSans-Bold");
    EXPECT_FLOAT_EQ(title->fontSize, 50);
    EXPECT_GT(title->strokeSize, 0);
}

TEST_F(PreviewPackageTest, ProgressBarShowsItsValue) {
    GProgressBar* bar = main->GetChild("progress")->asProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->value(), 70);
    EXPECT_EQ(bar->asCom()->GetChild("title")->text(), "70/100");
    // 428 * 0.7 is 299.6, which rounds to 300; cutting off the fraction would give 299 and fail.
    EXPECT_FLOAT_EQ(bar->asCom()->GetChild("bar")->width(), 300);  // 70 % of 428, whole pixels
}

}  // namespace
}  // namespace engine::ui
