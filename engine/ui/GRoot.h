#pragma once
// GRoot: the top of the UI. Designed at 640x1136 and scaled to the screen by one content
// scale factor; the root's own size is the screen in UI pixels, so full-screen frames
// follow it through relations. It stacks windows (the top window, a modal layer under the
// topmost modal window, a modal wait pane above everything), routes pointer events given
// in UI coordinates, advances transitions once per frame and collects the draw list.
// One instance, GRoot::inst(); Reset() starts a fresh one.
#include <memory>
#include <vector>

#include "engine/ui/GComponent.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui {

class Window;
class GGraph;

enum class PointerAction { Down, Up, Move };

class GRoot : public GComponent {
public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1136;

    static GRoot& inst();
    // Disposes the root with all windows and objects on it, stops every transition, and
    // makes a fresh root at design size (tests; a restart of the UI).
    static void Reset();

    GRoot();
    ~GRoot() override;

    // The screen in pixels: the scale factor fits the design size inside it, and the
    // root takes the screen's size in UI pixels.
    void SetScreenSize(float pixelWidth, float pixelHeight);
    float contentScaleFactor() const { return scale_; }
    Vec2 ScreenToUI(Vec2 pixels) const { return pixels / scale_; }
    Vec2 UIToScreen(Vec2 ui) const { return ui * scale_; }

    // Once per frame: advances transitions by `dt` seconds, then each shown window's OnUpdate.
    void Update(float dt);

    // A pointer event at `position` in UI root coordinates.
    void OnPointer(PointerAction action, Vec2 position);
    GObject* HitTestAt(Vec2 position) { return HitTest(position); }
    GObject* touchTarget() const { return down_.get(); }

    // --- windows ---------------------------------------------------------------------------
    // The root takes ownership and shows it.
    Window* ShowWindow(std::unique_ptr<Window> window);
    // Shows a window the root owns (hidden or already shown: then brought to front).
    void ShowWindow(Window* window);
    void HideWindow(Window* window);  // through its hide animation
    void HideWindowImmediately(Window* window);
    void BringToFront(Window* window);
    Window* GetTopWindow() const;
    bool hasModalWindow() const;
    GGraph* modalLayer() const { return modalLayer_.get(); }

    // A full-screen pane above everything that takes every touch (loading).
    void ShowModalWait();
    void CloseModalWait();
    bool modalWaiting() const { return static_cast<bool>(modalWait_); }

    // The draw list of everything shown, in painter's order (clears `out` first).
    void CollectDrawItems(std::vector<UIDrawItem>& out) const;

private:
    friend class Window;
    void ReleaseHiddenWindow(Window* window);
    void AdjustModalLayer();
    void KeepOnTop();

    float scale_ = 1;
    std::vector<std::unique_ptr<Window>> hidden_;
    UIRef<GGraph> modalLayer_;
    UIRef<GObject> modalWait_;
    UIRef<GObject> down_;
    std::vector<UIRef<GObject>> hover_;
    std::vector<Window*> updating_;  // reused each frame
};

}  // namespace engine::ui
