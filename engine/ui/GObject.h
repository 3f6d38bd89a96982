#pragma once
// GObject: the base of every UI element (graph, image, text, loader, component...).
// Holds the properties all elements share (position, size, pivot, scale, rotation,
// alpha, visible, touchable, grayed, sorting), its events, relations and gears.
//
// Ownership: an object is owned by its parent component (a std::unique_ptr in the
// parent's child list). Code holds raw pointers for as long as the parent lives, or a
// UIRef<T>, which tests false once the object is disposed. Dispose() removes the object
// from its parent and frees it (after the running event dispatch, if any).
#include <any>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Events.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class GComponent;
class GButton;
class GLabel;
class GTextField;
class GImage;
class GGraph;
class GLoader;
class GList;
class GProgressBar;
class GearBase;
class Controller;
class Relations;
struct DrawContext;
struct PackageItem;
enum class RelationType;

enum class GearKind { Display, XY, Size, Color, Text, Look, Count };

class GObject {
public:
    GObject();
    virtual ~GObject();
    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;

    std::string name;  // element name, what GetChild finds
    std::string id;    // element id within its component (translation keys use it)
    const PackageItem* packageItem = nullptr;  // the item it was built from, if any
    std::any data;     // free for the game

    GComponent* parent() const { return parent_; }

    // --- geometry (UI pixels; rotation in degrees, clockwise) -------------------------
    float x() const { return x_; }
    float y() const { return y_; }
    Vec2 position() const { return {x_, y_}; }
    void SetX(float v) { SetXY(v, y_); }
    void SetY(float v) { SetXY(x_, v); }
    void SetXY(float x, float y);
    void SetPosition(Vec2 p) { SetXY(p.x, p.y); }
    float width() const { return width_; }
    float height() const { return height_; }
    Vec2 size() const { return {width_, height_}; }
    void SetWidth(float w) { SetSize(w, height_); }
    void SetHeight(float h) { SetSize(width_, h); }
    virtual void SetSize(float w, float h);
    // Pivot in fractions of the size (0.5, 0.5 = centre). As an anchor, x/y place the
    // pivot point; otherwise x/y place the top-left corner and the pivot is only the
    // centre of scale and rotation.
    Vec2 pivot() const { return pivot_; }
    bool pivotAsAnchor() const { return pivotAsAnchor_; }
    void SetPivot(float px, float py, bool asAnchor = false);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void SetScale(float sx, float sy);
    float rotation() const { return rotation_; }
    void SetRotation(float degrees);
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool visible() const { return visible_; }
    void SetVisible(bool v);
    bool touchable() const { return touchable_; }
    void SetTouchable(bool v) { touchable_ = v; }
    bool grayed() const { return grayed_; }
    virtual void SetGrayed(bool v) { grayed_ = v; }
    // Higher draws later (on top) among siblings; equal keeps insertion order.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    void Center();  // centre in the parent (or the root when parentless), whole pixels

    // Shown: visible and not hidden by a display gear.
    bool internalVisible() const { return visible_ && gearVisible_; }
    bool onStage() const;

    // --- values the gears and transitions drive; elements without them ignore them ---
    virtual std::string text() const { return {}; }
    virtual void SetText(std::string_view) {}
    virtual std::string icon() const { return {}; }
    virtual void SetIcon(std::string_view) {}
    virtual Color color() const { return {}; }
    virtual void SetColor(Color) {}

    // --- kind tests (null when not of that kind) -------------------------------------
    GComponent* asCom();
    GButton* asButton();
    GLabel* asLabel();
    GTextField* asTextField();
    GImage* asImage();
    GGraph* asGraph();
    GLoader* asLoader();
    GList* asList();
    GProgressBar* asProgress();

    // --- events ------------------------------------------------------------------------
    EventListener onClick;        // bubbles
    EventListener onTouchBegin;   // bubbles
    EventListener onTouchEnd;     // bubbles
    EventListener onRollOver;     // pointer entered (not bubbling)
    EventListener onRollOut;      // pointer left (not bubbling)
    EventListener onSizeChanged;
    EventListener onPositionChanged;
    // Calls this object's listeners of `type`, then (for bubbling events) each parent's,
    // until a handler stops propagation or an object on the way is disposed.
    void DispatchEvent(EventType type, EventContext& context);
    EventListener* ListenerFor(EventType type);

    // --- coordinates: "global" is the UI root's coordinate space ------------------------
    Affine LocalToParent() const;
    Affine LocalToGlobalTransform() const;
    Vec2 LocalToGlobal(Vec2 p) const { return LocalToGlobalTransform().Apply(p); }
    Vec2 GlobalToLocal(Vec2 p) const { return LocalToGlobalTransform().Inverse().Apply(p); }

    // --- relations and gears ---------------------------------------------------------------
    Relations& relations();
    // Keeps this object's edge, centre or size following `target` (its parent or a sibling).
    void AddRelation(GObject* target, RelationType type);
    void RemoveRelation(GObject* target, RelationType type);
    GearBase* GetGear(GearKind kind) const { return gears_[static_cast<int>(kind)].get(); }
    void SetGear(std::unique_ptr<GearBase> gear);
    // A controller of the parent changed page: apply the gears bound to it.
    void HandleControllerChanged(Controller* controller);
    void SetGearVisible(bool v);  // the display gear's verdict

    // --- lifetime ------------------------------------------------------------------------
    // Removes from the parent and frees (deferred while an event dispatch runs). A
    // parentless object (held in a unique_ptr) is only marked disposed.
    virtual void Dispose();
    bool isDisposed() const { return disposed_; }
    // Detaches from the parent and hands over ownership (null when parentless).
    std::unique_ptr<GObject> RemoveFromParent();
    // Expires when the object is disposed; UIRef and safe dispatch test it.
    std::weak_ptr<void> lifeToken() const { return life_; }

    // --- input and drawing (used by GRoot) ------------------------------------------------
    // The deepest touchable object under `local` (this object's coordinates), or null.
    virtual GObject* HitTest(Vec2 local);
    void CollectDraw(DrawContext& context, const Affine& parentTransform) const;

protected:
    // Built-in behaviour of an element for an event passing through it (a button's press
    // and click, a list's item selection); runs before the object's listeners.
    virtual void HandleEvent(EventType, EventContext&) {}
    virtual void DrawSelf(DrawContext&, const Affine&) const {}
    virtual void DrawChildren(DrawContext&, const Affine&) const {}
    virtual void HandleSizeChanged() {}
    void set_parent(GComponent* p) { parent_ = p; }

private:
    friend class GComponent;
    void NotifyPositionChanged(float dx, float dy);

    GComponent* parent_ = nullptr;
    float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    Vec2 pivot_{0, 0};
    bool pivotAsAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, gearVisible_ = true, touchable_ = true, grayed_ = false;
    int sortingOrder_ = 0;
    bool disposed_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::unique_ptr<Relations> relations_;
    std::array<std::unique_ptr<GearBase>, static_cast<int>(GearKind::Count)> gears_;
};

// A weak handle to a UI object: get() is null once the object is disposed.
template <class T>
class UIRef {
public:
    UIRef() = default;
    UIRef(T* object) : ptr_(object), life_(object ? object->lifeToken() : std::weak_ptr<void>{}) {}
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine::ui
