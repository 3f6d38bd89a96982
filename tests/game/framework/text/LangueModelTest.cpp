// The language model: which language it starts in, the text direction it sets, loading
// the code texts and the UI texts (missing files, repeated keys), translation with the
// source text as fallback, and changing the language.
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/Translation.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIConfig.h"
#include "game/framework/text/LangueModel.h"
#include "LangueFixture.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using engine::ui::TextDirection;
using engine::ui::TranslationTable;
using engine::ui::UIConfig;

// Runs the LangueModel singleton against small XML files and checks what it reads, logs and
// answers. The model picks its starting language when inst() builds it, so a test sets the stored
// code or the device overrides first and calls Restart() to have them read again. Code texts land
// in the model's own dictionary and come back through Translation(), while UI texts land in the
// shared TranslationTable::active(). Init() loads both; LoadLangueText() and LoadUIText() load one
// each. A LogCapture has to exist before the load whose messages it checks.
constexpr const char* kFrenchCode = R"(<?xml version="1.0" encoding="utf-8"?>
<langue code="fr">
  <!-- a comment is not an entry -->
  <text original="Player">Joueur</text>
  <text original="Level {0}">Niveau {0}</text>
  <text original="{0}[br]已经开启！">{0}[br]est ouvert !</text>
</langue>
)";

// Each name is split at the dash for the lookup: "cmn0c2-n4" is found with Find("cmn0c2", "n4").
constexpr const char* kFrenchUi = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string name="cmn0c2-n4">D'accord</string>
  <string name="lby0c35-n12">Touchez pour partir !</string>
</resources>
)";

using LangueModelTest = LangueTest;

// Polish is not picked on a first start, so the country decides: PL falls back to en_US, while MY
// gives ms.
TEST_F(LangueModelTest, FirstStartTakesTheSystemLanguage) {
    struct Case {
        const char *lang, *country, *expected;
        TextDirection direction;
    } cases[] = {
        {"pl", "PL", "en_US", TextDirection::LeftToRight},
        {"pl", "MY", "ms", TextDirection::LeftToRight},
        {"ja", "JP", "ja", TextDirection::LeftToRight},
        {"ar", "SA", "ar", TextDirection::RightToLeft},
    };
    for (const Case& c : cases) {
        engine::Device::SetLanguageOverride(c.lang);
        engine::Device::SetCountryOverride(c.country);
        // The direction is static and outlives the model. Resetting it to a value no case expects
        // proves that this start wrote it; otherwise the first case's LeftToRight would satisfy
        // the next two.
        UIConfig::textDirection = TextDirection::Inherit;
        Restart();
        EXPECT_EQ(LangueModel::inst().langueCode(), c.expected) << c.lang;
        EXPECT_EQ(UIConfig::textDirection, c.direction) << c.lang;
        // The cases depend on this as well: a code stored by the first one would win over the
        // system language in those that follow.
        EXPECT_FALSE(Prefs::HasKey(LangueModel::kLangueCodeKey)) << "the system's choice is not stored";
    }
}

// The system language alone would give "de" with left to right, so both expectations can hold only
// if the stored code is read.
TEST_F(LangueModelTest, StoredLanguageWinsOverTheSystemLanguage) {
    engine::Device::SetLanguageOverride("de");
    Prefs::SetString(LangueModel::kLangueCodeKey, "ar");
    EXPECT_EQ(LangueModel::inst().langueCode(), "ar");
    EXPECT_EQ(UIConfig::textDirection, TextDirection::RightToLeft);
}

TEST_F(LangueModelTest, ChangingLanguageStoresItAndTakesEffectOnTheNextStart) {
    LangueModel& model = LangueModel::inst();
    // The next call tests the language already in use, which is only true if the model started in
    // en_US.
    ASSERT_EQ(model.langueCode(), "en_US");
    model.ChangeLangue("en_US");  // the language in use: nothing stored
    EXPECT_FALSE(Prefs::HasKey(LangueModel::kLangueCodeKey));

    // A real change writes the stored code and switches langueCode() at once; only the text
    // direction waits for the model to be built again.
    model.ChangeLangue("ar");
    EXPECT_EQ(Prefs::GetString(LangueModel::kLangueCodeKey), "ar");
    EXPECT_EQ(model.langueCode(), "ar");
    EXPECT_EQ(UIConfig::textDirection, TextDirection::LeftToRight) << "direction is set when the model starts";
    Restart();
    LangueModel::inst();  // the next start-up creates the model again
    EXPECT_EQ(UIConfig::textDirection, TextDirection::RightToLeft);

    // The model is fetched anew because the reference at the top was taken before Restart(). Going
    // from ar to fr also shows that a start sets left to right again and does not merely switch
    // right to left on.
    LangueModel::inst().ChangeLangue("fr");
    Restart();
    EXPECT_EQ(LangueModel::inst().langueCode(), "fr");
    EXPECT_EQ(UIConfig::textDirection, TextDirection::LeftToRight);
}

