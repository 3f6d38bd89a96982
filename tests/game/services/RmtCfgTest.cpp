// The remote values as the game reads them: the platform and store prefixes, the typed
// readers and their defaults before and after the defaults are handed to the service.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteFetchAnswer.h"
#include "game/services/RmtCfg.h"
#include "game/services/RmtCfgDef.h"
#include "tests/game/framework/FrameworkTest.h"

namespace game::test {
namespace {

using Published = std::map<std::string, std::string>;

// These tests feed remote values into the game's RemoteConfig singleton and check what the RmtCfg
// readers make of them. The values go in as a fetch answer that MakeFetchEvent wraps and
// FetchCfgComplete takes over; the readers then look keys up, convert the text and fall back on
// defaults. RmtCfg gives only its built-in defaults until InitRmtCfg has run, so most tests
// initialise first and publish second. All of this state lives in singletons, which is why the
// table-driven tests call ResetGameState before each row.
class RmtCfgTest : public FrameworkTest {
protected:
    // The defaults handed over (the service is not ready, so nothing is fetched), then a
    // fetch that publishes `values` arrives.
    static void InitAndPublish(const Published& values) {
        RmtCfgDef::InitDefault();
        RmtCfg::inst().InitRmtCfg();
        Publish(values);
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
    // calling test goes on and its own expectations fail as well.
    static void Publish(const Published& values) {
        RemoteFetchAnswer answer;
        answer.values = values;
        ASSERT_TRUE(RemoteConfig::inst().FetchCfgComplete(MakeFetchEvent(answer)));
    }
};

TEST_F(RmtCfgTest, PrefixedKeysAreLookedUpBeforeThePlainKey) {
    // Each row checks a text key and a boolean key together, so the prefix lookup is exercised
    // through two kinds of reader.
    struct Case {
        const char* name;
        Published published;
        std::string adCfg;  // what AdCfgJsonStr reads
        bool showNative;    // what ShowNativeAd reads
    };
    // The expected order is and_store_, then and_, then the plain key, then the default. With
    // "{store}" under and_store_Ad_Cfg_V6 and "{and}" under and_Ad_Cfg_V6, the reader gives
    // "{store}". The last row shows that a key's presence decides, not its content: the empty
    // and_Ad_Cfg_V6 stops the search before "{plain}" is reached.
    const std::vector<Case> cases = {
        {"nothing published: the defaults", {}, "", true},
        {"plain keys only", {{"Ad_Cfg_V6", "{plain}"}, {"ShowNativeAd", "False"}}, "{plain}", false},
        {"platform and store prefix over the plain key",
         {{"and_store_Ad_Cfg_V6", "{store}"}, {"Ad_Cfg_V6", "{plain}"},
          {"and_store_ShowNativeAd", "False"}, {"ShowNativeAd", "True"}},
         "{store}", false},
        {"platform prefix over the plain key",
         {{"and_Ad_Cfg_V6", "{and}"}, {"Ad_Cfg_V6", "{plain}"}, {"and_ShowNativeAd", "False"}},
         "{and}", false},
        {"both prefixes before the platform prefix alone",
         {{"and_store_Ad_Cfg_V6", "{store}"}, {"and_Ad_Cfg_V6", "{and}"},
          {"and_store_ShowNativeAd", "True"}, {"and_ShowNativeAd", "False"}},
         "{store}", true},
        {"a store prefix without the platform prefix is not a key the game reads",
         {{"store_Ad_Cfg_V6", "{store only}"}, {"store_ShowNativeAd", "False"}}, "", true},
        {"a published empty text wins over the plain key", {{"and_Ad_Cfg_V6", ""}, {"Ad_Cfg_V6", "{plain}"}}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A key published by one row must not answer for the next; the store_ row, for instance,
        // expects the defaults right after a row that published prefixed keys.
        ResetGameState();
        InitAndPublish(c.published);
        EXPECT_EQ(RmtCfg::inst().AdCfgJsonStr(), c.adCfg);
        EXPECT_EQ(RmtCfg::inst().ShowNativeAd(), c.showNative);
    }
}

// FormatKey only joins text, so it also builds "store_K", a form the lookup test above shows the
// readers do not use.
TEST_F(RmtCfgTest, FormatKeyJoinsThePrefixesInOrder) {
    EXPECT_EQ(RmtCfg::FormatKey("K", true, true), "and_store_K");
    EXPECT_EQ(RmtCfg::FormatKey("K", true, false), "and_K");
    EXPECT_EQ(RmtCfg::FormatKey("K", false, true), "store_K");
    EXPECT_EQ(RmtCfg::FormatKey("K", false, false), "K");
}

TEST_F(RmtCfgTest, BeforeTheDefaultsAreHandedOverEveryReaderGivesItsOwnDefault) {
    // Values put in force by a fetch, but the defaults were never handed over.
    Publish({{"Ad_Cfg_V6", "{x}"}, {"Ignore_Event", "game_end"}, {"ShowNativeAd", "False"},
             {"Fb_Native_Ad_Trap_Count", "4"}, {"AD_Ist_Policys", "{ist}"}, {"Itl_Cnt_To_New_Gift_Open", "9"},
             {"Lb_Game_Order", "a,b"}});
    // A reference to the singleton, so the checks after InitRmtCfg see the changed state through
    // the same name.
    const RmtCfg& cfg = RmtCfg::inst();
    ASSERT_FALSE(cfg.hasInit);
    EXPECT_EQ(cfg.AdCfgJsonStr(), "");
    EXPECT_EQ(cfg.IgnoreEvent(), "");
    EXPECT_TRUE(cfg.ShowNativeAd());
    EXPECT_EQ(cfg.FbNativeAdTrapCount(), 0);
    // Unlike the ad configuration, whose default is an empty text, the policy falls back on a JSON
    // text.
    EXPECT_EQ(cfg.AdIstPolicy(), RmtDef::DEF_AD_IST_POLICY);
    EXPECT_EQ(cfg.ItlCntToNewGiftOpen(), 2);
    EXPECT_TRUE(cfg.GameOrder().empty());

    // Nothing is published again: the values fetched earlier were kept, and initialising is enough
    // for all seven readers to switch to them.
    RmtCfg::inst().InitRmtCfg();
    EXPECT_TRUE(cfg.hasInit);
    EXPECT_EQ(cfg.AdCfgJsonStr(), "{x}");
    EXPECT_EQ(cfg.IgnoreEvent(), "game_end");
    EXPECT_FALSE(cfg.ShowNativeAd());
    EXPECT_EQ(cfg.FbNativeAdTrapCount(), 4);
    EXPECT_EQ(cfg.AdIstPolicy(), "{ist}");
    EXPECT_EQ(cfg.ItlCntToNewGiftOpen(), 9);
    EXPECT_EQ(cfg.GameOrder(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RmtCfgTest, TheDefaultsHandedOverAreInForceUntilAFetchPublishesAKey) {
    RmtCfgDef::InitDefault();
    RmtCfg::inst().InitRmtCfg();  // adds the gift count and the ignore list to the table
    // The service is asked directly here, below RmtCfg's typed readers, so defaults come back as
    // the raw text that was handed over.
    const RemoteConfig& service = RemoteConfig::inst();
    EXPECT_EQ(service.GetRemoteConfigValue("Ad_Interstitial_Cd_Sec"), "60");
    EXPECT_EQ(service.GetRemoteConfigValue("Ad_Interstitial_Ratio"), "1");
    EXPECT_EQ(service.GetRemoteConfigValue("ShowNativeAd"), "True");
    EXPECT_EQ(service.GetRemoteConfigValue("Ad_Channel_Rmd_Seed"), "8,2");
    EXPECT_EQ(RmtCfg::inst().ItlCntToNewGiftOpen(), 2);
    EXPECT_FALSE(service.HasRemoteConfig("Ad_Interstitial_Cd_Sec")) << "a default is not a fetched value";
    // A key with neither a default nor a fetched value reads as an empty text, so an empty answer
    // alone does not tell a missing key from an empty one.
    EXPECT_EQ(service.GetRemoteConfigValue("Not_A_Key"), "");

    Publish({{"Ad_Interstitial_Cd_Sec", "90"}});
    EXPECT_TRUE(service.HasRemoteConfig("Ad_Interstitial_Cd_Sec"));
    EXPECT_EQ(service.GetRemoteConfigInt("Ad_Interstitial_Cd_Sec"), 90);
    EXPECT_EQ(service.GetRemoteConfigValue("Ad_Channel_Rmd_Seed"), "8,2") << "unpublished keys keep their defaults";

    // A later fetch that fails leaves the values in force as they are.
    RemoteFetchAnswer failed;
    failed.status = RemoteFetchStatus::Failed;
    // The return value tells whether the answer was taken over. After the failure the key must
    // still read 90, the last fetched value, and not go back to the default 60.
    EXPECT_FALSE(RemoteConfig::inst().FetchCfgComplete(MakeFetchEvent(failed)));
    EXPECT_EQ(service.GetRemoteConfigInt("Ad_Interstitial_Cd_Sec"), 90);
}

TEST_F(RmtCfgTest, TypedReadersConvertTheTextAndFallBackOnTextsThatAreNotTheirType) {
    // The reader is a plain function pointer, which lambdas without captures convert to. The
    // common 64-bit result lets whole numbers and booleans share one table.
    struct Case {
        const char* key;
        const char* text;
        std::int64_t (*read)();
        std::int64_t expected;
        const char* warning;  // "" = none
    };
    const auto trap = [] { return RmtCfg::inst().FbNativeAdTrapCount(); };
    const auto clicks = [] { return RmtCfg::inst().AdNativeItstDailyClickMax(); };
    // The conversion to a function pointer needs exactly the declared return type, so the boolean
    // is widened here to 0 or 1.
    const auto native = [] { return std::int64_t{RmtCfg::inst().ShowNativeAd()}; };
    const auto gift = [] { return RmtCfg::inst().ItlCntToNewGiftOpen(); };
    // A number counts only if the whole text is one that fits: "7.5" is not cut to 7, "3 " fails
    // on its trailing space, and the 20-digit text is beyond the 64-bit maximum of
    // 9223372036854775807. An empty text gives the default without a warning.
    const std::vector<Case> cases = {
        {"Fb_Native_Ad_Trap_Count", "7", trap, 7, ""},
        {"Fb_Native_Ad_Trap_Count", "-3", trap, -3, ""},
        {"Fb_Native_Ad_Trap_Count", "7.5", trap, 0,
         "@RmtCfg Fb_Native_Ad_Trap_Count is not a whole number: '7.5'; 0 used"},
        {"Ad_Native_Itst_Daily_Click_Max", "12", clicks, 12, ""},
        {"Ad_Native_Itst_Daily_Click_Max", "99999999999999999999", clicks, 0,
         "@RmtCfg Ad_Native_Itst_Daily_Click_Max is not a whole number: '99999999999999999999'; 0 used"},
        {"ShowNativeAd", "false", native, 0, ""},
        {"ShowNativeAd", "FALSE", native, 0, ""},
        {"ShowNativeAd", "no", native, 1, "@RmtCfg ShowNativeAd is not True or False: 'no'; true used"},
        {"Itl_Cnt_To_New_Gift_Open", "", gift, 2, ""},
        {"Itl_Cnt_To_New_Gift_Open", "3 ", gift, 2, "@RmtCfg Itl_Cnt_To_New_Gift_Open is not a whole number: '3 '; 2 used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.text + "'");
        ResetGameState();
        InitAndPublish({{c.key, c.text}});
        // The capture starts after the values are published, so only warnings logged by the read
        // itself are counted.
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        // An empty warning text starts with its terminating zero, which selects the branch that
        // expects no warning at all.
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warn, c.warning));
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Warn), 0u);
        }
    }
}

// An empty policy counts as not set, whereas the ad configuration reader returns a published empty
// text as it is. ",a,,b," splits into five pieces, three of them empty, which leaves a and b in
// their order.
TEST_F(RmtCfgTest, EmptyPolicyTextsFallBackToTheirJsonDefaultsAndTheGameOrderDropsEmptyPieces) {
    InitAndPublish({{"AD_Ist_Policys", ""}, {"AD_Ch_Policys", "{ch}"}, {"Lb_Game_Order", ",a,,b,"}});
    EXPECT_EQ(RmtCfg::inst().AdIstPolicy(), RmtDef::DEF_AD_IST_POLICY);
    EXPECT_EQ(RmtCfg::inst().AdChPolicy(), "{ch}");
    EXPECT_EQ(RmtCfg::inst().GameOrder(), (std::vector<std::string>{"a", "b"}));
    // The JSON defaults are JSON.
    EXPECT_FALSE(nlohmann::json::parse(RmtDef::DEF_AD_IST_POLICY, nullptr, false).is_discarded());
    // This parse throws on malformed text, which also fails the test, so the syntax of this
    // default is checked along with the number of its policies.
    EXPECT_EQ(nlohmann::json::parse(RmtDef::DEF_AD_CH_POLICY)["policy"].size(), 4u);
}

}  // namespace
}  // namespace game::test
