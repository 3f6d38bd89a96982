// The text table the code builds from: its keys and source texts, translation through
// the current language, filling placeholders and the [br] line break.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UBBParser.h"
#include "game/framework/text/GameText.h"
#include "game/framework/text/LangueModel.h"
#include "game/framework/text/MyUBBParser.h"
#include "LangueFixture.h"

namespace game::test {
namespace {

using GameTextTest = LangueTest;

TEST_F(GameTextTest, SourceTextsAreUniqueAndTheShownRowsAreAsWritten) {
    std::set<std::string_view> keys, sources;
    for (const GameTextRow& row : GameText::Rows()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        EXPECT_TRUE(sources.insert(row.source).second) << row.key << " shares its source text";
    }
    // A key with a wrong source text silently shows the source: spot-check the exact bytes.
    EXPECT_EQ(GameText::COMMON_19(), "{0}[br]已经开启！");
    EXPECT_EQ(GameText::COMMON_15(), "---Please don't delete the important info below!---");
    EXPECT_EQ(GameText::OFF_LINE_COIN(), "{0}/hours");
    EXPECT_EQ(GameText::SEVEN_REWARD_1(), "Day{0}");
    EXPECT_EQ(GameText::AI_NAME_20(), "name20");
    EXPECT_EQ(GameText::AI_NAME(7), "name7");
}

TEST_F(GameTextTest, PropertiesTranslateThroughTheCurrentLanguage) {
    WriteLangue("en_US_code", R"(<langue>
  <text original="Player">You</text>
  <text original="name3">Mia</text>
  <text original="{0}倍">x{0}</text>
</langue>)");
    LangueModel::inst().LoadLangueText();
    EXPECT_EQ(GameText::PLAYER_NAME(), "You");
    EXPECT_EQ(GameText::AI_NAME_3(), "Mia");
    EXPECT_EQ(GameText::AI_NAME(3), "Mia");
    EXPECT_EQ(GameText::COMMON_23(), "x{0}");
    EXPECT_EQ(GameText::COMMON_6(), "当前取不到广告") << "no translation: the source text";
}

TEST(FormatTextTest, FillsPositionalPlaceholders) {
    const std::vector<std::string> args = {"7", "Ava"};
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"Level {0}", "Level 7"},
        {"{1} / {0} / {1}", "Ava / 7 / Ava"},
        {"{0}[br]is open", "7[br]is open"},
        {"{2} stays", "{2} stays"},          // no argument for it
        {"{} {x} {-1} { 0}", "{} {x} {-1} { 0}"},  // not placeholders
        {"open {0", "open {0"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.text, args), c.expected) << c.text;
}

// The runs' texts, with "|" where a line breaks.
std::string Lines(const std::vector<engine::ui::TextRun>& runs) {
    std::string out;
    for (const auto& run : runs) {
        out += run.text;
        if (run.lineBreak) out += "|";
    }
    return out;
}

TEST(MyUBBParserTest, BrBreaksTheLineAndItsClosingTagIsNothing) {
    MyUBBParser parser;
    const engine::ui::TextRun base;
    const std::vector<std::string> args = {"Bridges"};
    EXPECT_EQ(Lines(parser.Parse(FormatText("{0}[br]已经开启！", args), base)), "Bridges|已经开启！");
    EXPECT_EQ(Lines(parser.Parse("a[br][/br]b", base)), "a|b");
    EXPECT_EQ(Lines(parser.Parse("[color=#FF0000]3[/color] keys[br]next", base)), "3 keys|next");
}

}  // namespace
}  // namespace game::test