// The index counts from zero in lstLangueCode, so en_US is 0 and pl is 17. A code outside the list
// gives -1, which a caller must check before using it as a position.
TEST_F(LangueModelTest, IndexOfLangueInTheOfferedList) {
    EXPECT_EQ(LangueModel::lstLangueCode.size(), 20u);
    EXPECT_EQ(LangueModel::lstLangueCode.front(), "en_US");
    EXPECT_EQ(LangueModel::lstLangueCode.back(), "ar");
    EXPECT_EQ(LangueModel::inst().IndexOfLangue(), 0);
    Prefs::SetString(LangueModel::kLangueCodeKey, "pl");
    Restart();
    EXPECT_EQ(LangueModel::inst().IndexOfLangue(), 17);
    Prefs::SetString(LangueModel::kLangueCodeKey, "xx");
    Restart();
    EXPECT_EQ(LangueModel::inst().langueCode(), "xx") << "a stored code not offered is still used";
    EXPECT_EQ(LangueModel::inst().IndexOfLangue(), -1);
}

// The whole source text is the key, including {0} and [br], and placeholders come back unfilled. A
// text without an entry is returned unchanged.
TEST_F(LangueModelTest, CodeTextsTranslateAndMissingTextsShowTheirSource) {
    WriteLangue("fr_code", kFrenchCode);
    Prefs::SetString(LangueModel::kLangueCodeKey, "fr");
    // Created before inst(), so that warnings from building the model count as well as those from
    // loading.
    LogCapture log;
    LangueModel& model = LangueModel::inst();
    model.LoadLangueText();
    EXPECT_EQ(log.Count(engine::LogLevel::Warn) + log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LangueModel: 3 code texts of fr loaded"));
    EXPECT_EQ(model.Translation("Player"), "Joueur");
    EXPECT_EQ(model.Translation("Level {0}"), "Niveau {0}");
    EXPECT_EQ(model.Translation("{0}[br]已经开启！"), "{0}[br]est ouvert !");
    EXPECT_EQ(model.Translation("MAX"), "MAX");
    EXPECT_EQ(model.Translation("当前取不到广告"), "当前取不到广告");
    EXPECT_EQ(model.Translation(""), "");
    // Still three after the failed lookups above: asking for an unknown text must not add it to
    // the dictionary.
    EXPECT_EQ(model.dicCodeText().size(), 3u);
}

TEST_F(LangueModelTest, MissingFilesAreLoggedAndKeepWhatWasLoaded) {
    WriteLangue("fr_code", kFrenchCode);
    WriteLangue("fr_ui", kFrenchUi);
    Prefs::SetString(LangueModel::kLangueCodeKey, "fr");
    LangueModel& model = LangueModel::inst();
    model.Init();
    ASSERT_EQ(model.Translation("Player"), "Joueur");
    // Confirms that both tables hold French before the failed load; without that, finding the old
    // texts afterwards would prove nothing.
    ASSERT_NE(TranslationTable::active().Find("cmn0c2", "n4"), nullptr);

    // ChangeLangue switches the code on the live model, so the next Init() looks for the pl files
    // while the French texts are still loaded.
    model.ChangeLangue("pl");  // no Polish files in this folder
    LogCapture log;
    model.Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "un find langue code text @pl"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "un find langue ui text @pl"));
    EXPECT_EQ(model.Translation("Player"), "Joueur") << "the table is left as it was";
    ASSERT_NE(TranslationTable::active().Find("cmn0c2", "n4"), nullptr);
    EXPECT_EQ(*TranslationTable::active().Find("cmn0c2", "n4"), "D'accord");
}

// With nothing loaded earlier there is no older text to keep, so the UI table stays empty and
// Translation() hands back its argument.
TEST_F(LangueModelTest, MissingFileOnFirstLoadShowsSourceTexts) {
    LogCapture log;
    LangueModel::inst().Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "un find langue code text @en_US"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "un find langue ui text @en_US"));
    EXPECT_EQ(LangueModel::inst().Translation("当前取不到广告"), "当前取不到广告");
    EXPECT_TRUE(TranslationTable::active().empty());
}

