/*
 * Runs a window's life between the root and its subclass hooks. Show asks the root to stage it;
 * ShownByRoot then loads the sources on the first show and later goes straight to the show
 * animation. inited_ and loading_ make loading and OnInit happen once.
 */
#include "engine/ui/Window.h"

#include "engine/ui/GRoot.h"
#include "engine/ui/Relations.h"
#include "engine/ui/UIConfig.h"

namespace engine::ui {

Window::Window() : bringToFontOnClick(UIConfig::bringWindowToFrontOnClick) {
    name = "Window";
    opaque = false;
}

Window::~Window() = default;

void Window::SetContentPane(std::unique_ptr<GComponent> pane) {
    if (contentPane_) RemoveChild(contentPane_, true);
    contentPane_ = nullptr;
    if (!pane) return;
    contentPane_ = static_cast<GComponent*>(AddChild(std::unique_ptr<GObject>(std::move(pane))));
    SetSize(contentPane_->width(), contentPane_->height());
    // Added after the window took the pane's size; from here on the pane follows the window.
    contentPane_->AddRelation(this, RelationType::Size);
}

void Window::AddUISource(std::shared_ptr<IUISource> source) {
    if (source) sources_.push_back(std::move(source));
}

void Window::Show() { GRoot::inst().ShowWindow(this); }

void Window::Hide() {
    if (isShowing()) DoHideAnimation();
}

void Window::HideImmediately() { GRoot::inst().HideWindowImmediately(this); }
void Window::BringToFront() { GRoot::inst().BringToFront(this); }
bool Window::isShowing() const { return parent() != nullptr; }
bool Window::isTop() const { return GRoot::inst().GetTopWindow() == this; }

void Window::MakeFullScreen() {
    GRoot& root = GRoot::inst();
    SetSize(root.width(), root.height());
    AddRelation(&root, RelationType::Size);
}

void Window::Dispose() {
    if (isDisposed()) return;
    if (isShowing()) {
        GComponent::Dispose();
        return;
    }
    GRoot::inst().ReleaseHiddenWindow(this);  // frees it (after any running dispatch)
}

void Window::ShownByRoot() {
    if (inited_) {
        DoShowAnimation();
        return;
    }
    // Shown again while still loading: FinishInit will start the animation.
    if (loading_) return;
    loading_ = true;
    LoadSources(0);
}

void Window::LoadSources(std::size_t index) {
    while (index < sources_.size() && sources_[index]->loaded()) ++index;
    if (index >= sources_.size()) {
        FinishInit();
        return;
    }
    // Loading may finish after the window is gone, so the callback holds a UIRef and not a bare
    // this.
    UIRef<Window> self(this);
    sources_[index]->Load([self, index] {
        if (Window* w = self.get()) w->LoadSources(index + 1);
    });
}

void Window::FinishInit() {
    loading_ = false;
    inited_ = true;
    OnInit();
    // The window may have been hidden during loading; OnInit has still run, and the next show
    // animates directly.
    if (isShowing()) DoShowAnimation();
}

void Window::HiddenByRoot() { OnHide(); }

}  // namespace engine::ui
