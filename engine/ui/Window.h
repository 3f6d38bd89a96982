#pragma once
// Window: a component shown in the UI root's window stack. It holds a content pane (a
// component from a package), can be modal (the root's modal layer sits under it and
// blocks what is below), and loads its UI sources before its first show. Subclasses
// hook OnInit (once, sources loaded), OnShown, OnHide, DoShowAnimation and
// DoHideAnimation (the defaults show and hide at once) and OnUpdate (each frame while
// shown). The root owns every window it has been given, shown or hidden; Dispose()
// frees it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/GComponent.h"

namespace engine::ui {

// Something a window needs loaded before its first show (a UI package).
class IUISource {
public:
    virtual ~IUISource() = default;
    virtual bool loaded() const = 0;
    // Loads, then calls `done` (at once or later).
    virtual void Load(std::function<void()> done) = 0;
};

class Window : public GComponent {
public:
    Window();
    ~Window() override;

    GComponent* contentPane() const { return contentPane_; }
    // Replaces the content pane (the window takes its size).
    void SetContentPane(std::unique_ptr<GComponent> pane);
    GObject* frame() const { return contentPane_ ? contentPane_->GetChild("frame") : nullptr; }

    bool modal = false;
    bool bringToFontOnClick;  // initialised from UIConfig::bringWindowToFrontOnClick

    void AddUISource(std::shared_ptr<IUISource> source);

    // Show adds the window to the root (which must own it: GRoot::ShowWindow(unique_ptr)
    // the first time); Hide runs DoHideAnimation; HideImmediately takes it off at once.
    void Show();
    void Hide();
    void HideImmediately();
    void BringToFront();
    bool isShowing() const;
    bool isTop() const;
    bool inited() const { return inited_; }
    // Takes the root's full size and keeps following it.
    void MakeFullScreen();

    void Dispose() override;

    // Each frame while shown (GRoot::Update).
    virtual void OnUpdate() {}

protected:
    virtual void OnInit() {}
    virtual void OnShown() {}
    virtual void OnHide() {}
    virtual void DoShowAnimation() { OnShown(); }
    virtual void DoHideAnimation() { HideImmediately(); }

private:
    friend class GRoot;
    void ShownByRoot();   // the root just put the window on stage
    void HiddenByRoot();  // the root just took it off
    void FinishInit();
    void LoadSources(std::size_t index);

    GComponent* contentPane_ = nullptr;
    std::vector<std::shared_ptr<IUISource>> sources_;
    bool inited_ = false, loading_ = false;
};

}  // namespace engine::ui
