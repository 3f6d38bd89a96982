// The framework's JSON object ↔ typed map conversions: key types, the map built so far on
// a failure, and the round trip.
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/JsonUtlis.h"

namespace game::test {
namespace {

using engine::LogLevel;

// Member names are always text in JSON, so each is converted to the map's key type. A signed key
// may carry a minus, and an unsigned one reaches 4294967295, the largest 32-bit value. A whole
// number such as 2 is accepted for a double.
TEST(JsonUtlis, KeysAreConvertedToTheKeyType) {
    engine::LogCapture log;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((JsonUtlis::JsonToDic<std::int32_t, int>(R"({"1": 5, "-2": 7})")),
              (std::map<std::int32_t, int>{{1, 5}, {-2, 7}}));
    EXPECT_EQ((JsonUtlis::JsonToDic<std::uint32_t, std::string>(R"({"4294967295": "max"})")),
              (std::map<std::uint32_t, std::string>{{4294967295u, "max"}}));
    EXPECT_EQ((JsonUtlis::JsonToDic<std::string, double>(R"({"a": 1.5, "b": 2})")),
              (std::map<std::string, double>{{"a", 1.5}, {"b", 2.0}}));
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warn), 0u);
}

// Conversion stops at the first bad member, keeping those before it and dropping those after it.
// Members are taken in the order written: {"1": 2, "-1": 3, "4": 5} gives {1: 2}, whereas in
// sorted order "-1" would come first and leave the map empty.
TEST(JsonUtlis, AFailureLogsAndGivesTheMapBuiltSoFar) {
    struct Case {
        const char* name;
        const char* json;
        std::map<std::uint32_t, int> expected;
        std::string error;  // start of the error line
    };
    const std::vector<Case> cases = {
        {"not JSON", R"({"1": 2,)", {}, "@JsonUtlis parse json error !@"},
        {"not an object", "[1]", {}, "@JsonUtlis parse json error !@"},
        {"a negative key for unsigned keys", R"({"1": 2, "-1": 3, "4": 5})", {{1, 2}},
         "@JsonUtlis parse json error !@member name '-1'"},
        {"a key past 32 bits", R"({"4294967296": 1})", {}, "@JsonUtlis parse json error !@member name '4294967296'"},
        {"a key that is not a number", R"({"1": 2, "x": 3})", {{1, 2}}, "@JsonUtlis parse json error !@member name 'x'"},
        {"a value of the wrong type", R"({"1": 2, "2": "three", "3": 4})", {{1, 2}},
         "@JsonUtlis parse json error !@member '2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_EQ((JsonUtlis::JsonToDic<std::uint32_t, int>(c.json)), c.expected);
        // One failure writes one error line; the check must hold before back() is used on the
        // entries.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& line = log.entries().back().text;
        EXPECT_EQ(line.substr(0, c.error.size()), c.error);
    }
}

// The key type itself is refused, with a warning and not an error, although the name "1" would fit
// it.
TEST(JsonUtlis, AnUnhandledKeyTypeIsNamedAndGivesNothing) {
    engine::LogCapture log;
    EXPECT_TRUE((JsonUtlis::JsonToDic<std::int64_t, int>(R"({"1": 2})")).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@JsonUtlis JsonToDic un handle type = int64"));
}

TEST(JsonUtlis, AMapWrittenAndReadBackIsTheSameMap) {
    const std::map<std::int32_t, std::string> ids{{-7, "minus"}, {0, "zero"}, {12, "a \"quoted\" text"}};
    const std::string json = JsonUtlis::DicToJson(ids);
    EXPECT_EQ(json, R"({"-7":"minus","0":"zero","12":"a \"quoted\" text"})");
    EXPECT_EQ((JsonUtlis::JsonToDic<std::int32_t, std::string>(json)), ids);

    engine::LogCapture log;
    // The byte FF is never valid in UTF-8, so the text cannot be written as JSON; the caller gets
    // an empty text and one error line.
    EXPECT_EQ(JsonUtlis::DicToJson(std::map<std::string, std::string>{{"k", "\xFF"}}), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.entries().back().text.substr(0, 29), "@JsonUtlis DicToJson error !@");
}

}  // namespace
}  // namespace game::test
