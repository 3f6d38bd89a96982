// AI path files: what the reader refuses (naming the key or position) and what it keeps.
#include <gtest/gtest.h>

#include "game/wheels/AiData.h"

namespace game {
namespace {

// Feeds JSON text to AiData::FromJson, which returns the data or an empty optional with the reason
// written to `problem`. A table of faulty texts goes through one parameterised test that compares
// the whole reason. Separate tests cover text that breaks off, a valid path with its optional
// parts left out, and a round trip through ToJson.
struct BadCase {
    const char* text;
    const char* problem;
};

class AiDataRefusesTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AiDataRefusesTest, NamesTheKeyOrPositionAndWhatIsWrong) {
    std::string problem;
    EXPECT_FALSE(AiData::FromJson(GetParam().text, problem).has_value());
    // Compares the full message, so rewording anything in the reader means updating the table
    // below as well.
    EXPECT_EQ(problem, GetParam().problem);
}

// Each text carries one fault, with the rest valid, so the expected message can only come from
// that fault. Indexes count from zero: three good steps precede the bad one reported as
// lstAllStep[3]. Among the oversized numbers, 1e300 and -1e39 fit a double but exceed a float's
// limit of about 3.4e38, and 4294967296 is 2^32, one past the largest unsigned 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Files, AiDataRefusesTest,
    ::testing::Values(
        BadCase{"[]", "expects an object, got an array"},
        BadCase{"{}", "lstAllStep: missing"},
        BadCase{R"({"lstAllStep": 3})", "lstAllStep: expects an array, got number 3"},
        BadCase{R"({"passTime": "long", "lstAllStep": []})", "passTime: expects a number, got string \"long\""},
        BadCase{R"({"passScor": null, "lstAllStep": []})", "passScor: expects a number, got null"},
        BadCase{R"({"lstAllStep": [1]})", "lstAllStep[0]: expects an object, got number 1"},
        BadCase{R"({"lstAllStep": [{"posZ": 1, "scaleType": 0}, {"posZ": 2, "scaleType": 1},
                                   {"posZ": 3, "scaleType": 0}, {"posZ": "x", "scaleType": 0}]})",
                "lstAllStep[3].posZ: expects a number, got string \"x\""},
        BadCase{R"({"lstAllStep": [{"scaleType": 0}]})", "lstAllStep[0].posZ: missing"},
        BadCase{R"({"lstAllStep": [{"posZ": 1}]})", "lstAllStep[0].scaleType: missing"},
        BadCase{R"({"lstAllStep": [{"posZ": 1, "scaleType": 1.5}]})",
                "lstAllStep[0].scaleType: expects an integer, got number 1.5"},
        BadCase{R"({"lstAllStep": [{"posZ": 1, "scaleType": true}]})",
                "lstAllStep[0].scaleType: expects an integer, got true"},
        BadCase{R"({"lstAllStep": [{"posZ": 5, "scaleType": 0}, {"posZ": 4.5, "scaleType": 1}]})",
                "lstAllStep[1].posZ: 4.5 is before the previous step's 5 (steps go in increasing z)"},
        // Numbers past what a step can hold.
        BadCase{R"({"lstAllStep": [{"posZ": 1e300, "scaleType": 0}]})",
                "lstAllStep[0].posZ: expects a number, got number 1e+300"},
        BadCase{R"({"passTime": -1e39, "lstAllStep": []})", "passTime: expects a number, got number -1e+39"},
        BadCase{R"({"lstAllStep": [{"posZ": 1, "scaleType": 4294967296}]})",
                "lstAllStep[0].scaleType: expects an integer, got number 4294967296"},
        // Too large for a double: the reader's own error, passed on as the file's.
        BadCase{R"({"lstAllStep": [{"posZ": 1e999, "scaleType": 0}]})", "number overflow parsing '1e999'"}));

TEST(AiDataTest, TextThatIsNotJsonSaysWhereItBroke) {
    std::string problem;
    EXPECT_FALSE(AiData::FromJson(R"({"lstAllStep": [)", problem).has_value());
    // Only a fragment is matched, since the remaining wording belongs to the JSON library. The
    // next check makes sure the library's exception tag has been stripped from the message.
    EXPECT_NE(problem.find("parse error at line 1"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("json.exception"), std::string::npos) << problem;
}

TEST(AiDataTest, ReadsStepsInOrderWithEqualPositionsAndOptionalTotals) {
    std::string problem;
    // Two steps share z 12.5, which is accepted because only a smaller z than the previous one is
    // refused. The unknown key "extra" is ignored, and the absent passTime reads as 0.
    const auto data = AiData::FromJson(
        R"({"lstAllStep": [{"posZ": 0, "scaleType": 0}, {"posZ": 12.5, "scaleType": 1},
                           {"posZ": 12.5, "scaleType": 0}, {"posZ": 30, "scaleType": 7}], "extra": 1})",
        problem);
    ASSERT_TRUE(data.has_value()) << problem;
    EXPECT_FLOAT_EQ(data->passTime, 0.0f);
    // Fatal, so the indexing below cannot run past a shorter list.
    ASSERT_EQ(data->lstAllStep.size(), 4u);
    EXPECT_FLOAT_EQ(data->lstAllStep[1].posZ, 12.5f);
    EXPECT_EQ(data->lstAllStep[1].scaleType, 1);
    EXPECT_EQ(data->lstAllStep[3].scaleType, 7) << "any non-zero type shrinks; the value is kept";
}

TEST(AiDataTest, WritesWhatItReadsBackExactlyWithShortNumbers) {
    AiData data;
    data.passTime = 27.3f;
    data.passScor = 95.0f;
    data.lstAllStep = {{0.1f, 0}, {12.3f, 1}, {40.05f, 0}};
    const std::string text = data.ToJson();
    // Pins key order, compact spacing and number form. Widened to double, 27.3f is about
    // 27.2999992, so printing it that way would give a long tail; the writer has to emit the short
    // decimal that still reads back as the same float. A whole value keeps its fraction, as in
    // 95.0.
    EXPECT_EQ(text,
              R"({"passTime":27.3,"passScor":95.0,"lstAllStep":[{"posZ":0.1,"scaleType":0},)"
              R"({"posZ":12.3,"scaleType":1},{"posZ":40.05,"scaleType":0}]})");
    std::string problem;
    const auto back = AiData::FromJson(text, problem);
    ASSERT_TRUE(back.has_value()) << problem;
    // EXPECT_EQ instead of EXPECT_FLOAT_EQ, here and in the loop, because the values must return
    // exactly; a tolerance would hide a lost last digit.
    EXPECT_EQ(back->passTime, data.passTime);
    ASSERT_EQ(back->lstAllStep.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->lstAllStep[i].posZ, data.lstAllStep[i].posZ);
        EXPECT_EQ(back->lstAllStep[i].scaleType, data.lstAllStep[i].scaleType);
    }
}

}  // namespace
}  // namespace game
