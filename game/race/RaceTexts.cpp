/*
 * Turns a text key into its display text by a linear search through a small fixed table, falling
 * back to the key itself.
 */
#include "game/race/RaceTexts.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"

namespace game {
namespace {

// The size follows kAiNameCount, one entry for the player plus one per AI name, so surplus rows do
// not compile. Raise the constant and add the row together.
constexpr std::array<std::pair<std::string_view, std::string_view>, kAiNameCount + 1> kTexts = {{
    {"Player", "You"},
    {"name1", "Oliver"},
    {"name2", "Mia"},
    {"name3", "Lucas"},
    {"name4", "Emma"},
    {"name5", "Noah"},
    {"name6", "Ava"},
    {"name7", "Leo"},
    {"name8", "Zoe"},
    {"name9", "Max"},
    {"name10", "Ruby"},
    {"name11", "Finn"},
    {"name12", "Ivy"},
    {"name13", "Jack"},
    {"name14", "Lily"},
    {"name15", "Sam"},
    {"name16", "Nora"},
    {"name17", "Theo"},
    {"name18", "Ella"},
    {"name19", "Hugo"},
    {"name20", "Grace"},
}};

}  // namespace

std::string RaceText(std::string_view key) {
    for (const auto& [k, text] : kTexts) {
        if (k == key) return std::string(text);
    }
    engine::Log::Warnf("RaceText: no text for \"{}\"", key);
    return std::string(key);
}

}  // namespace game
