/*
 * Turns template nodes into detached game object trees, and copies live trees, both in two passes.
 * The first pass recurses through the hierarchy, creating objects and components; the second
 * connects what points across the tree, because a reference may lead to an object that the first
 * pass has not reached yet. For templates the pending references wait inside a builder, while for
 * clones a map from originals to copies plus a list of component pairs carries the state between
 * the passes. Problems are gathered as messages, so one run reports as many as it can.
 */
#include "engine/core/TemplateBuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

// Holds raw pointers into the template and the new trees, so the template must outlive the
// builder. Component and owner stay valid while their unique_ptrs move, since the objects
// themselves do not.
struct PendingRef {
    Component* component;
    const FieldInfo* field;
    const TemplateRef* ref;
    GameObject* owner;
    const std::string* where;
};

class Builder {
public:
    // `readFields` false: the components keep their defaults (a check whose fields were read
    // while parsing, and only how the references bind is left to see).
    Builder(const ComponentRegistry& registry, std::vector<std::string>& errors, bool readFields = true)
        : registry_(registry), errors_(errors), readFields_(readFields) {}

    // Builds depth first, parent before children. A problem is recorded and the work goes on, so
    // the result may be incomplete and the caller has to look at the errors before using it.
    std::unique_ptr<GameObject> Node(const TemplateNode& n) {
        auto go = std::make_unique<GameObject>(n.name);
        go->SetTag(n.tag);
        go->SetLayer(n.layer);
        go->SetActive(n.active);  // detached: no callbacks yet
        Transform& t = go->transform();
        t.SetLocalPosition(n.position);
        t.SetLocalRotation(EulerToQuat(n.rotation));
        t.SetLocalScale(n.scale);
        // Cleared so that the initial pose does not count as a change.
        t.hasChanged = false;
        for (const TemplateComponent& c : n.components) {
            const ComponentType* type = registry_.Find(c.type);
            if (!type) {
                errors_.push_back(fmt::format("{}: unknown component type \"{}\"", c.where, c.type));
                continue;
            }
            std::unique_ptr<Component> component = type->Create();
            if (Behaviour* b = component->AsBehaviour()) b->SetEnabled(c.enabled);
            for (auto it = c.fields.begin(); readFields_ && it != c.fields.end(); ++it) {
                const FieldInfo* f = type->FindField(it.key());
                std::string problem;
                if (!f) {
                    errors_.push_back(fmt::format("{}: unknown field \"{}\"", c.where, it.key()));
                } else if (!f->read(*component, *it, problem)) {
                    errors_.push_back(fmt::format("{}: field \"{}\" {}", c.where, it.key(), problem));
                }
            }
            // Queued only, since the target may be a later sibling or lie under another root.
            for (const TemplateRef& ref : c.refs) {
                const FieldInfo* f = type->FindField(ref.field);
                if (f) refs_.push_back({component.get(), f, &ref, go.get(), &c.where});
            }
            go->AddComponent(std::move(component));
        }
        for (const TemplateNode& child : n.children) {
            TemplateBuilder::AttachChild(*go, Node(child));
        }
        return go;
    }

    // Call once all roots are built. A path that leads nowhere is passed to bind as a null entry,
    // and a field that is not a list gets the first target at most.
    void BindRefs(const std::vector<std::unique_ptr<GameObject>>& roots) {
        std::vector<GameObject*> objects;
        for (const PendingRef& p : refs_) {
            objects.clear();
            for (const std::vector<std::size_t>& target : p.ref->targets) objects.push_back(Follow(p, target, roots));
            if (!p.ref->list && objects.size() > 1) objects.resize(1);
            std::string problem;
            if (!p.field->bind(*p.component, objects, problem)) {
                errors_.push_back(fmt::format("{}: field \"{}\": {}", *p.where, p.ref->field, problem));
            }
        }
    }

private:
    // With scopeUp 2 and target {0, 1} this climbs two parents from the owner, then takes child 0
    // and that object's child 1; an empty target gives the scope root itself. With scopeUp -1, {1,
    // 0} means child 0 of the second root. Climbing past the top or an index out of range gives
    // null.
    static GameObject* Follow(const PendingRef& p, const std::vector<std::size_t>& target,
                              const std::vector<std::unique_ptr<GameObject>>& roots) {
        std::size_t k = 0;
        GameObject* node = nullptr;
        if (p.ref->scopeUp < 0) {
            if (target.empty() || target[0] >= roots.size()) return nullptr;
            node = roots[target[0]].get();
            k = 1;
        } else {
            node = p.owner;
            for (int up = 0; up < p.ref->scopeUp && node; ++up) {
                Transform* parent = node->transform().parent();
                node = parent ? &parent->gameObject() : nullptr;
            }
        }
        // Starts at 1 for scene roots, as the first index has already picked the root.
        for (; node && k < target.size(); ++k) {
            Transform& t = node->transform();
            node = target[k] < t.childCount() ? &t.GetChild(target[k])->gameObject() : nullptr;
        }
        return node;
    }

