#pragma once
// Lists of whole numbers as the content tools take them on the command line:
// "1-49", "7", "1,3,10-12". Ranges are inclusive; the list keeps the written order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace racetools {

// The numbers of `text`, each within [min, max]; nothing, with what is wrong in `problem`
// ("'5-2': the range runs backwards"), for empty items, non-numbers, backward ranges and
// numbers out of bounds.
std::optional<std::vector<int>> ParseNumberList(std::string_view text, int min, int max, std::string& problem);

// Comma-separated words ("none,hold"); empty items are refused.
std::optional<std::vector<std::string>> ParseWordList(std::string_view text, std::string& problem);

}  // namespace racetools
