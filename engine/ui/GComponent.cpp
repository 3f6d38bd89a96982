/*
 * Owns the children and keeps them in one list whose order serves both drawing and touch: drawing
 * runs from first to last, hit testing from last to first, so the topmost child gets the touch.
 * Insertions and moves go through SortedInsertIndex, which keeps that list sorted by sortingOrder.
 * A controller's page change is handed to the direct children through ApplyController. Removed
 * children are either returned to the caller or disposed and passed to DispatchScope, which delays
 * freeing them while handlers run.
 */
#include "engine/ui/GComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/Transition.h"

namespace engine::ui {

// Constructor and destructor live here because the header only forward-declares Controller and
// Transition, and destroying the unique_ptr lists needs the complete types.
GComponent::GComponent() = default;

GComponent::~GComponent() {
    // Transitions first: they point at children.
    transitions_.clear();
    // Members are destroyed in reverse order of declaration, so without this line the controllers
    // would go before the children.
    children_.clear();
}

// The first loop puts lo just past the last child of lower order, the second puts hi at the first
// child of higher order. With orders 0, 0, 5, 5, 9 and a new child of order 5, lo is 2 and hi is
// 4, so a wanted index of 0 becomes 2.
int GComponent::SortedInsertIndex(int sortingOrder, int wanted) const {
    // Children keep ascending sortingOrder; within equal orders, the wanted index.
    int lo = 0, hi = static_cast<int>(children_.size());
    for (int i = 0; i < hi; ++i)
        if (children_[i]->sortingOrder() < sortingOrder) lo = i + 1;
    for (int i = hi - 1; i >= 0; --i)
        if (children_[i]->sortingOrder() > sortingOrder) hi = i;
    return std::clamp(wanted, lo, hi);
}

GObject* GComponent::AddChild(std::unique_ptr<GObject> child) {
    return AddChildAt(std::move(child), numChildren());
}

// The index is a wish: it is clamped to the list, then to the span of children with the same
// sortingOrder. A null child is ignored.
GObject* GComponent::AddChildAt(std::unique_ptr<GObject> child, int index) {
    if (!child) return nullptr;
    Log::Assert(child->parent() == nullptr, "GComponent::AddChild: the object already has a parent");
    GObject* raw = child.get();
    raw->set_parent(this);
    int at = SortedInsertIndex(raw->sortingOrder(), std::clamp(index, 0, numChildren()));
    children_.insert(children_.begin() + at, std::move(child));
    return raw;
}

std::unique_ptr<GObject> GComponent::RemoveChild(GObject* child, bool dispose) {
    return RemoveChildAt(GetChildIndex(child), dispose);
}

std::unique_ptr<GObject> GComponent::RemoveChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    std::unique_ptr<GObject> out = std::move(children_[index]);
    children_.erase(children_.begin() + index);
    // The child is detached from the list and its parent before Dispose runs, so a handler called
    // from there no longer finds it here.
    out->set_parent(nullptr);
    if (dispose) {
        out->Dispose();
        DispatchScope::Release(std::move(out));
        return nullptr;
    }
    return out;
}

void GComponent::RemoveChildren(bool dispose) {
    // Taking the last child each time avoids shifting the rest. With dispose set, RemoveChildAt
    // returns null and Release ignores it; otherwise Release takes the child undisposed.
    while (!children_.empty()) {
        auto child = RemoveChildAt(numChildren() - 1, dispose);
        DispatchScope::Release(std::move(child));
    }
}

GObject* GComponent::GetChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name == name) return c.get();
    return nullptr;
}

GObject* GComponent::GetChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index].get();
}

GObject* GComponent::GetChildById(std::string_view id) const {
    for (auto& c : children_)
        if (c->id == id) return c.get();
    return nullptr;
}

// For "frame.btnClose" the first pass finds "frame" and cuts the path to "btnClose"; the second
// sees no dot and returns that child, or null. A name that itself contains a dot cannot be reached
// this way.
GObject* GComponent::GetChildByPath(std::string_view path) const {
    const GComponent* at = this;
    GObject* found = nullptr;
    while (at) {
        std::size_t dot = path.find('.');
        found = at->GetChild(path.substr(0, dot));
        if (!found || dot == std::string_view::npos) return found;
        path.remove_prefix(dot + 1);
        at = found->asCom();
    }
    return nullptr;
}

