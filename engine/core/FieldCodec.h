#pragma once
// How a component field is read from a template's JSON: one Codec per supported type
// (int, float, double, bool, std::string, glm::vec2/3/4, enums as integers, and
// std::vector of any of these). Each Read reports the problem in words when the JSON
// value has the wrong type.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine::field {

// A short description of a JSON value for messages: `string "fast"`, `number 3.5`, `an array`.
std::string Describe(const nlohmann::json& value);

template <class V, class Enable = void>
struct Codec;  // no codec: the field type is not supported in templates

template <>
struct Codec<bool> {
    static constexpr std::string_view kExpects = "true or false";
    static bool Read(const nlohmann::json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};

template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr std::string_view kExpects = "an integer";
    static bool Read(const nlohmann::json& j, I& out) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
            out = static_cast<I>(v);
            return true;
        }
        if (!j.is_number_integer()) return false;
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) return false;
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<I>::max()) return false;
        }
        out = static_cast<I>(v);
        return true;
    }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr std::string_view kExpects = "an integer (enum value)";
    static bool Read(const nlohmann::json& j, E& out) {
        std::underlying_type_t<E> v{};
        if (!Codec<std::underlying_type_t<E>>::Read(j, v)) return false;
        out = static_cast<E>(v);
        return true;
    }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr std::string_view kExpects = "a number";
    static bool Read(const nlohmann::json& j, F& out) {
        if (!j.is_number()) return false;
        out = j.get<F>();
        return true;
    }
};

template <>
struct Codec<std::string> {
    static constexpr std::string_view kExpects = "a string";
    static bool Read(const nlohmann::json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    static constexpr std::string_view kExpects = N == 2 ? "an array of 2 numbers"
                                               : N == 3 ? "an array of 3 numbers"
                                                        : "an array of 4 numbers";
    static bool Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) return false;
        for (glm::length_t i = 0; i < N; ++i) {
            if (!j[static_cast<std::size_t>(i)].is_number()) return false;
        }
        for (glm::length_t i = 0; i < N; ++i) out[i] = j[static_cast<std::size_t>(i)].get<float>();
        return true;
    }
};

// A colour as data writes it: [r, g, b] (opaque) or [r, g, b, a], each 0-1.
inline constexpr std::string_view kColorExpects = "a colour [r, g, b] or [r, g, b, a]";
inline bool ReadColor(const nlohmann::json& j, glm::vec4& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (const auto& v : j) {
        if (!v.is_number()) return false;
    }
    out = glm::vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
    return true;
}

// Lists: an array whose every element reads as V. `badIndex` names the first bad element.
template <class V>
struct Codec<std::vector<V>> {
    static constexpr std::string_view kExpects = "an array";
    static bool Read(const nlohmann::json& j, std::vector<V>& out, std::size_t* badIndex = nullptr) {
        if (!j.is_array()) return false;
        std::vector<V> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            V v{};
            if (!Codec<V>::Read(j[i], v)) {
                if (badIndex) *badIndex = i;
                return false;
            }
            values[i] = std::move(v);
        }
        out = std::move(values);
        return true;
    }
};

template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {
    using Element = V;
};

// Reads `j` into `out`; on failure fills `problem` (e.g. `expects a number, got string "x"`).
template <class V>
bool ReadValue(const nlohmann::json& j, V& out, std::string& problem) {
    if constexpr (IsVector<V>::value) {
        if (!j.is_array()) {
            problem = fmt::format("expects an array, got {}", Describe(j));
            return false;
        }
        std::size_t bad = 0;
        if (!Codec<V>::Read(j, out, &bad)) {
            problem = fmt::format("[{}] expects {}, got {}", bad, Codec<typename IsVector<V>::Element>::kExpects,
                                  Describe(j[bad]));
            return false;
        }
        return true;
    } else {
        if (!Codec<V>::Read(j, out)) {
            problem = fmt::format("expects {}, got {}", Codec<V>::kExpects, Describe(j));
            return false;
        }
        return true;
    }
}

}  // namespace engine::field
