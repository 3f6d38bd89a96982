// The frame plan: the 3D pass runs unless the UI covers the whole window with opaque
// rectangles as wide as the window; under a cover the scene is not gathered (unless a hosted object that shows needs
// its light) and the UI is drawn from the covering item on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/FramePlan.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GoWrapper.h"

namespace engine {
namespace {

// Builds small UI trees over a scene of one camera and a box or two, plans a frame for a 720 x
// 1280 window, and checks whether the 3D pass runs, whether the scene was gathered and from which
// UI item drawing starts. The UI root is shared by all tests, so it is reset and given its size
// before a tree is built. One plan object is filled again by each call, and the tests on gathering
// rely on what an earlier call left in it.
constexpr int kWidth = 720, kHeight = 1280;  // UI scale 1.125: the root is 640 x 1137.8
const ui::Color kOpaque{0.06f, 0.16f, 0.25f, 1.0f};

class FramePlanTest : public ::testing::Test {
protected:
    FramePlanTest() {
        ui::GRoot::Reset();
        // Has to come before a test reads the root's width and height, which are in UI units: 720
        // / 1.125 = 640 wide.
        ui::GRoot::inst().SetScreenSize(kWidth, kHeight);
        RegisterRenderComponents(engine.components());
        GameObject* camera = GameObject::Create("Camera");
        camera->AddComponent<Camera>();
        // This box is the single opaque entry that the gathering tests start counting from.
        AddBox({0, 0, 5});
    }
    // The body runs before the members are destroyed, so the UI tree and the objects it hosts are
    // let go while the engine still exists.
    ~FramePlanTest() override { ui::GRoot::Reset(); }

    static void AddBox(glm::vec3 at) {
        GameObject* box = GameObject::Create("Box");
        box->transform().SetPosition(at);
        box->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(primitives::Box({1, 1, 1}));
        box->AddComponent<MeshRenderer>();
    }
    static ui::GRoot& root() { return ui::GRoot::inst(); }
    // A filled rectangle on `parent` (the root when null).
    static ui::GGraph* Rect(float x, float y, float w, float h, ui::Color fill, ui::GComponent* parent = nullptr) {
        auto graph = std::make_unique<ui::GGraph>();
        graph->SetXY(x, y);
        graph->DrawRect(w, h, 0, {}, fill);
        // The parent takes ownership; the pointer returned is only for adjusting or removing the
        // graph while it is in the tree.
        return (parent ? *parent : root()).AddChild(std::move(graph));
    }
    static ui::GGraph* FullScreen(ui::Color fill = kOpaque) { return Rect(0, 0, root().width(), root().height(), fill); }
    const FramePlan& Plan() {
        // Each call writes into the same plan, so a reference returned earlier shows the newest
        // result.
        planner.Plan(kWidth, kHeight, plan);
        return plan;
    }