    const ComponentRegistry& registry_;
    std::vector<std::string>& errors_;
    bool readFields_;
    std::vector<PendingRef> refs_;
};

// Fills `map` and `copies` for the whole subtree but copies no registered fields; Clone does that
// afterwards.
std::unique_ptr<GameObject> CloneNode(const GameObject& src, const ComponentRegistry& registry, CloneMap& map,
                                      std::vector<std::pair<Component*, const Component*>>& copies) {
    auto go = std::make_unique<GameObject>(src.name());
    go->SetTag(src.tag());
    go->SetLayer(src.layer());
    go->SetStatic(src.isStatic());
    go->SetActive(src.activeSelf());
    const Transform& st = src.transform();
    Transform& t = go->transform();
    t.SetLocalPosition(st.localPosition());
    t.SetLocalRotation(st.localRotation());
    t.SetLocalScale(st.localScale());
    t.hasChanged = false;
    map[&src] = go.get();
    map[&st] = &t;
    for (std::size_t i = 0; i < src.componentCount(); ++i) {
        Component* c = src.GetComponentAt(i);
        // Destroyed components and children are left out of the map as well as the copy.
        if (c->destroyed()) continue;
        const ComponentType* type = registry.Find(std::type_index(typeid(*c)));
        if (!type) {
            Log::Warnf("Instantiate: \"{}\" has a component of unregistered type {}; the copy leaves it out",
                       src.name(), field::ShortTypeName(typeid(*c)));
            continue;
        }
        std::unique_ptr<Component> copy = type->Create();
        // Relies on the type found by the exact runtime class: the copy is a behaviour only if the
        // source is one.
        if (Behaviour* b = copy->AsBehaviour()) b->SetEnabled(c->AsBehaviour()->enabled());
        map[c] = copy.get();
        copies.emplace_back(copy.get(), c);
        go->AddComponent(std::move(copy));
    }
    for (std::size_t i = 0; i < st.childCount(); ++i) {
        const GameObject& child = st.GetChild(i)->gameObject();
        if (child.destroyed()) continue;
        TemplateBuilder::AttachChild(*go, CloneNode(child, registry, map, copies));
    }
    return go;
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> TemplateBuilder::Build(const Template& t, const ComponentRegistry& registry) {
    std::vector<std::string> errors;
    Builder builder(registry, errors);
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.reserve(t.roots().size());
    for (const TemplateNode& n : t.roots()) roots.push_back(builder.Node(n));
    // Must follow the loop, because a scene's reference may start at any root.
    builder.BindRefs(roots);
    if (!errors.empty()) {
        for (const std::string& e : errors) Log::Error(e);
        return {};
    }
    return roots;
}

// `errors` may already hold entries from the caller, so success means that none were added.
bool TemplateBuilder::Check(const Template& t, const ComponentRegistry& registry, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    // Parsing read every field once already (a field that does not read stops it before this).
    Builder builder(registry, errors, false);
    std::vector<std::unique_ptr<GameObject>> roots;
    for (const TemplateNode& n : t.roots()) roots.push_back(builder.Node(n));
    builder.BindRefs(roots);
    return errors.size() == before;
}

// Sets the parent link directly, leaving hasChanged and the version alone. The parent's address
// stays good when its own unique_ptr is moved later.
void TemplateBuilder::AttachChild(GameObject& parent, std::unique_ptr<GameObject> child) {
    child->transform_.parent_ = &parent.transform_;
    parent.transform_.children_.push_back(std::move(child));
}

std::unique_ptr<GameObject> TemplateBuilder::Clone(const GameObject& original, const ComponentRegistry& registry) {
    CloneMap map;
    std::vector<std::pair<Component*, const Component*>> copies;
    std::unique_ptr<GameObject> root = CloneNode(original, registry, map, copies);
    for (auto& [copy, from] : copies) {
        // Not null here: CloneNode lists only components whose type it found in this registry.
        const ComponentType* type = registry.Find(std::type_index(typeid(*from)));
        for (const FieldInfo& f : type->fields()) {
            // Fields without a copy function keep the value the new component was created with.
            if (f.copy) f.copy(*copy, *from, map);
        }
    }
    return root;
}

}  // namespace engine
