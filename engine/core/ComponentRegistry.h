#pragma once
// ComponentRegistry: component types by name, so that templates and scenes can create them
// and set their fields from JSON. Registration is declarative:
//   registry.Register<AcceleratePlateCollider>("AcceleratePlateCollider")
//       .Field("speedTimes", &AcceleratePlateCollider::speedTimes);
// Field types: int (and other integers), float, double, bool, std::string, glm::vec2/3/4,
// enums (as integers), std::vector of those; Ref<GameObject>, Ref<Transform>, Ref<T> of a
// component type and std::vector<Ref<...>>, written as paths of object names (see
// data/README.md "Templates and scenes"). Custom readers cover anything else.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

// Original -> copy, for every object and component of a cloned tree (Ref fields that point
// inside the original are pointed at the copy).
using CloneMap = std::unordered_map<const Object*, Object*>;

// A field of a registered component type that templates may set.
struct FieldInfo {
    enum class Kind { Value, Ref, RefList };
    std::string name;
    Kind kind = Kind::Value;
    // Value fields: reads the JSON into `target`'s field; false with `problem` filled when
    // the JSON has the wrong type. Ref fields: checks that the JSON is a path (list).
    std::function<bool(Component& target, const nlohmann::json& value, std::string& problem)> read;
    // Ref fields: points the field at the objects found at its paths; false with `problem`
    // when one of them lacks the component the field needs.
    std::function<bool(Component& target, std::span<GameObject* const> objects, std::string& problem)> bind;
    // Copies the field for Instantiate(GameObject&).
    std::function<void(Component& copy, const Component& original, const CloneMap& map)> copy;
};

// One registered component type: its name, factory and fields.
class ComponentType {
public:
    ComponentType(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory)
        : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    std::unique_ptr<Component> Create() const { return factory_(); }
    // A throwaway instance for checking field values while a template is parsed.
    Component& Scratch() const;
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }

private:
    template <class T>
    friend class ComponentTypeBuilder;
    friend class ComponentRegistry;

    void AddField(FieldInfo field);

    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    mutable std::unique_ptr<Component> scratch_;
};

namespace field {

template <class V>
struct RefTarget : std::false_type {};
template <class T>
struct RefTarget<Ref<T>> : std::true_type {
    using Type = T;
};
template <class V>
struct RefListTarget : std::false_type {};
template <class T>
struct RefListTarget<std::vector<Ref<T>>> : std::true_type {
    using Type = T;
};

// The part of `object` a Ref<T> field points at: the object itself, its Transform or its
// first component of type T.
template <class T>
T* Pick(GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return &object;
    } else {
        return object.GetComponent<T>();
    }
}

// The class name without namespaces, for messages.
std::string ShortTypeName(const std::type_info& type);

}  // namespace field

// Returned by ComponentRegistry::Register; each call adds one field.
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A field stored in a data member (of T or of a base class of T).
    template <class V, class Owner>
    ComponentTypeBuilder& Field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "Field: the member must belong to the registered class or a base");
        FieldInfo f;
        f.name = std::move(name);
        if constexpr (field::RefTarget<V>::value) {
            using Target = typename field::RefTarget<V>::Type;
            f.kind = FieldInfo::Kind::Ref;
            f.read = [](Component&, const nlohmann::json& j, std::string& problem) {
                if (j.is_string()) return true;
                problem = fmt::format("expects a path of object names, got {}", field::Describe(j));
                return false;
            };
            f.bind = [member](Component& c, std::span<GameObject* const> objects, std::string& problem) {
                Target* t = objects.empty() || !objects[0] ? nullptr : field::Pick<Target>(*objects[0]);
                if (!t && !objects.empty() && objects[0]) {
                    problem = fmt::format("object \"{}\" has no {}", objects[0]->name(),
                                          field::ShortTypeName(typeid(Target)));
                    return false;
                }
                static_cast<T&>(c).*member = t;
                return true;
            };
            f.copy = [member](Component& copy, const Component& original, const CloneMap& map) {
                const V& ref = static_cast<const T&>(original).*member;
                static_cast<T&>(copy).*member = Remap(ref, map);
            };
        } else if constexpr (field::RefListTarget<V>::value) {
            using Target = typename field::RefListTarget<V>::Type;
            f.kind = FieldInfo::Kind::RefList;
            f.read = [](Component&, const nlohmann::json& j, std::string& problem) {
                if (!j.is_array()) {
                    problem = fmt::format("expects an array of paths, got {}", field::Describe(j));
                    return false;
                }
                for (std::size_t i = 0; i < j.size(); ++i) {
                    if (!j[i].is_string()) {
                        problem = fmt::format("[{}] expects a path of object names, got {}", i, field::Describe(j[i]));
                        return false;
                    }
                }
                return true;
            };
            f.bind = [member](Component& c, std::span<GameObject* const> objects, std::string& problem) {
                V list;
                list.reserve(objects.size());
                for (std::size_t i = 0; i < objects.size(); ++i) {
                    Target* t = objects[i] ? field::Pick<Target>(*objects[i]) : nullptr;
                    if (!t && objects[i]) {
                        problem = fmt::format("[{}] object \"{}\" has no {}", i, objects[i]->name(),
                                              field::ShortTypeName(typeid(Target)));
                        return false;
                    }
                    list.emplace_back(t);
                }
                static_cast<T&>(c).*member = std::move(list);
                return true;
            };
            f.copy = [member](Component& copy, const Component& original, const CloneMap& map) {
                const V& refs = static_cast<const T&>(original).*member;
                V out;
                out.reserve(refs.size());
                for (const auto& r : refs) out.push_back(Remap(r, map));
                static_cast<T&>(copy).*member = std::move(out);
            };
        } else {
            f.read = [member](Component& c, const nlohmann::json& j, std::string& problem) {
                V value{};
                if (!field::ReadValue(j, value, problem)) return false;
                static_cast<T&>(c).*member = std::move(value);
                return true;
            };
            f.copy = [member](Component& copy, const Component& original, const CloneMap&) {
                static_cast<T&>(copy).*member = static_cast<const T&>(original).*member;
            };
        }
        type_.AddField(std::move(f));
        return *this;
    }

    // A field with its own reader: `read(component, json, problem)` stores the value or
    // returns false with the problem in words. `copy` (optional) copies it when cloning.
    ComponentTypeBuilder& Custom(std::string name,
                                 std::function<bool(T& component, const nlohmann::json& value, std::string& problem)> read,
                                 std::function<void(T& copy, const T& original)> copy = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [read = std::move(read)](Component& c, const nlohmann::json& j, std::string& problem) {
            return read(static_cast<T&>(c), j, problem);
        };
        if (copy) {
            f.copy = [copy = std::move(copy)](Component& dst, const Component& src, const CloneMap&) {
                copy(static_cast<T&>(dst), static_cast<const T&>(src));
            };
        }
        type_.AddField(std::move(f));
        return *this;
    }

private:
    template <class R>
    static Ref<R> Remap(const Ref<R>& ref, const CloneMap& map) {
        R* p = ref.get();
        if (!p) return {};
        auto it = map.find(p);
        return it == map.end() ? ref : Ref<R>(static_cast<R*>(it->second));
    }

    ComponentType& type_;
};

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers T under `name` (registering a name again replaces it, with an assertion).
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must derive from engine::Component");
        static_assert(std::is_default_constructible_v<T>, "Register<T>: T needs a default constructor");
        return ComponentTypeBuilder<T>(Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); }));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::size_t size() const { return byName_.size(); }

private:
    ComponentType& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
