#pragma once
// Key of a listener table: an enumeration value together with its enumeration type, so
// that equal numbers of two different event enumerations are different keys.
#include <cstddef>
#include <functional>
#include <type_traits>

namespace game {

namespace detail {
// One distinct address per enumeration type.
template <class E>
inline constexpr char kEnumTypeTag = 0;
}  // namespace detail

struct EventKey {
    const void* enumType = nullptr;
    int value = 0;

    template <class E>
        requires std::is_enum_v<E>
    static constexpr EventKey Of(E e) {
        return EventKey{&detail::kEnumTypeTag<E>, static_cast<int>(e)};
    }

    friend bool operator==(const EventKey&, const EventKey&) = default;
};

struct EventKeyHash {
    std::size_t operator()(const EventKey& k) const noexcept {
        return std::hash<const void*>{}(k.enumType) * 31u + static_cast<std::size_t>(k.value);
    }
};

}  // namespace game