int GComponent::GetChildIndex(const GObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

// The index counts positions after the child has been taken out: moving A to 2 in A, B, C of equal
// order gives B, C, A.
void GComponent::SetChildIndex(GObject* child, int index) {
    int from = GetChildIndex(child);
    if (from < 0) return;
    std::unique_ptr<GObject> held = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    int at = SortedInsertIndex(held->sortingOrder(), std::clamp(index, 0, numChildren()));
    children_.insert(children_.begin() + at, std::move(held));
}

// Asks for the child's present position, so it moves only as far as its new sortingOrder forces it
// to.
void GComponent::ChildSortingChanged(GObject* child) { SetChildIndex(child, GetChildIndex(child)); }

Controller* GComponent::AddController(std::unique_ptr<Controller> controller) {
    controller->set_owner(this);
    controllers_.push_back(std::move(controller));
    return controllers_.back().get();
}

Controller* GComponent::GetController(std::string_view name) const {
    for (auto& c : controllers_)
        if (c->name == name) return c.get();
    return nullptr;
}

Controller* GComponent::GetControllerAt(int index) const {
    if (index < 0 || index >= numControllers()) return nullptr;
    return controllers_[index].get();
}

Transition* GComponent::AddTransition(std::unique_ptr<Transition> transition) {
    transitions_.push_back(std::move(transition));
    return transitions_.back().get();
}

Transition* GComponent::GetTransition(std::string_view name) const {
    for (auto& t : transitions_)
        if (t->name == name) return t.get();
    return nullptr;
}

Transition* GComponent::GetTransitionAt(int index) const {
    if (index < 0 || index >= numTransitions()) return nullptr;
    return transitions_[index].get();
}

// Walks the live list, so children must not be added or removed here while it runs.
void GComponent::ApplyController(Controller* controller) {
    for (auto& c : children_) c->HandleControllerChanged(controller);
}

GObject* GComponent::HitTest(Vec2 local) {
    if (!internalVisible() || !touchable()) return nullptr;
    const bool inside = Rect{0, 0, width(), height()}.Contains(local);
    // Without clipping, children that stick out of the box can still be hit; the component itself
    // is hit only inside it.
    if (clipChildren && !inside) return nullptr;
    const Affine toChildren = ChildTransform().Inverse();
    const Vec2 inner = toChildren.Apply(local);
    for (int i = numChildren() - 1; i >= 0; --i) {
        GObject* child = children_[i].get();
        Vec2 p = child->LocalToParent().Inverse().Apply(inner);
        if (GObject* hit = child->HitTest(p)) return hit;
    }
    return (opaque && inside) ? this : nullptr;
}

void GComponent::Dispose() {
    if (isDisposed()) return;
    // Stopped before the base class disposes the object, while the children that transitions point
    // at still exist.
    for (auto& t : transitions_) t->Stop(false, false);
    GObject::Dispose();
}

// A rotated box clips to its enclosing upright rectangle: 100 by 50 turned a quarter becomes 50 by
// 100. The clip is intersected with the inherited one, so nesting can only shrink it, and it stays
// in the passed context afterwards. Scrolling moves the children but not the clip, which uses the
// unscrolled transform.
void GComponent::DrawChildren(DrawContext& context, const Affine& transform) const {
    if (clipChildren) {
        // Clip to the box's bounding rectangle in root coordinates.
        Vec2 corners[4] = {transform.Apply({0, 0}), transform.Apply({width(), 0}),
                           transform.Apply({0, height()}), transform.Apply({width(), height()})};
        float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
        for (auto& c : corners) {
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
        context.clip = context.clip.Intersect({x0, y0, x1 - x0, y1 - y0});
    }
    const Affine inner = transform * ChildTransform();
    for (auto& c : children_) c->CollectDraw(context, inner);
}

}  // namespace engine::ui