TEST_F(LangueModelTest, RepeatedKeyStopsLoadingThereAndIsLoggedWithFileAndKey) {
    WriteLangue("en_US_code", R"(<langue>
  <text original="Player">One</text>
  <text original="MAX">Top</text>
  <text original="Player">Two</text>
  <text original="Level {0}">Stage {0}</text>
</langue>)");
    WriteLangue("en_US_ui", R"(<resources>
  <string name="cmn0c2-n4">Fine</string>
  <string name="cmn0c2-n4">Again</string>
  <string name="lby0c6-n4">Later</string>
</resources>)");
    LogCapture log;
    LangueModel& model = LangueModel::inst();
    // One call loads both files, and the repeat in the code texts does not keep the UI texts from
    // being read.
    model.Init();
    EXPECT_EQ(model.Translation("Player"), "One");
    EXPECT_EQ(model.Translation("MAX"), "Top");
    EXPECT_EQ(model.Translation("Level {0}"), "Level {0}") << "entries after the repeat are not read";
    EXPECT_EQ(*TranslationTable::active().Find("cmn0c2", "n4"), "Fine");
    EXPECT_EQ(TranslationTable::active().Find("lby0c6", "n4"), nullptr);
    EXPECT_TRUE(LoggedError(log, "Langue/en_US_code:4: original \"Player\" is repeated"));
    EXPECT_TRUE(LoggedError(log, "Langue/en_US_ui:3: name \"cmn0c2-n4\" is repeated"));
}

// A successful load replaces the table instead of merging into it, so an entry set beforehand
// disappears. A missing file, by contrast, leaves the table alone.
TEST_F(LangueModelTest, UiTextsReplaceTheWholeTable) {
    TranslationTable::active().Set("old0c1", "n1", "stale");
    WriteLangue("en_US_ui", R"(<resources><string name="cmn0c2-n4">Fine</string></resources>)");
    LangueModel::inst().LoadUIText();
    EXPECT_EQ(TranslationTable::active().Find("old0c1", "n1"), nullptr);
    ASSERT_NE(TranslationTable::active().Find("cmn0c2", "n4"), nullptr);
}

TEST_F(LangueModelTest, UiTextsReachTheirOwnPackageOnly) {
    // Two packages whose items and elements share ids: a name holds the package id too.
    std::filesystem::create_directories(root_ / "UI");
    for (auto [file, id, text] : {std::tuple{"A", "pka", "one"}, std::tuple{"B", "pkb", "uno"}}) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before AddPackage reads it.
        std::ofstream(root_ / "UI" / (std::string(file) + ".json"))
            << R"({"id": ")" << id << R"(", "name": ")" << file
            << R"(", "items": [{"id": "c1", "type": "component", "name": "Card", "size": [200, 50],
                  "children": [{"type": "text", "id": "n1", "name": "label", "size": [200, 50], "text": ")"
            << text << R"("}]}]})";
    }
    // The key is package id, item id, dash, element id: pka + c1 + n1. Package B has the same c1
    // and n1 under pkb, so its label must keep "uno".
    WriteLangue("en_US_ui", R"(<resources><string name="pkac1-n1">ONE</string></resources>)");
    LangueModel::inst().LoadUIText();
    ASSERT_NE(engine::ui::UIPackage::AddPackage("UI/A"), nullptr);
    ASSERT_NE(engine::ui::UIPackage::AddPackage("UI/B"), nullptr);
    auto a = engine::ui::UIPackage::CreateObject("A", "Card");
    auto b = engine::ui::UIPackage::CreateObject("B", "Card");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->asCom()->GetChild("label")->text(), "ONE");
    EXPECT_EQ(b->asCom()->GetChild("label")->text(), "uno");
    engine::ui::UIPackage::RemoveAllPackages();
}

// The second text element is never closed. The sound "Player" entry before it is dropped too,
// unlike a repeated key, which keeps the entries read before it.
TEST_F(LangueModelTest, BrokenFileLoadsNothingAndSaysWhere) {
    WriteLangue("en_US_code", "<langue>\n  <text original=\"Player\">Joueur</text>\n  <text original=\"MAX\">MAX\n</langue>");
    LogCapture log;
    LangueModel::inst().LoadLangueText();
    EXPECT_TRUE(LoggedError(log, "Langue/en_US_code:"));
    EXPECT_EQ(LangueModel::inst().Translation("Player"), "Player");
}

}  // namespace
}  // namespace game::test
