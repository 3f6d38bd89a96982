// Right-to-left lines split into runs of one direction: numbers and Latin words inside
// Arabic or Hebrew keep their order, neutrals go with their neighbours or the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/BidiRuns.h"

namespace engine::ui {
namespace {

struct BidiCase {
    const char* name;
    std::string line;
    std::vector<std::string> runs;  // "R:text" / "L:text", in reading order
};

class BidiRunsTest : public ::testing::TestWithParam<BidiCase> {};

TEST_P(BidiRunsTest, SplitsIntoRunsOfOneDirection) {
    const BidiCase& c = GetParam();
    std::vector<BidiRun> runs;
    SplitBidiRuns(c.line, runs);
    std::vector<std::string> got;
    std::size_t covered = 0;
    for (const BidiRun& r : runs) {
        EXPECT_EQ(r.begin, covered) << "runs must cover the line without gaps";
        covered = r.end;
        got.push_back((r.rightToLeft ? "R:" : "L:") + c.line.substr(r.begin, r.end - r.begin));
    }
    EXPECT_EQ(covered, c.line.size());
    EXPECT_EQ(got, c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BidiRunsTest,
    ::testing::Values(BidiCase{"ArabicOnly", "مرحبا بالعالم", {"R:مرحبا بالعالم"}},
                      BidiCase{"NumberInside", "لديك 250 قطعة", {"R:لديك ", "L:250", "R: قطعة"}},
                      BidiCase{"LatinWordsJoinAcrossSpaces", "שלום big world!", {"R:שלום ", "L:big world", "R:!"}},
                      BidiCase{"LeadingNeutralsTakeTheLine", "- 12", {"R:- ", "L:12"}},
                      BidiCase{"NoStrongLetters", "...", {"R:..."}},
                      BidiCase{"Empty", "", {"R:"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine::ui
