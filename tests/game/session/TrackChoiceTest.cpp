// --track's piece list: names or ids of the scene's catalogue, ending with the end piece,
// and no longer than a level may be.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/race/LevelStructure.h"
#include "game/session/TrackChoice.h"

namespace session {
namespace {

const std::vector<std::string> kCatalogue = {"Straight20", "End", "", "Hill30"};

// `times` straights and the end piece, as ids.
std::vector<int> StraightsThenEnd(std::size_t times) {
    std::vector<int> pieces(times, 0);
    pieces.push_back(1);
    return pieces;
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string list;
    for (std::size_t i = 0; i < times; ++i) list += piece + ",";
    return list;
}

TEST(TrackChoice, ReadsNamesAndIdsOrSaysWhatIsWrong) {
    struct Case {
        std::string list;
        std::vector<int> pieces;
        std::string error;
    };
    const Case cases[] = {
        {"Straight20,3,End", {0, 3, 1}, ""},
        {"End", {1}, ""},
        {"Straight20,,End", {}, "an empty piece name in 'Straight20,,End'"},
        {"Straight20,2,End", {}, "unknown piece '2' (known: Straight20 (0), End (1), Hill30 (3))"},
        {"Straight20", {}, "a track ends with the End piece, whose end line is the finish: add ,End"},
        // The longest a level may be, and one piece more.
        {Repeat("0", game::kMaxLevelPieces - 1) + "End", StraightsThenEnd(game::kMaxLevelPieces - 1), ""},
        {Repeat("0", game::kMaxLevelPieces) + "End", {}, "more than 200 pieces: a track has at most 200"},
        {Repeat("Hill30", 3000) + "End", {}, "more than 200 pieces: a track has at most 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.substr(0, 60));
        const TrackChoice choice = ChooseTrack(c.list, kCatalogue);
        EXPECT_EQ(choice.error, c.error);
        EXPECT_EQ(choice.pieces, c.pieces);
    }
}

}  // namespace
}  // namespace session
