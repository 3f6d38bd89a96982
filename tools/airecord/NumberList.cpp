/*
 * Turns comma-separated text into a list of numbers or words. Both parsers cut the text into items
 * first and take them from left to right, so the result keeps repeats as well as order. The first
 * bad item ends the parse with nothing returned; on success `problem` is left untouched.
 */
#include "tools/airecord/NumberList.h"

#include <charconv>

#include <fmt/format.h>

namespace racetools {
namespace {

// Splits at commas, keeping empty items (so that "1,,2" can be refused).
std::vector<std::string_view> Items(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        // After a trailing comma `from` equals the size, where substr still gives an empty view,
        // so "1," ends in an empty item. Empty text gives one empty item too.
        items.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return items;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "12x" yields 12, and the end pointer
    // check refuses it. A value too large for int sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::vector<int>> ParseNumberList(std::string_view text, int min, int max, std::string& problem) {
    std::vector<int> numbers;
    for (std::string_view item : Items(text)) {
        if (item.empty()) {
            problem = fmt::format("'{}': an empty item", text);
            return std::nullopt;
        }
        // A dash after the first character separates a range ("-3" alone is a number).
        const std::size_t dash = item.find('-', 1);
        // "-3-5" splits at its second dash into -3 and 5; "1-" leaves an empty second half, which
        // Number refuses.
        const std::optional<int> first = Number(item.substr(0, dash));
        const std::optional<int> last = dash == std::string_view::npos ? first : Number(item.substr(dash + 1));
        if (!first || !last) {
            problem = fmt::format("'{}': not a number or a range like 1-49", item);
            return std::nullopt;
        }
        if (*last < *first) {
            problem = fmt::format("'{}': the range runs backwards", item);
            return std::nullopt;
        }
        // With first <= last settled above, these two comparisons bound the whole range.
        if (*first < min || *last > max) {
            problem = fmt::format("'{}': outside {}-{}", item, min, max);
            return std::nullopt;
        }
        for (int n = *first; n <= *last; ++n) numbers.push_back(n);
    }
    return numbers;
}

std::optional<std::vector<std::string>> ParseWordList(std::string_view text, std::string& problem) {
    std::vector<std::string> words;
    for (std::string_view item : Items(text)) {
        if (item.empty()) {
            problem = fmt::format("'{}': an empty item", text);
            return std::nullopt;
        }
        words.emplace_back(item);
    }
    return words;
}

}  // namespace racetools
