// The number and word lists the content tools take on the command line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/airecord/NumberList.h"

namespace racetools {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct GoodList {
    const char* text;
    std::vector<int> numbers;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Failure messages then show the list's text instead of raw bytes.
void PrintTo(const GoodList& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class GoodLists : public ::testing::TestWithParam<GoodList> {};

TEST_P(GoodLists, Read) {
    std::string problem;
    // Both bounds are inclusive: "50" is read here, while "45-51" is refused below.
    const auto numbers = ParseNumberList(GetParam().text, 1, 50, problem);
    ASSERT_TRUE(numbers) << problem;
    EXPECT_EQ(*numbers, GetParam().numbers);
}

// Numbers come out in the order written, not sorted: "5,1-2" gives 5, 1, 2. A range with equal
// ends, "12-12", gives a single number.
INSTANTIATE_TEST_SUITE_P(NumberList, GoodLists,
                         ::testing::Values(GoodList{"7", {7}}, GoodList{"1-5", {1, 2, 3, 4, 5}},
                                           GoodList{"1,3,10-12", {1, 3, 10, 11, 12}},
                                           GoodList{"12-12", {12}}, GoodList{"50", {50}},
                                           GoodList{"5,1-2", {5, 1, 2}}));

TEST(NumberList, AWholeRangeHasEveryNumber) {
    std::string problem;
    const auto levels = ParseNumberList("1-49", 1, 49, problem);
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), 49u);
    EXPECT_EQ(levels->front(), 1);
    EXPECT_EQ(levels->back(), 49);
}

struct BadList {
    const char* text;
    // Only a part of the message, matched as a substring.
    const char* problem;
};

void PrintTo(const BadList& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class BadLists : public ::testing::TestWithParam<BadList> {};

TEST_P(BadLists, RefusedWithTheReason) {
    std::string problem;
    EXPECT_FALSE(ParseNumberList(GetParam().text, 1, 50, problem));
    EXPECT_THAT(problem, HasSubstr(GetParam().problem));
}

// One bad item refuses the whole list. "3," fails because the trailing comma leaves an empty last
// item, and "45-51" fails although 45 itself is allowed. In "5-2" both ends lie within 1-50, so
// the order alone is at fault.
INSTANTIATE_TEST_SUITE_P(NumberList, BadLists,
                         ::testing::Values(BadList{"", "empty item"}, BadList{"1,,2", "empty item"},
                                           BadList{"3,", "empty item"}, BadList{"5-2", "'5-2': the range runs backwards"},
                                           BadList{"a", "'a': not a number"}, BadList{"1-", "'1-': not a number"},
                                           BadList{"1-2-3", "not a number"}, BadList{"2x", "not a number"},
                                           BadList{"0", "'0': outside 1-50"}, BadList{"45-51", "outside 1-50"}));

TEST(WordList, SplitsAtCommasAndRefusesEmptyItems) {
    std::string problem;
    const auto words = ParseWordList("none,hold,smart", problem);
    // Stops the test before an empty result is dereferenced.
    ASSERT_TRUE(words);
    EXPECT_THAT(*words, ElementsAre("none", "hold", "smart"));
    // An empty item between commas is an error, not something to skip.
    EXPECT_FALSE(ParseWordList("none,,smart", problem));
    EXPECT_THAT(problem, HasSubstr("empty item"));
}

}  // namespace
}  // namespace racetools
