/*
 * Implements what UI elements share: placement, event dispatch, hit tests, drawing and disposal.
 * SetXY and SetSize store the values and then fire listeners; LocalToParent turns the geometry
 * into the transform that drawing and the coordinate conversions use. DispatchEvent and Dispose
 * work together: handlers may dispose objects on the path, and the life_ token, which expires at
 * disposal, tells the loop and each UIRef when to let go.
 */
#include "engine/ui/GObject.h"

#include <cmath>

#include "engine/ui/DrawContext.h"
#include "engine/ui/GButton.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GImage.h"
#include "engine/ui/GLabel.h"
#include "engine/ui/GList.h"
#include "engine/ui/GLoader.h"
#include "engine/ui/GProgressBar.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Gears.h"
#include "engine/ui/Relations.h"

namespace engine::ui {

GObject::GObject() = default;
GObject::~GObject() {
    disposed_ = true;
    // Reset before this class's members are destroyed, so a UIRef already reads null while gears
    // and relations go.
    life_.reset();
}

void GObject::SetXY(float x, float y) {
    if (x == x_ && y == y_) return;
    float dx = x - x_, dy = y - y_;
    x_ = x;
    y_ = y;
    NotifyPositionChanged(dx, dy);
}

void GObject::NotifyPositionChanged(float, float) {
    if (onPositionChanged.isEmpty()) return;
    EventContext ctx;
    ctx.type = EventType::PositionChanged;
    DispatchEvent(EventType::PositionChanged, ctx);
}

void GObject::SetSize(float w, float h) {
    // Negative sizes become 0 before the comparison, so setting -5 on a width of 0 is no change.
    w = std::max(0.f, w);
    h = std::max(0.f, h);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    // Runs before the listeners, so they find a list refreshed or a loader's content laid out.
    HandleSizeChanged();
    if (onSizeChanged.isEmpty()) return;
    EventContext ctx;
    ctx.type = EventType::SizeChanged;
    DispatchEvent(EventType::SizeChanged, ctx);
}

void GObject::SetPivot(float px, float py, bool asAnchor) {
    pivot_ = {px, py};
    pivotAsAnchor_ = asAnchor;
}

void GObject::SetScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

void GObject::SetRotation(float degrees) { rotation_ = degrees; }
void GObject::SetAlpha(float a) { alpha_ = std::clamp(a, 0.f, 1.f); }
void GObject::SetVisible(bool v) { visible_ = v; }
void GObject::SetGearVisible(bool v) { gearVisible_ = v; }

void GObject::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (parent_) parent_->ChildSortingChanged(this);
}

void GObject::Center() {
    const GObject* area = parent_ ? static_cast<const GObject*>(parent_) : &GRoot::inst();
    // Fractions are cut toward zero: width 50 in 101 gives 25.5, so x is 25.
    SetXY(std::trunc((area->width() - width_) * 0.5f), std::trunc((area->height() - height_) * 0.5f));
}

bool GObject::onStage() const {
    const GObject* top = this;
    while (top->parent_) top = top->parent_;
    // Hidden objects count too; only the parent chain matters.
    return top == &GRoot::inst();
}

GComponent* GObject::asCom() { return dynamic_cast<GComponent*>(this); }
GButton* GObject::asButton() { return dynamic_cast<GButton*>(this); }
GLabel* GObject::asLabel() { return dynamic_cast<GLabel*>(this); }
GTextField* GObject::asTextField() { return dynamic_cast<GTextField*>(this); }
GImage* GObject::asImage() { return dynamic_cast<GImage*>(this); }
GGraph* GObject::asGraph() { return dynamic_cast<GGraph*>(this); }
GLoader* GObject::asLoader() { return dynamic_cast<GLoader*>(this); }
GList* GObject::asList() { return dynamic_cast<GList*>(this); }
GProgressBar* GObject::asProgress() { return dynamic_cast<GProgressBar*>(this); }

EventListener* GObject::ListenerFor(EventType type) {
    switch (type) {
        case EventType::Click: return &onClick;
        case EventType::TouchBegin: return &onTouchBegin;
        case EventType::TouchEnd: return &onTouchEnd;
        case EventType::RollOver: return &onRollOver;
        case EventType::RollOut: return &onRollOut;
        case EventType::SizeChanged: return &onSizeChanged;
        case EventType::PositionChanged: return &onPositionChanged;
        default: return nullptr;
    }
}