    // Members are constructed before the constructor's body, so the engine is there when the body
    // registers components and creates objects.
    Engine engine;
    FramePlanner planner;
    FramePlan plan;
};

TEST_F(FramePlanTest, OnlyAnUprightOpaqueRectangleOverTheWholeWindowCovers) {
    struct Case {
        std::string name;
        std::function<void()> build;
        bool covered;
    };
    const float w = root().width(), h = root().height();
    const std::vector<Case> cases = {
        {"full-screen opaque rectangle", [] { FullScreen(); }, true},
        {"larger than the window on every side", [&] { Rect(-20, -20, w + 40, h + 40, kOpaque); }, true},
        {"half size, its parent scaled to the window",
         [&] {
             auto holder = std::make_unique<ui::GComponent>();
             // The child is 320 x 568.9 units and only the scale of 2 brings it to 640 x 1137.8,
             // so a cover must be judged by its size on screen, not its own.
             holder->SetScale(2, 2);
             Rect(0, 0, w / 2, h / 2, kOpaque, root().AddChild(std::move(holder)));
         },
         true},
        {"a pixel short at the bottom", [&] { Rect(0, 0, w, h - 1.0f / 1.125f, kOpaque); }, false},
        {"a pixel short on the left", [&] { Rect(1.0f / 1.125f, 0, w, h, kOpaque); }, false},
        {"translucent fill", [] { FullScreen({0.04f, 0.15f, 0.27f, 0.8f}); }, false},
        {"faded object", [] { FullScreen()->SetAlpha(0.99f); }, false},
        {"hidden object", [] { FullScreen()->SetVisible(false); }, false},
        {"rounded corners",
         [&] {
             auto graph = std::make_unique<ui::GGraph>();
             graph->DrawRoundRect(w, h, kOpaque, 40);
             root().AddChild(std::move(graph));
         },
         false},
        {"turned, though large enough", [&] { Rect(-2000, -2000, 4000 + w, 4000 + h, kOpaque)->SetRotation(30); },
         false},
        {"clipped by a parent half the window wide",
         [&] {
             auto clip = std::make_unique<ui::GComponent>();
             // The rectangle inside is as large as the window, but the clip leaves only its left
             // 320 units showing.
             clip->SetSize(w / 2, h);
             clip->clipChildren = true;
             Rect(0, 0, w, h, kOpaque, root().AddChild(std::move(clip)));
         },
         false},
        {"nothing but a panel", [] { Rect(100, 400, 440, 300, kOpaque); }, false},
        {"a window above a strip along the bottom, the strip drawn later",
         [&] {
             // Neither rectangle covers alone: this one ends at about 1077.8 and the strip goes on
             // from there to 1137.8. Together they leave no gap.
             Rect(0, 0, w, h - 60, kOpaque);
             Rect(0, h - 60, w, 60, {1, 1, 1, 1});
         },
         true},
        {"a window above a translucent strip",
         [&] {
             Rect(0, 0, w, h - 60, kOpaque);
             Rect(0, h - 60, w, 60, {1, 1, 1, 0.9f});
         },
         false},
        {"a window and a strip a pixel apart",
         [&] {
             Rect(0, 0, w, h - 60, kOpaque);
             // One pixel is 1 / 1.125, about 0.89 units, so one row of the scene would show
             // between the two.
             Rect(0, h - 60 + 1.0f / 1.125f, w, 60, kOpaque);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's graphs. The size is set again to the same values, which keeps
        // w and h, read before the loop, right for each case.
        ui::GRoot::Reset();
        root().SetScreenSize(kWidth, kHeight);
        c.build();
        const FramePlan& p = Plan();
        EXPECT_EQ(p.drawScene, !c.covered);
        EXPECT_EQ(p.sceneBuilt, !c.covered);
        // Zero is right both ways: without a cover no item may be skipped, and in the covered
        // cases here the cover begins at the first item.
        EXPECT_EQ(p.firstUiItem, 0u);
    }
}

TEST_F(FramePlanTest, TheTopmostCoverHidesWhatLiesUnderItAndTranslucentItemsOverItShow) {
    Rect(10, 10, 100, 100, kOpaque);          // a race window's button: item 0
    FullScreen();                             // a full-screen window's backdrop: item 1
    Rect(20, 20, 100, 100, kOpaque);          // item 2
    FullScreen();                             // the ad card's backdrop: item 3
    Rect(60, 200, 520, 720, {1, 1, 1, 1});    // the card's ad: item 4
    FullScreen({0.0f, 0.0f, 0.0f, 0.5f});     // a dimming pane over everything: item 5
    const FramePlan& p = Plan();
    // Items under the cover stay in the list; only the index where drawing starts moves.
    ASSERT_EQ(p.ui.size(), 6u);
    EXPECT_FALSE(p.drawScene);
    // Items 1 and 3 both cover, and the topmost one counts, so 0 to 2 are skipped. Item 4 is too
    // small and item 5 translucent, so neither moves the start past 3.
    EXPECT_EQ(p.firstUiItem, 3u);
}

TEST_F(FramePlanTest, TheSceneIsGatheredAgainOnlyOnceTheCoverGoes) {
    // This first plan, with no UI, fills the scene list with one box, so that a later count can
    // tell an old list from a new one.
    Plan();
    ASSERT_TRUE(plan.drawScene);
    ASSERT_EQ(plan.scene.opaque.size(), 1u);

    ui::GGraph* card = FullScreen();
    AddBox({1, 0, 5});  // the scene changes under the card: not gathered while covered
    Plan();
    EXPECT_FALSE(plan.drawScene);
    EXPECT_FALSE(plan.sceneBuilt);
    // The one entry is left over from the first plan; gathering now would have found two boxes.
    EXPECT_EQ(plan.scene.opaque.size(), 1u) << "the scene was gathered under the cover";

    root().RemoveChild(card, true);
    Plan();
    EXPECT_TRUE(plan.drawScene);
    EXPECT_EQ(plan.firstUiItem, 0u);
    EXPECT_EQ(plan.scene.opaque.size(), 2u);
}

TEST_F(FramePlanTest, AHostedObjectOverTheCoverHasTheSceneGatheredForItsLightButNotDrawn) {
    const auto holder = [] {
        auto graph = std::make_unique<ui::GGraph>();
        graph->SetSize(100, 100);
        graph->SetNativeObject(std::make_unique<ui::GoWrapper>(GameObject::Create("Effect")));
        return root().AddChild(std::move(graph));
    };
    // Added before the full-screen rectangle, so it is drawn earlier and lies beneath it.
    ui::GGraph* under = holder();
    FullScreen();
    Plan();
    EXPECT_FALSE(plan.drawScene);
    EXPECT_FALSE(plan.sceneBuilt) << "a hosted object under the cover does not show";

    root().RemoveChild(under, true);
    // A new holder is added after the cover and so comes above it.
    holder();
    Plan();
    EXPECT_FALSE(plan.drawScene);
    // Here the two flags part: the scene is gathered though the 3D pass does not run.
    EXPECT_TRUE(plan.sceneBuilt);
    // The entry is the fixture's box; Effect is given no renderer and adds nothing to the list.
    EXPECT_EQ(plan.scene.opaque.size(), 1u);
}

}  // namespace
}  // namespace engine
