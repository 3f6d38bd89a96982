#pragma once
// GComponent: a UI element with children, controllers and transitions. Components built
// from a package item get their children, controllers and transitions from the item;
// classes registered as item extensions (UIObjectFactory) derive from this (or from
// GButton, GLabel, GProgressBar) and bind their fields in ConstructFromResource().
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/GObject.h"

namespace engine::ui {

class Controller;
class Transition;

class GComponent : public GObject {
public:
    GComponent();
    ~GComponent() override;

    // --- children (owned) -------------------------------------------------------------
    GObject* AddChild(std::unique_ptr<GObject> child);
    GObject* AddChildAt(std::unique_ptr<GObject> child, int index);
    template <class T>
    T* AddChild(std::unique_ptr<T> child) { return static_cast<T*>(AddChild(std::unique_ptr<GObject>(std::move(child)))); }
    // Removes `child`; disposes it when `dispose`, else hands it back.
    std::unique_ptr<GObject> RemoveChild(GObject* child, bool dispose = false);
    std::unique_ptr<GObject> RemoveChildAt(int index, bool dispose = false);
    void RemoveChildren(bool dispose = true);
    GObject* GetChild(std::string_view name) const;  // first child of that name, or null
    GObject* GetChildAt(int index) const;
    GObject* GetChildById(std::string_view id) const;
    // Follows a dotted path of child names ("frame.btnClose").
    GObject* GetChildByPath(std::string_view path) const;
    int GetChildIndex(const GObject* child) const;  // -1 when not a child
    void SetChildIndex(GObject* child, int index);
    int numChildren() const { return static_cast<int>(children_.size()); }

    // --- controllers and transitions ------------------------------------------------------
    Controller* AddController(std::unique_ptr<Controller> controller);
    Controller* GetController(std::string_view name) const;
    Controller* GetControllerAt(int index) const;
    int numControllers() const { return static_cast<int>(controllers_.size()); }
    Transition* AddTransition(std::unique_ptr<Transition> transition);
    Transition* GetTransition(std::string_view name) const;
    Transition* GetTransitionAt(int index) const;
    int numTransitions() const { return static_cast<int>(transitions_.size()); }
    // Called by a controller of this component when its page changes.
    void ApplyController(Controller* controller);

    // Opaque: a touch on the component's own area (not only on a child) hits it.
    bool opaque = true;
    // Children drawn and touched only inside the component's box.
    bool clipChildren = false;

    // Called once when the component has been built from its package item (children,
    // controllers and transitions exist, translation applied). Typed classes bind here.
    virtual void ConstructFromResource() {}

    // Offset applied to children (scrolling lists), UI pixels.
    Affine ChildTransform() const { return Affine::Translate(-scroll_.x, -scroll_.y); }

    GObject* HitTest(Vec2 local) override;
    void Dispose() override;

protected:
    void DrawChildren(DrawContext& context, const Affine& transform) const override;
    Vec2 scroll_{0, 0};

private:
    friend class GObject;
    void ChildSortingChanged(GObject* child);
    int SortedInsertIndex(int sortingOrder, int wanted) const;

    std::vector<std::unique_ptr<GObject>> children_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
};

}  // namespace engine::ui
