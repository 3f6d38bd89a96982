#pragma once
// The display texts the race builds (the player's name tag, the AI names "name1".."name20"),
// in English, by their text keys. The translated text table replaces this when it exists.
#include <string>
#include <string_view>

namespace game {

// Number of AI display names ("name1" .. "name20").
inline constexpr int kAiNameCount = 20;

// The English text of `key`; the key itself (and a warning) when the table has none.
std::string RaceText(std::string_view key);

}  // namespace game
