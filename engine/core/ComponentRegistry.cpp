/*
 * Keeps component types in two indexes: byName_ owns the entries, and byType_ holds plain pointers
 * to them. Each entry has its own heap allocation, so the reference Add returns stays valid while
 * further types are registered.
 */
#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

Component& ComponentType::Scratch() const {
    // Built on first request and then reused, so values read into it by one check are still there
    // at the next.
    if (!scratch_) scratch_ = factory_();
    return *scratch_;
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const FieldInfo& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// On a duplicate name the first field stays, unlike Add, where the later type wins.
void ComponentType::AddField(FieldInfo field) {
    if (FindField(field.name)) {
        Log::Assert(false, fmt::format("Register<{}>: field \"{}\" is registered twice", name_, field.name));
        return;
    }
    fields_.push_back(std::move(field));
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> factory) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        Log::Assert(false, fmt::format("ComponentRegistry: \"{}\" is registered twice; the later one wins", name));
        // Pointers to the old entry must leave byType_ before the erase below destroys it.
        for (auto t = byType_.begin(); t != byType_.end();) {
            t = t->second == it->second.get() ? byType_.erase(t) : std::next(t);
        }
        byName_.erase(it);
    }
    // Copies the name, which is still needed as the map key.
    auto entry = std::make_unique<ComponentType>(name, type, std::move(factory));
    ComponentType& ref = *entry;
    byType_.try_emplace(type, &ref);  // a class registered under two names clones as the first
    byName_.emplace(std::move(name), std::move(entry));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

namespace field {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name if demangling fails. The string owns its copy, so the buffer
    // can be freed next.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Keeps what follows the last "::", so "engine::Transform" gives "Transform".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace field
}  // namespace engine
