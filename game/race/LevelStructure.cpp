/*
 * Checks a level's piece list against what the race scene offers and returns a LevelProblem for
 * each rule it finds broken. An empty list, a list that is too long and a one-entry whole track
 * are settled first and return early; other lists are walked piece by piece, so a single call
 * gathers all their problems. The end piece is counted on the way, and its absence shows only
 * after the loop.
 */
#include "game/race/LevelStructure.h"

#include <fmt/format.h>

namespace game {
namespace {

// A negative id or one past the end counts as not in the list.
bool Has(const std::vector<bool>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() && list[static_cast<std::size_t>(index)];
}

}  // namespace

std::vector<LevelProblem> CheckLevelPieces(const std::vector<int>& pieces, const TrackCatalogue& catalogue,
                                           bool oneEntryIsWholeTrack) {
    std::vector<LevelProblem> problems;
    if (pieces.empty()) {
        problems.push_back({"allAi", "empty: a level needs at least one piece"});
        return problems;
    }
    if (pieces.size() > kMaxLevelPieces) {
        problems.push_back({"allAi", fmt::format("{} pieces: a level has at most {}", pieces.size(), kMaxLevelPieces)});
        return problems;
    }
    if (pieces.size() == 1 && oneEntryIsWholeTrack) {
        if (!Has(catalogue.wholeTracks, pieces[0])) {
            // The count is cast to int before the 1 is taken off, so an empty catalogue gives -1
            // and not a huge unsigned number.
            problems.push_back({"allAi[0]", fmt::format("{}: a one-entry level names a whole track of the race "
                                                        "scene's roadList (entries 0 to {})",
                                                        pieces[0], static_cast<int>(catalogue.wholeTracks.size()) - 1)});
        }
        return problems;
    }
    int ends = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int id = pieces[i];
        const std::string at = fmt::format("allAi[{}]", i);
        if (!Has(catalogue.pieces, id)) {
            problems.push_back({at, fmt::format("piece {} is not in the race scene's lstAllRoad", id)});
        } else if (static_cast<std::size_t>(id) >= catalogue.lengths.size() ||
                   catalogue.lengths[static_cast<std::size_t>(id)] <= 0) {
            problems.push_back({at, fmt::format("piece {} has no length in the race scene's lstAllRoadLength", id)});
        }
        if (id != kEndPiece) continue;
        // Both tests can fire for one entry. In {4, 1, 7, 1} entry 1 is told to come last and
        // entry 3 is the second end piece.
        if (++ends > 1) problems.push_back({at, fmt::format("a second end piece {}: a level has exactly one", kEndPiece)});
        if (i + 1 != pieces.size()) problems.push_back({at, fmt::format("the end piece {} comes last", kEndPiece)});
    }
    if (ends == 0) problems.push_back({"allAi", fmt::format("no end piece {}: the level has no end line", kEndPiece)});
    return problems;
}

}  // namespace game
