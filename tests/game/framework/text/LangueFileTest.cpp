// The checks of the language files shared by the game's loader and the validator: what a
// well-made file reads as, and each fault named with the file and line.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "game/framework/text/LangueFile.h"

namespace game::test {
namespace {

// Feeds short XML texts as bytes to ReadLangueFileBytes and compares the entries and problems that
// come back, without touching the disk. The name passed as third argument only labels the
// problems, as in "f.xml:2:". Many faults do not stop the reading, so a result can hold problems
// and entries side by side, and the tests check both. A table of FaultCase rows covers one fault
// each; the other tests cover mixed and faultless files and the helpers for paths and names.
struct FaultCase {
    const char* what;
    // Selects the expected markup: CodeText wants <langue>, <text> and original, UiText wants
    // <resources>, <string> and name.
    LangueFileKind kind;
    std::string_view bytes;
    std::string_view problem;  // part of the single problem expected
    std::size_t entries;       // entries read all the same
};

TEST(LangueFileTest, EachFaultIsNamedWithFileAndLine) {
    const FaultCase cases[] = {
        {"wrong root", LangueFileKind::CodeText, "<resources>\n<text original=\"a\">b</text></resources>",
         "f.xml:1: the root element is <resources>, not <langue>", 1},
        {"wrong element", LangueFileKind::CodeText, "<langue>\n<string original=\"a\">b</string></langue>",
         "f.xml:2: <string> where <text> is expected", 1},
        {"no original: the empty key", LangueFileKind::CodeText, "<langue>\n\n<text>b</text></langue>",
         "f.xml:3: <text> has no attribute original", 1},
        {"empty translation", LangueFileKind::CodeText, "<langue><text original=\"MAX\"></text></langue>",
         "original \"MAX\" has an empty text", 1},
        {"markup in a text", LangueFileKind::CodeText, "<langue><text original=\"a\">x<b/>y</text></langue>",
         "original \"a\": markup inside the text", 1},
        {"not XML", LangueFileKind::CodeText, "<langue>\n<text original=\"a\">b</langue>",
         "f.xml:2: not well-formed XML", 0},
        {"only a comment", LangueFileKind::UiText, "<!-- nothing -->", "f.xml:1: not well-formed XML", 0},
        {"UI root", LangueFileKind::UiText, "<langue><string name=\"a-b\">x</string></langue>",
         "the root element is <langue>, not <resources>", 1},
        {"UI name without hyphen", LangueFileKind::UiText, "<resources><string name=\"cmn0c2\">x</string></resources>",
         "name \"cmn0c2\" is not <package id><item id>-<element id>", 0},
        {"UI name with an empty half", LangueFileKind::UiText, "<resources><string name=\"-n4\">x</string></resources>",
         "is not <package id><item id>-<element id>", 0},
        {"UI without name", LangueFileKind::UiText, "<resources><string>x</string></resources>",
         "<string> has no attribute name", 0},
        {"repeated key", LangueFileKind::UiText,
         "<resources><string name=\"a-1\">x</string><string name=\"a-2\">y</string>\n<string name=\"a-1\">z</string></resources>",
         "f.xml:2: name \"a-1\" is repeated; the entries from here on are not read", 2},
    };
    for (const FaultCase& c : cases) {
        LangueFileRead read = ReadLangueFileBytes(c.kind, c.bytes, "f.xml");
        // Stops the test unless there is exactly one problem, because Describe(0) below needs one
        // to describe. The message makes the same distinction for an empty list.
        ASSERT_EQ(read.problems.size(), 1u) << c.what << ": " << (read.problems.empty() ? "" : read.Describe(0));
        // A substring match, which is why some rows can leave out the file and line.
        EXPECT_NE(read.Describe(0).find(c.problem), std::string::npos) << c.what << ": " << read.Describe(0);
        EXPECT_EQ(read.entries.size(), c.entries) << c.what;
    }
}

TEST(LangueFileTest, NamelessUiTextsAreNoEntriesAndSoNeverRepeat) {
    // The nameless texts stand before and between the named ones. Were they stored under an empty
    // key, as code texts are, z would repeat the key of x and end the reading before a-2.
    LangueFileRead read = ReadLangueFileBytes(
        LangueFileKind::UiText,
        "<resources><string>x</string><string name=\"a-1\">y</string><string>z</string>"
        "<string name=\"a-2\">w</string></resources>",
        "f.xml");
    // One problem for each nameless text, x and z.
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_FALSE(read.stoppedAtRepeat);
    ASSERT_EQ(read.entries.size(), 2u);
    // a-2 comes after the second nameless text, so finding it proves that the reading went on to
    // the end.
    EXPECT_EQ(read.entries[1].key, "a-2");
}

TEST(LangueFileTest, WellMadeFileReadsInOrderWithTextAsWritten) {
    LangueFileRead read = ReadLangueFileBytes(LangueFileKind::CodeText, R"(<?xml version="1.0" encoding="utf-8"?>
<!-- translators' note -->
<langue code="fr">
  <text original="Player">Joueur</text>  <!-- name tag -->
  <text original="a &amp; b">c &lt; d</text>
  <text original="{0}[br]已经开启！">{0}[br]est ouvert !</text>
  <text original=" spaced ">  kept  </text>
</langue>)", "fr_code");
    EXPECT_TRUE(read.problems.empty()) << read.Describe(0);
    ASSERT_EQ(read.entries.size(), 4u);
    EXPECT_EQ(read.entries[0].key, "Player");
    EXPECT_EQ(read.entries[0].line, 4);
    // Entities are decoded in the attribute as well as in the text, so keys compare equal to the
    // plain source string.
    EXPECT_EQ(read.entries[1].key, "a & b");
    EXPECT_EQ(read.entries[1].text, "c < d");
    EXPECT_EQ(read.entries[2].text, "{0}[br]est ouvert !");
    // Outer spaces survive in both key and text; trimming the key would stop it from matching a
    // source text that has them.
    EXPECT_EQ(read.entries[3].key, " spaced ");
    EXPECT_EQ(read.entries[3].text, "  kept  ");
}

TEST(LangueFileTest, ResourcePaths) {
    // The kind picks the suffix, _code or _ui, and the path carries no file extension.
    EXPECT_EQ(LangueFilePath(LangueFileKind::CodeText, "zh_CN"), "Langue/zh_CN_code");
    EXPECT_EQ(LangueFilePath(LangueFileKind::UiText, "ar"), "Langue/ar_ui");
    std::string_view item, element;
    ASSERT_TRUE(SplitUiTextName("lby0c35-n12-x", item, element));
    // The package id and item id stay joined in one piece. Splitting at the last hyphen instead
    // would give "lby0c35-n12" and "x".
    EXPECT_EQ(item, "lby0c35");
    EXPECT_EQ(element, "n12-x");  // split at the first hyphen
}

}  // namespace
}  // namespace game::test