void GObject::DispatchEvent(EventType type, EventContext& context) {
    // Holds back the freeing of objects that handlers dispose until the loop is done with them.
    DispatchScope scope;
    context.type = type;
    // Kept when already set, and unchanged while climbing, so GList can find the clicked item from
    // it.
    if (!context.initiator) context.initiator = this;
    const bool bubbles = type == EventType::Click || type == EventType::TouchBegin || type == EventType::TouchEnd;
    context.bubbles = bubbles;
    GObject* current = this;
    while (current) {
        // Take the parent's handle before the handlers run: they may dispose `current`.
        UIRef<GObject> up(current->parent_);
        // A copy outside the object: if a handler ends its life, the loop can test this without
        // touching `current`.
        std::weak_ptr<void> alive = current->life_;
        context.sender = current;
        current->HandleEvent(type, context);
        if (alive.expired()) break;
        if (EventListener* listeners = current->ListenerFor(type); listeners && !listeners->isEmpty()) {
            context.sender = current;
            listeners->Call(context, alive);
        }
        if (!bubbles || context.stopped) break;
        // An object disposed by its handler has left the tree: the event stops with it.
        if (alive.expired() || current->disposed_) break;
        current = up.get();
    }
}

Affine GObject::LocalToParent() const {
    const float pw = pivot_.x * width_, ph = pivot_.y * height_;
    const float rad = rotation_ * 3.14159265358979f / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine rs{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, 0, 0};
    Affine origin = pivotAsAnchor_ ? Affine::Translate(x_, y_) : Affine::Translate(x_ + pw, y_ + ph);
    // Reads right to left: pivot to the origin, scale, rotate, then move out. For size 100 by 50,
    // pivot 0.5, 0.5 and position 10, 20, an unscaled, unrotated object has its corner at -40, -5
    // when anchored and at 10, 20 otherwise.
    return origin * rs * Affine::Translate(-pw, -ph);
}

Affine GObject::LocalToGlobalTransform() const {
    Affine m = LocalToParent();
    // ChildTransform goes between child and parent, so it moves the parent's children but not the
    // parent itself.
    for (const GComponent* p = parent_; p; p = p->parent()) m = p->LocalToParent() * p->ChildTransform() * m;
    return m;
}

Relations& GObject::relations() {
    // Created on first use; RemoveRelation tests the pointer instead, so removing does not build
    // an empty set.
    if (!relations_) relations_ = std::make_unique<Relations>(*this);
    return *relations_;
}

void GObject::AddRelation(GObject* target, RelationType type) { relations().Add(target, type); }
void GObject::RemoveRelation(GObject* target, RelationType type) {
    if (relations_) relations_->Remove(target, type);
}

void GObject::SetGear(std::unique_ptr<GearBase> gear) {
    if (!gear) return;
    int index = static_cast<int>(gear->kind());
    // One gear per kind: a second of the same kind replaces and frees the first.
    gears_[index] = std::move(gear);
}

void GObject::HandleControllerChanged(Controller* controller) {
    for (auto& gear : gears_)
        if (gear && gear->controller() == controller) gear->Apply();
}

std::unique_ptr<GObject> GObject::RemoveFromParent() {
    return parent_ ? parent_->RemoveChild(this, false) : nullptr;
}

void GObject::Dispose() {
    if (disposed_) return;
    // Set before the removal, so a nested Dispose call returns at once.
    disposed_ = true;
    life_.reset();  // handles test false from now on
    if (parent_) {
        std::unique_ptr<GObject> self = parent_->RemoveChild(this, false);
        // The object may be gone when this returns, so nothing that uses its members may follow.
        DispatchScope::Release(std::move(self));  // frees now, or after the running dispatch
    }
}

GObject* GObject::HitTest(Vec2 local) {
    // Alpha is not tested, so a fully transparent object still takes touches, though CollectDraw
    // skips it.
    if (!internalVisible() || !touchable_) return nullptr;
    return Rect{0, 0, width_, height_}.Contains(local) ? this : nullptr;
}

void GObject::CollectDraw(DrawContext& context, const Affine& parentTransform) const {
    if (!internalVisible() || alpha_ <= 0) return;
    const Affine m = parentTransform * LocalToParent();
    const float savedAlpha = context.alpha;
    const bool savedGrayed = context.grayed;
    const Rect savedClip = context.clip;
    // Factors multiply down the tree: 0.5 within 0.5 draws at 0.25. The saved values are put back
    // below so that siblings are not affected.
    context.alpha *= alpha_;
    context.grayed = context.grayed || grayed_;
    DrawSelf(context, m);
    DrawChildren(context, m);
    context.alpha = savedAlpha;
    context.grayed = savedGrayed;
    context.clip = savedClip;
}

}  // namespace engine::ui
