#pragma once
// The rules a level's piece list keeps before a race is built from it: known pieces, the end
// piece once and last, a bounded length. The race and the content validator both use these.
#include <cstddef>
#include <string>
#include <vector>

namespace game {

// The end piece: its end line is the finish, so a piece list has it exactly once, last.
inline constexpr int kEndPiece = 1;
// The most pieces a level (or a chosen track) may have. The longest shipped level has 24;
// 200 leaves room for levels eight times as long while a build (four lane copies of every
// piece) stays a fraction of a second. A longer list is refused before anything is built.
inline constexpr std::size_t kMaxLevelPieces = 200;

// What the race scene offers: whole tracks by roadList entry, pieces by lstAllRoad id.
struct TrackCatalogue {
    std::vector<bool> wholeTracks;  // roadList[i] names a template
    std::vector<bool> pieces;       // lstAllRoad[id] names a template
    std::vector<int> lengths;       // lstAllRoadLength[id], metres
};

// One rule a piece list breaks: the place in the file ("allAi[3]") and what is wrong.
struct LevelProblem {
    std::string where;
    std::string what;
};

// Checks `pieces` (the "allAi" list of a level file, or a chosen track). With
// `oneEntryIsWholeTrack`, a list of one entry names a whole track of roadList (as a level
// file's does); otherwise every entry is a piece of lstAllRoad with a length of at least 1 m,
// and the end piece comes exactly once, last. Empty when the list can be built. A list
// longer than kMaxLevelPieces gives that one problem and nothing more is looked at.
std::vector<LevelProblem> CheckLevelPieces(const std::vector<int>& pieces, const TrackCatalogue& catalogue,
                                           bool oneEntryIsWholeTrack);

}  // namespace game
