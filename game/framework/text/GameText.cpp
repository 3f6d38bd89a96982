/*
 * Turns one macro table of texts into both a data array and a translating function per key, so the
 * two cannot drift apart. Each function looks its source text up at the time of the call, and
 * FormatText then fills in the numbers or names.
 */
#include "game/framework/text/GameText.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "game/framework/text/LangueModel.h"

namespace game {

namespace {

// The row PLAYER_NAME becomes {"PLAYER_NAME", "Player", true}. The views point at literals, so the
// span from Rows() stays valid for the whole run.
constexpr GameTextRow kRows[] = {
#define ROLL_GAME_TEXT_ROW(key, source, shown) {#key, source, shown},
    ROLL_GAME_TEXTS(ROLL_GAME_TEXT_ROW)
#undef ROLL_GAME_TEXT_ROW
};

}  // namespace

#define ROLL_GAME_TEXT_DEFINE(key, source, shown) \
    std::string GameText::key() { return LangueModel::inst().Translation(source); }
ROLL_GAME_TEXTS(ROLL_GAME_TEXT_DEFINE)
#undef ROLL_GAME_TEXT_DEFINE

std::string GameText::AI_NAME(int n) { return LangueModel::inst().Translation(fmt::format("name{}", n)); }

std::span<const GameTextRow> GameText::Rows() { return kRows; }

// Copies the text in one pass; inserted arguments are not scanned again. "Level {0}" with "7"
// gives "Level 7".
std::string FormatText(std::string_view text, std::span<const std::string> args) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                const char* first = text.data() + i + 1;
                const char* last = text.data() + close;
                auto [end, ec] = std::from_chars(first, last, index);
                // The digits must fill the braces: "{0:x}", "{-1}" and a number too large for
                // size_t fail here and are copied as written. Only one character is then consumed,
                // so "{{0}" still has its inner {0} filled.
                if (ec == std::errc{} && end == last && index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace game
