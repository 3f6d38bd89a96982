// Skins and keys: the first start, the owned list stored and read back, a stored list that
// does not parse, the catalogue and its refusals, random draws from the locked skins, the
// chest-key counter and the per-level key pickups.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/Message.h"
#include "game/GameState.h"
#include "game/rewards/ToolsModel.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// Four skins, of which only skin 0 has the other fields; the rest show that `type` alone is enough
// for an entry.
constexpr const char* kCatalogue = R"({"allTools": [
  {"type": 0, "bgImageName": "bg0", "brushImageName": "brush0", "cornerImageName": "c0", "lstBrushColor": [1, 2]},
  {"type": 1}, {"type": 2}, {"type": 3}
]})";

// Counts BOX_KEY_CNT_CHANGE sends.
struct KeyEvents {
    int count = 0;
    bool payloadEmpty = true;
    void On(const Payload& p) {
        ++count;
        // Stays false once any payload was not empty. It starts out true, so it says something
        // only when `count` is above 0.
        payloadEmpty &= p.IsNone();
    }
};

// Gives each test its own small catalogue in a temporary directory, an empty store and a reset
// game state. The model is loaded by Start(), which a test can call again to play a restart: the
// store and the catalogue file stay, the model is new.
class ToolsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test processes running side by side out of each
        // other's files; the directory is emptied first in case an earlier run left it behind.
        dir_ = fs::temp_directory_path() / ("roll-tools-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        WriteCatalogue(kCatalogue);
        engine::Resources::SetRoot(dir_);
        Prefs::DeleteAll();
        ResetGameState();
    }
    void TearDown() override {
        ResetGameState();
        Prefs::DeleteAll();
        engine::Resources::ClearCache();
        fs::remove_all(dir_);
    }
    // Replaces the catalogue, or with nullopt removes the file for the case where it is missing.
    // The cache is cleared afterwards because a text loaded earlier would otherwise be served
    // again. The stream is a temporary, so it is closed and its text written out by the end of
    // that statement.
    void WriteCatalogue(std::optional<std::string> text) {
        const fs::path file = dir_ / "bundle" / "toolsData.json";
        fs::create_directories(file.parent_path());
        if (text) {
            std::ofstream(file) << *text;
        } else {
            fs::remove(file);
        }
        engine::Resources::ClearCache();
    }
    // A later start of the game: a new model reading the same store and catalogue.
    static ToolsModel& Start() {
        // Use the reference returned here from now on; one from an earlier call belongs to the
        // instance being reset.
        ToolsModel::ResetInstance();
        ToolsModel& m = ToolsModel::inst();
        m.LoadData();
        return m;
    }

    fs::path dir_;
};

