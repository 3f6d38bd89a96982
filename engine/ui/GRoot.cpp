/*
 * Keeps the single root of the UI and runs its frame, its input and its window stack. Shown
 * windows are children of the root, while hidden ones sit in hidden_, so showing and hiding moves
 * ownership between the two. Whatever changes the window order ends in AdjustModalLayer, which
 * puts the dimming layer back in place. Pointer events go through a hit test, and the pressed and
 * hovered objects are kept as weak references between events. Entry points that run handlers or
 * window callbacks open a DispatchScope, so objects disposed on the way stay in memory until it
 * ends.
 */
#include "engine/ui/GRoot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/Relations.h"
#include "engine/ui/Transition.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/Window.h"

namespace engine::ui {

namespace {
// Returns the holder itself, not the root, so that inst() can fill it on first use and Reset() can
// replace its content.
std::unique_ptr<GRoot>& Instance() {
    static std::unique_ptr<GRoot> root;
    return root;
}
}  // namespace

GRoot& GRoot::inst() {
    if (!Instance()) Instance() = std::make_unique<GRoot>();
    return *Instance();
}

// Transitions are cleared before the old root is destroyed, so none is left to act on its objects.
// References obtained earlier from inst() dangle after this call.
void GRoot::Reset() {
    UITicker::Clear();
    Instance().reset();
    Instance() = std::make_unique<GRoot>();
}

GRoot::GRoot() {
    name = "GRoot";
    opaque = false;
    SetSize(kDesignWidth, kDesignHeight);
}

// Children are removed here because the base class destructor runs only after hidden_ and the
// other members of this class are gone.
GRoot::~GRoot() {
    RemoveChildren(true);
    hidden_.clear();
}

// Sizes of zero or less are ignored, which keeps scale_ above zero for the division in ScreenToUI.
// Example: 1280x1704 gives min(2, 1.5) = 1.5, so the root becomes about 853x1136: the tighter axis
// keeps its design length and the other gets the surplus.
void GRoot::SetScreenSize(float pixelWidth, float pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    scale_ = std::min(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
    SetSize(pixelWidth / scale_, pixelHeight / scale_);
}

void GRoot::Update(float dt) {
    DispatchScope scope;  // objects disposed by hooks and updates are freed at the end
    UITicker::Advance(dt);
    // The windows are copied out first because OnUpdate may add, remove or reorder children, which
    // would upset a loop over child indices.
    updating_.clear();
    for (int i = 0; i < numChildren(); ++i)
        if (auto* w = dynamic_cast<Window*>(GetChildAt(i))) updating_.push_back(w);
    for (Window* w : updating_) {
        // An earlier window's update may have hidden or disposed this one.
        if (GetChildIndex(w) >= 0 && !w->isDisposed()) w->OnUpdate();
    }
}

// --- input ------------------------------------------------------------------------------

namespace {
bool IsAncestorOrSelf(const GObject* ancestor, const GObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}
}  // namespace

void GRoot::OnPointer(PointerAction action, Vec2 position) {
    DispatchScope scope;  // handlers may dispose anything; free it afterwards
    GObject* hit = HitTest(position);
    if (action == PointerAction::Down) {
        // Stored even when null, so a press on nothing makes the following Up do nothing.
        down_ = UIRef<GObject>(hit);
        if (!hit) return;
        for (GObject* o = hit; o; o = o->parent())
            if (auto* w = dynamic_cast<Window*>(o)) {
                // Only the innermost window around the hit is considered; the loop ends there
                // whether or not it is raised.
                if (w->bringToFontOnClick) BringToFront(w);
                break;
            }
        EventContext ctx;
        ctx.position = position;
        hit->DispatchEvent(EventType::TouchBegin, ctx);
        return;
    }
    if (action == PointerAction::Up) {
        GObject* start = down_.get();
        // Cleared before dispatch, so touchTarget() is already null inside the touch-end handlers.
        down_ = {};
        if (!start) return;
        UIRef<GObject> startRef(start);
        EventContext end;
        end.position = position;
        start->DispatchEvent(EventType::TouchEnd, end);
        start = startRef.get();
        hit = HitTest(position);  // the touch-end handlers may have changed the tree
        if (!start || !hit) return;
        // The click goes to the deepest object holding both where the touch began and ended.
        GObject* common = start;
        while (common && !IsAncestorOrSelf(common, hit)) common = common->parent();
        // Pressing a button's title and releasing on its icon clicks the button. If only the root
        // holds both ends, there is no click.
        if (!common || common == this) return;
        EventContext click;
        click.position = position;
        common->DispatchEvent(EventType::Click, click);
        return;
    }
    // Move: roll-out for objects the pointer left, roll-over for those it entered.
    std::vector<GObject*> chain;
    // Deepest object first, the root left out; over empty space the chain is empty and everything
    // hovered rolls out.
    for (GObject* o = hit; o && o != this; o = o->parent()) chain.push_back(o);
    for (auto& ref : hover_) {
        GObject* o = ref.get();
        if (o && std::find(chain.begin(), chain.end(), o) == chain.end()) {
            EventContext ctx;
            ctx.position = position;
            o->DispatchEvent(EventType::RollOut, ctx);
        }
    }
    std::vector<UIRef<GObject>> now;
    // Walks the chain backwards, so an outer object gets its roll-over before the objects inside
    // it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GObject* o = *it;
        bool was = std::any_of(hover_.begin(), hover_.end(), [o](const UIRef<GObject>& r) { return r.get() == o; });
        now.emplace_back(o);
        if (!was) {
            EventContext ctx;
            ctx.position = position;
            o->DispatchEvent(EventType::RollOver, ctx);
        }
    }
    hover_ = std::move(now);
}

// --- windows ----------------------------------------------------------------------------

Window* GRoot::ShowWindow(std::unique_ptr<Window> window) {
    if (!window) return nullptr;
    Window* raw = window.get();
    // Parked among the hidden windows first, because the raw-pointer overload looks there for
    // windows that are not on the root.
    hidden_.push_back(std::move(window));
    ShowWindow(raw);
    return raw;
}

void GRoot::ShowWindow(Window* window) {
    if (!window || window->isDisposed()) return;
    DispatchScope scope;
    if (window->parent() == this) {
        BringToFront(window);
        return;
    }
    auto it = std::find_if(hidden_.begin(), hidden_.end(), [window](auto& w) { return w.get() == window; });
    if (it == hidden_.end()) {
        Log::Assert(false, "GRoot::ShowWindow: the root does not own this window; pass its unique_ptr the first time");
        return;
    }
    std::unique_ptr<Window> held = std::move(*it);
    hidden_.erase(it);
    AddChild(std::unique_ptr<GObject>(std::move(held)));
    KeepOnTop();
    AdjustModalLayer();
    // Called last, when the window is already a child and the stacking is settled.
    window->ShownByRoot();
}

void GRoot::HideWindow(Window* window) {
    if (window) window->Hide();
}

void GRoot::HideWindowImmediately(Window* window) {
    if (!window || window->parent() != this) return;
    DispatchScope scope;
    // Passing false detaches without disposing and returns the ownership, which then goes to
    // hidden_ so the window can be shown again.
    std::unique_ptr<GObject> held = RemoveChild(window, false);
    hidden_.emplace_back(static_cast<Window*>(held.release()));
    AdjustModalLayer();
    window->HiddenByRoot();
}

void GRoot::ReleaseHiddenWindow(Window* window) {
    auto it = std::find_if(hidden_.begin(), hidden_.end(), [window](auto& w) { return w.get() == window; });
    if (it == hidden_.end()) return;
    std::unique_ptr<Window> held = std::move(*it);
    hidden_.erase(it);
    // The qualified call bypasses virtual dispatch, so no override in a derived class runs.
    held->GComponent::Dispose();  // parentless: marks it disposed
    DispatchScope::Release(std::unique_ptr<GObject>(std::move(held)));
}

void GRoot::BringToFront(Window* window) {
    if (!window || window->parent() != this) return;
    // With children A, B, wait, raising A gives B, wait, A; KeepOnTop then restores the pane: B,
    // A, wait.
    SetChildIndex(window, numChildren() - 1);
    KeepOnTop();
    AdjustModalLayer();
}

void GRoot::KeepOnTop() {
    if (GObject* wait = modalWait_.get()) SetChildIndex(wait, numChildren() - 1);
}

Window* GRoot::GetTopWindow() const {
    for (int i = numChildren() - 1; i >= 0; --i)
        if (auto* w = dynamic_cast<Window*>(GetChildAt(i))) return w;
    return nullptr;
}

bool GRoot::hasModalWindow() const {
    for (int i = 0; i < numChildren(); ++i)
        if (auto* w = dynamic_cast<Window*>(GetChildAt(i)); w && w->modal) return true;
    return false;
}

// Keeps at most one layer, present only while a modal window is shown; it is created on demand and
// removed with the last modal window.
void GRoot::AdjustModalLayer() {
    Window* topModal = nullptr;
    for (int i = numChildren() - 1; i >= 0 && !topModal; --i)
        if (auto* w = dynamic_cast<Window*>(GetChildAt(i)); w && w->modal) topModal = w;
    GGraph* layer = modalLayer_.get();
    if (!topModal) {
        if (layer) RemoveChild(layer, true);
        modalLayer_ = {};
        return;
    }
    if (!layer) {
        auto fresh = std::make_unique<GGraph>();
        fresh->name = "ModalLayer";
        fresh->DrawRect(width(), height(), 0, {}, UIConfig::modalLayerColor);
        fresh->AddRelation(this, RelationType::Size);
        layer = static_cast<GGraph*>(AddChild(std::unique_ptr<GObject>(std::move(fresh))));
        modalLayer_ = UIRef<GGraph>(layer);
    }
    // Just under the topmost modal window.
    int at = GetChildIndex(topModal);
    int from = GetChildIndex(layer);
    // Taking the layer out from below shifts the window down by one. For layer, A, M: from 0, at
    // 2, target 1 gives A, layer, M. For A, M, layer: from 2, at 1, target 1 pushes M up to 2.
    SetChildIndex(layer, from < at ? at - 1 : at);
}

void GRoot::ShowModalWait() {
    if (modalWait_) return;
    std::unique_ptr<GObject> pane;
    if (!UIConfig::globalModalWaiting.empty()) pane = UIPackage::CreateObjectFromURL(UIConfig::globalModalWaiting);
    // Reached when no pane url is configured or when creating it yields null; a fully transparent
    // rectangle stands in.
    if (!pane) {
        auto g = std::make_unique<GGraph>();
        g->DrawRect(width(), height(), 0, {}, {0, 0, 0, 0});
        pane = std::move(g);
    }
    pane->name = "ModalWaiting";
    pane->SetSize(width(), height());
    pane->AddRelation(this, RelationType::Size);
    modalWait_ = UIRef<GObject>(AddChild(std::move(pane)));
}

void GRoot::CloseModalWait() {
    if (GObject* wait = modalWait_.get()) RemoveChild(wait, true);
    // Also resets a reference whose pane was disposed elsewhere.
    modalWait_ = {};
}

void GRoot::CollectDrawItems(std::vector<UIDrawItem>& out) const {
    out.clear();
    DrawContext context{out};
    CollectDraw(context, Affine{});
}

}  // namespace engine::ui
