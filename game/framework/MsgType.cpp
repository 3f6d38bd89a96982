/*
 * Names events from a table expanded from the same list as the enum, so a value is its own index.
 */
#include "game/framework/MsgType.h"

#include <array>

namespace game {
namespace {

constexpr std::array<std::string_view, kMsgTypeCount> kNames = {
#define GAME_MSG_NAME(name) std::string_view(#name),
    GAME_MSG_TYPES(GAME_MSG_NAME)
#undef GAME_MSG_NAME
};

}  // namespace

std::string_view MsgTypeName(MsgType type) {
    // A negative value casts to a huge index and gives "?".
    const auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

}  // namespace game