TEST_F(ToolsModelTest, FirstStartOwnsAndUsesSkinZero) {
    ToolsModel& fresh = ToolsModel::inst();
    EXPECT_FALSE(fresh.loaded());
    // Starts capturing before the load, so that anything the load logs is counted. An empty store
    // is the normal first start and must not cause a warning.
    LogCapture log;
    ToolsModel& m = Start();
    EXPECT_TRUE(m.loaded());
    EXPECT_EQ(log.Count(LogLevel::Warn) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(m.GetUseTools(), 0);
    EXPECT_EQ(m.GetToolsData(), (std::vector<int>{0}));
    EXPECT_EQ(m.GetNoToolsData(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m.toolNumber(), 1);
    EXPECT_TRUE(m.Unlock(0));
    EXPECT_FALSE(m.Unlock(1));
    EXPECT_FALSE(m.GetLastTools());
    // Loading alone has written the defaults to the store; nothing was saved by the test.
    EXPECT_EQ(Prefs::GetString(ToolsModel::kToolsAllGetKey), R"({"lstAllTools":[0]})");
    EXPECT_TRUE(Prefs::HasKey(ToolsModel::kToolsUseKey));
    // The fallback of -1 tells a stored 0 from a key that is not there, which would read as 0 with
    // the usual default.
    EXPECT_EQ(Prefs::GetInt(ToolsModel::kToolsUseKey, -1), 0);

    ASSERT_EQ(m.dicToolsData.size(), 4u);
    EXPECT_EQ(m.dicToolsData.at(0).brushImageName, "brush0");
    EXPECT_EQ(m.dicToolsData.at(0).lstBrushColor, (std::vector<int>{1, 2}));
}

TEST_F(ToolsModelTest, OwnedSkinsAndTheSkinInUseSurviveARestartInTheOrderObtained) {
    ToolsModel& m = Start();
    // Takes 3 before 1 on purpose: the stored [0,3,1] then differs from the sorted [0,1,3], so a
    // model that sorted the list would fail.
    m.SaveTools(3);
    m.SaveTools(1);
    m.SaveUseTools(3);
    EXPECT_EQ(m.GetNoToolsData(), (std::vector<int>{2}));
    EXPECT_EQ(Prefs::GetString(ToolsModel::kToolsAllGetKey), R"({"lstAllTools":[0,3,1]})");

    ToolsModel& again = Start();
    EXPECT_EQ(again.GetToolsData(), (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(again.GetUseTools(), 3);
    EXPECT_EQ(again.GetNoToolsData(), (std::vector<int>{2}));
    EXPECT_EQ(again.toolNumber(), 3);
    EXPECT_FALSE(again.GetLastTools());

    again.SaveTools(2);
    EXPECT_TRUE(again.GetLastTools());
    EXPECT_TRUE(again.GetNoToolsData().empty());
    // 0 is also the id of a skin the player owns, so the result alone does not tell that there was
    // nothing to draw.
    EXPECT_EQ(again.RandmoGetNoTool(), 0) << "nothing left to draw gives skin 0";
}

TEST_F(ToolsModelTest, OwnedListAndLastToolsFollowTheStoreNotTheCatalogue) {
    // An id no longer in the catalogue stays owned; GetLastTools then compares counts only.
    Prefs::SetInt(ToolsModel::kToolsUseKey, 1);
    // Four ids are owned and the catalogue has four skins, so the counts match and GetLastTools()
    // is true, although 9 is not in the catalogue and skin 3 is still locked.
    Prefs::SetString(ToolsModel::kToolsAllGetKey, R"({"lstAllTools":[0,1,9,2]})");
    ToolsModel& m = Start();
    EXPECT_EQ(m.GetToolsData(), (std::vector<int>{0, 1, 9, 2}));
    EXPECT_EQ(m.GetNoToolsData(), (std::vector<int>{3}));
    EXPECT_TRUE(m.GetLastTools());
}

TEST_F(ToolsModelTest, StoredOwnedListThatDoesNotParseKeepsTheSkinInUse) {
    // Each text fails in its own way: no entry at all, no JSON, a text in place of the list, a
    // text inside the list, a list without its object, and nothing in it.
    const std::optional<std::string> stored[] = {
        std::nullopt,                   // TOOLS_USE without TOOLS_ALL_GET
        "not json",
        R"({"lstAllTools":"0,2"})",
        R"({"lstAllTools":[0,"2"]})",
        R"([0,2])",
        "",
    };
    for (const auto& text : stored) {
        SCOPED_TRACE(text ? *text : "<missing>");
        Prefs::DeleteAll();
        // With skin 2 in use, every case must come out as [0,2]: skin 0 is owned in any case and
        // the skin in use is added to it.
        Prefs::SetInt(ToolsModel::kToolsUseKey, 2);
        if (text) Prefs::SetString(ToolsModel::kToolsAllGetKey, *text);
        LogCapture log;
        ToolsModel& m = Start();
        EXPECT_EQ(m.GetUseTools(), 2);
        EXPECT_EQ(m.GetToolsData(), (std::vector<int>{0, 2}));
        EXPECT_EQ(m.GetNoToolsData(), (std::vector<int>{1, 3}));
        EXPECT_EQ(Prefs::GetString(ToolsModel::kToolsAllGetKey), R"({"lstAllTools":[0,2]})") << "repaired in the store";
        // Exactly one warning, asserted before back() is called, which needs at least one entry.
        ASSERT_EQ(log.Count(LogLevel::Warn), 1u);
        EXPECT_TRUE(log.entries().back().text.starts_with("@ToolsModel TOOLS_ALL_GET ")) << log.entries().back().text;
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    // The warning names what was stored.
    Prefs::DeleteAll();
    // Here the skin in use is skin 0 itself, and the repaired list must name it once: [0], not
    // [0,0].
    Prefs::SetInt(ToolsModel::kToolsUseKey, 0);
    Prefs::SetString(ToolsModel::kToolsAllGetKey, "not json");
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Warn,
                             "@ToolsModel TOOLS_ALL_GET does not parse (not json); owning skin 0 and the skin in use (0)"));
    EXPECT_EQ(Prefs::GetString(ToolsModel::kToolsAllGetKey), R"({"lstAllTools":[0]})");
}

TEST_F(ToolsModelTest, ADamagedOwnedListKeepsTheSkinsItStillNamesAndARepeatedSkinOnce) {
    struct Case {
        std::string stored;
        std::vector<int> owned;  // skin 2 is in use
        std::string warning;     // the start of the one warning
    };
    // The first two texts are cut short. Their lists are rebuilt as skin 0, then the catalogue
    // skins still named, then the skin in use. In the second, -1 and 17 lie outside 0 to 3 and the
    // long number does not fit an int, so only 3 is kept: 0, 3, 2. The third text parses, so skin
    // 2 is not added to it.
    const Case cases[] = {
        // a write cut short keeps its skins; the skin in use comes last when it was not named
        {R"({"lstAllTools":[0,1,3)", {0, 1, 3, 2}, "@ToolsModel TOOLS_ALL_GET does not parse ({\"lstAllTools\":[0,1,3); owning skin 0, the skins it names (0, 1, 3)"},
        // numbers that are no catalogue skin are not kept
        {R"({"lstAllTools":[3,-1,17,99999999999999)", {0, 3, 2}, "@ToolsModel TOOLS_ALL_GET does not parse"},
        // a list that parses keeps its own skins and order, each once
        {R"({"lstAllTools":[0,3,3,1,0]})", {0, 3, 1}, "@ToolsModel TOOLS_ALL_GET names skin 3 more than once; kept once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::DeleteAll();
        Prefs::SetInt(ToolsModel::kToolsUseKey, 2);
        Prefs::SetString(ToolsModel::kToolsAllGetKey, c.stored);
        LogCapture log;
        ToolsModel& m = Start();
        EXPECT_EQ(m.GetToolsData(), c.owned);
        // At least one and not exactly one, as the third list repeats both 3 and 0; only the first
        // entry's text is compared.
        ASSERT_GE(log.Count(LogLevel::Warn), 1u);
        EXPECT_TRUE(log.entries().front().text.starts_with(c.warning)) << log.entries().front().text;
        // Resets the model but not the store, so the second start reads what the first one wrote
        // back and must come to the same list.
        ResetGameState();
        EXPECT_EQ(Start().GetToolsData(), c.owned) << "stored back sound";
    }
}

TEST_F(ToolsModelTest, CatalogueKeepsFileOrderForTheLockedList) {
    // The ids are out of order in the file, so that file order and sorted order give different
    // lists.
    WriteCatalogue(R"({"allTools": [{"type": 2}, {"type": 0}, {"type": 3}, {"type": 1}]})");
    ToolsModel& m = Start();
    EXPECT_EQ(m.catalogueOrder, (std::vector<int>{2, 0, 3, 1}));
    // Skin 0 is owned and drops out from the middle; the others keep their places in the file.
    EXPECT_EQ(m.GetNoToolsData(), (std::vector<int>{2, 3, 1}));
    m.SaveTools(3);
    EXPECT_EQ(m.GetNoToolsData(), (std::vector<int>{2, 1}));
}

TEST_F(ToolsModelTest, MalformedCatalogueIsRefusedNamingThePositionAndLeftEmpty) {
    struct Case {
        std::optional<std::string> text;
        const char* error;
    };
    // The id rules work together: no id twice, and each from 0 to the number of entries less one,
    // which leaves exactly 0 to n - 1. Two entries with types 0 and 2 are refused at the 2,
    // because only 0 and 1 are allowed there.
    const Case cases[] = {
        {std::nullopt, "data/bundle/toolsData.json: file not found"},
        {R"({"allTools": [{"type": 0},]})", "data/bundle/toolsData.json: not valid JSON"},
        {R"([{"type": 0}])", "data/bundle/toolsData.json: expects an object, got a list of 1"},
        {R"({"allTools": {"type": 0}})", "data/bundle/toolsData.json: allTools: expects a list, got an object"},
        {R"({})", "data/bundle/toolsData.json: allTools: missing: the catalogue needs at least skin 0"},
        {R"({"allTools": []})", "data/bundle/toolsData.json: allTools: empty: the catalogue needs at least skin 0"},
        {R"({"allTools": [{"type": 0}, 1]})", "data/bundle/toolsData.json: allTools[1]: expects an object, got number 1"},
        {R"({"allTools": [{"type": 0}, {"type": "1"}]})",
         "data/bundle/toolsData.json: allTools[1].type: expects an integer, got string \"1\""},
        {R"({"allTools": [{"type": 0}, {"type": 0}]})",
         "data/bundle/toolsData.json: allTools[1].type: skin 0 is listed twice"},
        {R"({"allTools": [{"type": 0}, {"type": 2}]})",
         "data/bundle/toolsData.json: allTools[1].type: expects a skin id from 0 to 1, got 2"},
        {R"({"allTools": [{"type": 0, "brushImageName": 3}]})",
         "data/bundle/toolsData.json: allTools[0].brushImageName: expects a string, got number 3"},
        {R"({"allTools": [{"type": 0, "lstBrushColor": [1, 0.5]}]})",
         "data/bundle/toolsData.json: allTools[0].lstBrushColor[1]: expects an integer, got number 0.5"},
        {R"({"allTools": [{"tpye": 0}]})", "data/bundle/toolsData.json: allTools[0].tpye: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        WriteCatalogue(c.text);
        Prefs::DeleteAll();
        LogCapture log;
        ToolsModel& m = Start();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        std::size_t catalogueLines = 0;  // one problem, one line (the loader adds its own for bad JSON)
        // Adds 1 for each error line that begins with the data path; a line the loader writes in
        // another form is not counted.
        for (const auto& e : log.entries()) catalogueLines += e.level == LogLevel::Error && e.text.starts_with("data/");
        EXPECT_EQ(catalogueLines, 1u);
        // One bad entry refuses the whole catalogue: sound entries listed before it, such as skin
        // 0 in several cases, are not kept either.
        EXPECT_TRUE(m.dicToolsData.empty());
        EXPECT_TRUE(m.catalogueOrder.empty());
        EXPECT_TRUE(m.GetNoToolsData().empty());
        // The player's own data is still read and written.
        EXPECT_TRUE(m.loaded());
        EXPECT_EQ(m.GetToolsData(), (std::vector<int>{0}));
        EXPECT_EQ(m.GetUseTools(), 0);
    }
}

TEST_F(ToolsModelTest, RandomLockedSkinIsOneOfTheLockedOnesAndFollowsTheSeed) {
    ToolsModel& m = Start();
    m.SaveTools(2);  // locked: 1, 3
    // Seeds the generator anew on each call, so two calls with the same seed start from the same
    // state and can be compared draw by draw.
    auto draw = [&m](std::uint64_t seed) {
        engine::Random::InitState(seed);
        std::vector<int> ids;
        // Forty draws from two skins make it next to impossible to miss one of them, and the fixed
        // seed gives the same result on every run.
        for (int i = 0; i < 40; ++i) ids.push_back(m.RandmoGetNoTool());
        return ids;
    };
    const std::vector<int> first = draw(7);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{1, 3})) << "both locked skins, nothing else";
    EXPECT_EQ(draw(7), first) << "the same seed draws the same skins";

    // Leaves 3 as the only locked skin, so the result no longer depends on the state of the
    // generator.
    m.SaveTools(1);
    EXPECT_EQ(m.RandmoGetNoTool(), 3) << "the last locked skin";
}

TEST_F(ToolsModelTest, DamagedStoredKeysAndSkinInUseAreLoggedAndReplacedBySoundValues) {
    struct Case {
        std::string_view key;
        std::optional<int> number;  // stored as a number, else as the text "abc"
        int expected;               // what the model reads and stores back
    };
    // A negative number of keys becomes 0 and one that is too large is cut to kMaxKeys; a text
    // where a number belongs reads as 0. A negative skin in use falls back to skin 0.
    const Case cases[] = {
        {ToolsModel::kCntKeyKey, -5, 0},
        {ToolsModel::kCntKeyKey, std::numeric_limits<int>::max(), ToolsModel::kMaxKeys},
        {ToolsModel::kCntKeyKey, std::nullopt, 0},
        {ToolsModel::kToolsUseKey, -1, 0},
        {ToolsModel::kToolsUseKey, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.number ? " " + std::to_string(*c.number) : " 'abc'"));
        Prefs::DeleteAll();
        if (c.number) {
            Prefs::SetInt(c.key, *c.number);
        } else {
            Prefs::SetString(c.key, "abc");
        }
        engine::LogCapture log;
        ToolsModel& m = Start();
        // The key under test decides which of the model's two values is compared.
        const int read = c.key == ToolsModel::kCntKeyKey ? m.cntKeys() : m.GetUseTools();
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(Prefs::GetInt(c.key), c.expected) << "the sound value is stored back";
        const std::string warning = "@ToolsModel stored " + std::string(c.key) + " ";
        // Looks through all entries instead of only the first, since a start with a skin in use
        // but no owned list may log a warning about that list too.
        EXPECT_TRUE(std::any_of(log.entries().begin(), log.entries().end(),
                                [&](const auto& e) { return e.text.rfind(warning, 0) == 0; }))
            << "no warning naming the key";
    }
}

TEST_F(ToolsModelTest, ChestKeysCountUpAndDownAndAnnounceEveryChange) {
    ToolsModel& m = Start();
    KeyEvents events;
    Message::AddListener(MsgType::BOX_KEY_CNT_CHANGE, Listener::Of(&events, &KeyEvents::On));

    EXPECT_EQ(m.cntKeys(), 0);
    // A refused spend leaves the count at 0 and sends nothing, so listeners hear of real changes
    // only.
    EXPECT_FALSE(m.CustomBoxKeyOnce()) << "no key to spend";
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(m.cntKeys(), 0);

    // Adds 1 and then 2: the count is 3, but there are two messages, one for each call and not one
    // for each key. Both stored keys hold the new count.
    m.AddBoxKey(1);
    m.AddBoxKey(2);
    EXPECT_EQ(m.cntKeys(), 3);
    EXPECT_EQ(Prefs::GetInt(ToolsModel::kCntKeyKey), 3);
    EXPECT_EQ(Prefs::GetInt(ToolsModel::kBoxKeysCntKey), 3);
    EXPECT_EQ(events.count, 2);

    EXPECT_TRUE(m.CustomBoxKeyOnce());
    EXPECT_EQ(m.cntKeys(), 2);
    EXPECT_EQ(Prefs::GetInt(ToolsModel::kBoxKeysCntKey), 2);
    EXPECT_EQ(events.count, 3);
    // Checked after adding as well as spending, so it covers the messages of both.
    EXPECT_TRUE(events.payloadEmpty);

    m.SetCntKeys(5);
    EXPECT_EQ(Start().cntKeys(), 5) << "the count lives in the store";
    // `events` is a local variable, so its listener has to go before the test returns and the
    // address stops being valid.
    Message::RemoveListener(MsgType::BOX_KEY_CNT_CHANGE, Listener::Of(&events, &KeyEvents::On));
}

TEST_F(ToolsModelTest, OnlyEvenLevelsCarryAKeyUntilItIsTaken) {
    ToolsModel& m = Start();
    m.SaveLevelGetKey(4);
    m.SaveLevelGetKey(7);  // stored, but odd levels never carry a key anyway
    Prefs::SetInt("LEVEL_GET_KEY6", 2);  // only 1 means taken
    struct Case {
        int level;
        // True means that there is nothing to pick up, either because the level is odd or because
        // its key was taken.
        bool noKey;  // OnGetKey
    };
    // Of the even levels only 4 was taken. Level 6 has a 2 stored, which does not count as taken,
    // so it still carries its key, as do 2, 8 and 100, for which nothing was stored.
    const Case cases[] = {{1, true}, {2, false}, {3, true}, {4, true}, {6, false}, {7, true}, {8, false}, {100, false}};
    for (const Case& c : cases) EXPECT_EQ(m.OnGetKey(c.level), c.noKey) << "level " << c.level;
    EXPECT_EQ(Prefs::GetInt("LEVEL_GET_KEY4"), 1);
    EXPECT_TRUE(Start().OnGetKey(4)) << "a taken key stays taken after a restart";
}

// Runs without the fixture, on the data directory the game ships with, and therefore has to clear
// the store, the game state and the resource cache itself.
TEST(ToolsModelShipped, ShippedCatalogueListsSkinsZeroToN) {
    engine::Resources::SetRoot(ROLL_DATA_DIR);
    Prefs::DeleteAll();
    ResetGameState();
    LogCapture log;
    ToolsModel& m = ToolsModel::inst();
    m.LoadData();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_GE(m.dicToolsData.size(), 8u);
    // Counts along with the ids as they come, so a gap, a repeat or a list that does not begin at
    // 0 fails at the first id that is off.
    int expected = 0;
    for (const auto& [id, data] : m.dicToolsData) {
        EXPECT_EQ(id, expected++);
        EXPECT_EQ(data.type, id);
    }
    ResetGameState();
    Prefs::DeleteAll();
    // Keeps the shipped catalogue from being served out of the cache to a later test in the same
    // process.
    engine::Resources::ClearCache();
}

}  // namespace
}  // namespace game
