#pragma once
// JsonUtlis: the framework's two conversions between a JSON object and a typed map. Keys
// are the members' names converted to the key type (32-bit integers and unsigned integers
// by decimal parsing, texts as they are); values are read as the value type.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/RemoteValueParse.h"

namespace game::JsonUtlis {

namespace detail {

template <class K>
inline constexpr bool kHandledKey =
    std::is_same_v<K, std::int32_t> || std::is_same_v<K, std::uint32_t> || std::is_same_v<K, std::string>;

template <class K>
constexpr std::string_view KeyTypeName() {
    if constexpr (std::is_same_v<K, std::int64_t>) return "int64";
    else if constexpr (std::is_same_v<K, std::uint64_t>) return "uint64";
    else if constexpr (std::is_floating_point_v<K>) return "float";
    else if constexpr (std::is_same_v<K, bool>) return "bool";
    else return "unknown";
}

// The member name as a key; nothing when it does not convert.
template <class K>
std::optional<K> KeyFrom(const std::string& name) {
    if constexpr (std::is_same_v<K, std::string>) {
        return name;
    } else {
        const auto value = ParseRemoteInt(name);
        if (!value || *value < std::numeric_limits<K>::min() || *value > std::numeric_limits<K>::max()) {
            return std::nullopt;
        }
        return static_cast<K>(*value);
    }
}

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) return key;
    else return fmt::format("{}", key);
}

}  // namespace detail

// `json` (an object) as a map. A key type other than int32, uint32 or string logs
// "@JsonUtlis JsonToDic un handle type = " + the type and gives an empty map. A parse
// failure, a member that is not an object, a member name that is not a key or a value of
// the wrong type logs "@JsonUtlis parse json error !@" + the problem and returns the map
// built so far (members are read in the order of the text).
template <class K, class V>
std::map<K, V> JsonToDic(std::string_view json) {
    std::map<K, V> out;
    if constexpr (!detail::kHandledKey<K>) {
        engine::Log::Warnf("@JsonUtlis JsonToDic un handle type = {}", detail::KeyTypeName<K>());
        return out;
    } else {
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json, nullptr, false);
        if (doc.is_discarded()) {
            engine::Log::Error("@JsonUtlis parse json error !@the text is not JSON");
            return out;
        }
        if (!doc.is_object()) {
            engine::Log::Error("@JsonUtlis parse json error !@the text is not a JSON object");
            return out;
        }
        for (const auto& [name, value] : doc.items()) {
            const std::optional<K> key = detail::KeyFrom<K>(name);
            if (!key) {
                engine::Log::Errorf("@JsonUtlis parse json error !@member name '{}' is not a key of this map", name);
                return out;
            }
            try {
                out[*key] = value.template get<V>();
            } catch (const nlohmann::json::exception& e) {
                engine::Log::Errorf("@JsonUtlis parse json error !@member '{}': {}", name, e.what());
                return out;
            }
        }
        return out;
    }
}

// The map as a JSON object text; a value that cannot be written logs
// "@JsonUtlis DicToJson error !@" + the problem and gives "".
template <class K, class V>
std::string DicToJson(const std::map<K, V>& dic) {
    try {
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        for (const auto& [key, value] : dic) doc[detail::KeyText(key)] = value;
        return doc.dump();
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Errorf("@JsonUtlis DicToJson error !@{}", e.what());
        return {};
    }
}

}  // namespace game::JsonUtlis
