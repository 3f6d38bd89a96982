#pragma once
// The one optional argument of a bus or model event: nothing, a boolean, an integer, a
// float, a text or a non-owning reference to an object. Each event fixes which one it
// carries; readers fall back to a default (or nullptr) when the kind does not match.
// Building one from a non-text value never allocates.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

namespace game {

class Payload {
public:
    enum class Kind { None, Bool, Int, Float, Text, Object };

    Payload() = default;
    template <class T>
        requires std::same_as<T, bool>
    Payload(T value) : value_(value) {}  // NOLINT: implicit so that Send(type, true) reads well
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    Payload(T value) : value_(static_cast<std::int64_t>(value)) {}  // NOLINT
    template <std::floating_point T>
    Payload(T value) : value_(static_cast<float>(value)) {}  // NOLINT
    Payload(std::string text) : value_(std::move(text)) {}  // NOLINT
    Payload(std::string_view text) : value_(std::string(text)) {}  // NOLINT
    Payload(const char* text) : value_(std::string(text)) {}  // NOLINT

    // A reference to `object`, which must outlive every listener call of the send.
    // Read back with As<T>() with the same T.
    template <class T>
    static Payload Ref(const T& object) {
        Payload p;
        p.value_ = ObjectRef{&object, &typeid(T)};
        return p;
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsNone() const { return kind() == Kind::None; }

    bool Bool(bool fallback = false) const { return Get<bool>(fallback); }
    std::int64_t Int(std::int64_t fallback = 0) const { return Get<std::int64_t>(fallback); }
    float Float(float fallback = 0.0f) const { return Get<float>(fallback); }
    // The text, or empty when the payload is not a text.
    std::string_view Text() const {
        const auto* s = std::get_if<std::string>(&value_);
        return s ? std::string_view(*s) : std::string_view{};
    }

    // The referenced object when the payload is a reference to a T, else nullptr.
    template <class T>
    const T* As() const {
        const auto* ref = std::get_if<ObjectRef>(&value_);
        if (!ref || *ref->type != typeid(T)) return nullptr;
        return static_cast<const T*>(ref->object);
    }

    // JSON rendering for the trace: null for none, then bool, number, string; an object
    // reference renders as {"object": "<type name>"} (the address is left out so that
    // traces of equal runs stay equal).
    nlohmann::ordered_json ToJson() const;

    friend bool operator==(const Payload& a, const Payload& b) { return a.value_ == b.value_; }

private:
    struct ObjectRef {
        const void* object;
        const std::type_info* type;
        friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
            return a.object == b.object && *a.type == *b.type;
        }
    };

    template <class T>
    T Get(T fallback) const {
        const T* v = std::get_if<T>(&value_);
        return v ? *v : fallback;
    }

    // Alternatives in the order of Kind.
    std::variant<std::monostate, bool, std::int64_t, float, std::string, ObjectRef> value_;
};

}  // namespace game
