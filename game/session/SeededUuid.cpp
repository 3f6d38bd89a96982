/*
 * Stretches one seed into 32 hex digits, then overwrites two so the text has a version-4 UUID's
 * shape.
 */
#include "game/session/SeededUuid.h"

#include <fmt/format.h>

#include "game/session/bot/BotRandom.h"

namespace session {

std::string SeededUuid(std::uint64_t seed) {
    bot::BotRandom random(seed ^ 0x6A09E667F3BCC908ull);
    std::string hex;
    while (hex.size() < 32) hex += fmt::format("{:016x}", random.Next());
    hex.resize(32);
    hex[12] = '4';
    // Takes the character's code, not its hex value: 'a' is 97, 97 % 4 = 1, giving '9'.
    hex[16] = "89ab"[hex[16] % 4];
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

}  // namespace session
