// Reading the ad configuration: the shipped file, the problems a bad text gives (with the
// key path or the line and column), and the per-country variants.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/services/ads/AdCfg.h"

namespace game::test {
namespace {

// Follows each listed scene through the parsed configuration: FindScene gives its groups, each
// group code is looked up in cfg.groups, each unit code in cfg.units, and the unit's channel leads
// to an application id. A broken link along that path fails with the scene, group or unit named.
TEST(AdCfgTest, TheShippedConfigurationReadsCleanAndCoversEveryPlacementTheGameUses) {
    engine::Resources::SetRoot(ROLL_DATA_DIR);
    const AdCfgText text = ChooseAdCfgText("");
    // Checked before the walk, since the results below say something about the packaged file only
    // if the text came from there.
    ASSERT_EQ(text.source, "cfg/AdCfg");
    const AdCfgRead read = ReadAdCfg(text.text, text.source);
    // Compared with an empty list instead of tested with empty(), so a failure prints the problem
    // lines themselves.
    EXPECT_EQ(read.problems, std::vector<std::string>{});
    const AdCfg& cfg = read.cfg;
    for (const char* scene :
         {"scn_insert_game_start", "scn_insert_awake", "scn_insert_settle", "scn_insert_game_exit", "scn_insert_quest",
          "scn_video_settle", "scn_video_skinpercent", "scn_video_skin", "scn_video_common", "scn_video_lotto",
          "scn_video_login", "scn_video_coinstage", "scn_video_skip", "scn_video_unlock", "scn_video_timegift",
          "scn_banner"}) {
        const AdSceneInfo* info = cfg.FindScene(scene);
        // ASSERT, because info is dereferenced right after; a missing scene ends the test here.
        ASSERT_NE(info, nullptr) << scene;
        ASSERT_FALSE(info->groups.empty()) << scene;
        // Every group and unit a scene names exists, and its units serve the scene's kind.
        const std::string name = scene;
        // The wanted kind comes from the scene's name: scn_video_skip has the video prefix and
        // wants reward_video, scn_banner must match as a whole, and the rest, such as
        // scn_insert_quest, wants interstitial. A scene added to the list with another prefix
        // would be held to interstitial too.
        const AD_TYPE want = name.starts_with("scn_video") ? AD_TYPE::reward_video
                             : name == "scn_banner"          ? AD_TYPE::banner
                                                             : AD_TYPE::interstitial;
        for (const AdGroupBrief& brief : info->groups) {
            const auto group = std::find_if(cfg.groups.begin(), cfg.groups.end(),
                                            [&](const AdGroupRawData& g) { return g.code == brief.group; });
            // Must stop the test on a miss: the loop below reads through the iterator, which is
            // not allowed at end().
            ASSERT_NE(group, cfg.groups.end()) << scene << " " << brief.group;
            for (const AdUnitBrief& u : group->units) {
                const auto unit = std::find_if(cfg.units.begin(), cfg.units.end(),
                                               [&](const AdUnitRawData& r) { return r.code == u.unit; });
                ASSERT_NE(unit, cfg.units.end()) << brief.group << " " << u.unit;
                EXPECT_EQ(unit->type(), want) << scene << " " << u.unit;
                EXPECT_FALSE(cfg.AppId(unit->channel()).empty()) << "no application id for " << u.unit;
            }
        }
    }
}

struct BadText {
    const char* name;
    const char* text;
    // Matched as a prefix, so the reader may add detail after it, such as the parser's own words
    // after "not valid JSON".
    const char* problem;           // the first problem line
    // Records left in the result although the text had a problem; a faulty record is dropped
    // whole, its good neighbours stay.
    std::size_t unitsKept;
    std::size_t scenesKept;
};

TEST(AdCfgTest, ABadTextNamesTheSourceAndThePositionAndKeepsTheGoodRecords) {
    // In the first text the second line is two spaces, "units", a colon, a space, then [1,] so the
    // stray bracket stands at column 15: 2:15. The wrong reqcd drops units[1] and keeps units[0],
    // hence 1 unit; the bad policy deep inside scene s drops all of s and keeps t, hence 1 scene.
    // 4294967296 is 2^32, one more than 32 bits can hold.
    const BadText cases[] = {
        {"not JSON", "{\n  \"units\": [1,]\n}", "cfg/AdCfg: 2:15: not valid JSON", 0, 0},
        {"empty", "", "cfg/AdCfg: 1:1: not valid JSON", 0, 0},
        {"not an object", "[1]", "cfg/AdCfg: expects an object, got a list of 1", 0, 0},
        {"wrong field type",
         R"({"units":[{"code":"a","format":"banner"},{"code":"b","format":"banner","reqcd":"x"}]})",
         "cfg/AdCfg: units[1].reqcd: expects a number, got string \"x\"", 1, 0},
        {"unknown kind", R"({"units":[{"code":"a","format":"video"}]})", "cfg/AdCfg: units[0].format: unknown kind \"video\"",
         0, 0},
        {"integer too large", R"({"scenes":[{"code":"s","interval":4294967296}]})",
         "cfg/AdCfg: scenes[0].interval: expects an integer, got number 4294967296", 0, 0},
        {"bad policy", R"({"scenes":[{"code":"s","groups":[{"group":"g","policy":5}]},{"code":"t"}]})",
         "cfg/AdCfg: scenes[0].groups[0].policy: expects 0, 1 or 2, got 5", 0, 1},
        {"list expected", R"({"scenes":{"code":"s"}})", "cfg/AdCfg: scenes: expects a list, got an object", 0, 0},
        {"nested variants",
         R"({"scenes":[{"code":"s","countries":[{"code":"US","countries":[]}]}]})",
         "cfg/AdCfg: scenes[0].countries[0].countries: a country variant cannot have variants of its own", 0, 0},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before ReadAdCfg runs, as the problem is logged during the read.
        engine::LogCapture log;
        const AdCfgRead read = ReadAdCfg(c.text, "cfg/AdCfg");
        ASSERT_FALSE(read.problems.empty());
        EXPECT_TRUE(read.problems.front().starts_with(c.problem)) << read.problems.front();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, read.problems.front()));
        EXPECT_EQ(read.cfg.units.size(), c.unitsKept);
        EXPECT_EQ(read.cfg.scenes.size(), c.scenesKept);
    }
}

// A variant replaces the scene's values as a whole and does not merge with them; only the first
// entry for a country counts.
TEST(AdCfgTest, TheFirstVariantOfTheDevicesCountryReplacesTheScenesGroups) {
    const char* text = R"({"scenes":[
        {"code":"s","interval":1,"groups":[{"group":"base"}],
         "countries":[{"code":"US","interval":2,"groups":[{"group":"us1"},{"group":"base"}]},
                      {"code":"US","groups":[{"group":"us2"}]},
                      {"code":"DE","groups":[]}]},
        {"code":"t","groups":[{"group":"base"}]}]})";
    struct Case {
        const char* country;
        std::vector<std::string> groups;  // of scene s
        int interval;
    };
    // US takes its first entry, so us2 never appears. FR has no entry and keeps the base values.
    // DE gives no interval and an empty group list, and gets 0 and no groups, not the scene's 1
    // and "base".
    const Case cases[] = {{"US", {"us1", "base"}, 2}, {"FR", {"base"}, 1}, {"DE", {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // Read anew in each round, because ApplyCountryVariants changes the configuration in
        // place.
        AdCfgRead read = ReadAdCfg(text, "cfg/AdCfg");
        ASSERT_TRUE(read.problems.empty());
        ApplyCountryVariants(read.cfg, c.country);
        std::vector<std::string> groups;
        for (const AdGroupBrief& g : read.cfg.scenes[0].groups) groups.push_back(g.group);
        EXPECT_EQ(groups, c.groups);
        // The variant's own code is the country, "US"; it must not overwrite the scene's code, by
        // which scenes are found.
        EXPECT_EQ(read.cfg.scenes[0].code, "s");
        EXPECT_EQ(read.cfg.scenes[0].interval, c.interval);
        EXPECT_EQ(read.cfg.scenes[1].groups.size(), 1u) << "a scene without variants is left alone";
    }
}

TEST(AdCfgTest, AnUnknownPlatformIsGooglesNetworkAndTheRemoteTextWinsOverTheResource) {
    AdUnitRawData unit;
    for (const auto& [platform, channel] : std::vector<std::pair<std::string, AD_CHANNEL>>{
             {"facebook", AD_CHANNEL::facebook}, {"iron", AD_CHANNEL::iron}, {"admob", AD_CHANNEL::admob},
             {"google", AD_CHANNEL::admob}, {"", AD_CHANNEL::admob}}) {
        unit.platform = platform;
        // channel() follows the current platform text, so one unit can be reused. "google" has no
        // channel of its own name and lands on admob.
        EXPECT_EQ(unit.channel(), channel) << platform;
    }
    const AdCfgText remote = ChooseAdCfgText(R"({"scenes":[]})");
    // The source differs from the "cfg/AdCfg" of the packaged file, which tells the two apart in
    // problem lines.
    EXPECT_EQ(remote.source, "Ad_Cfg_V6");
    EXPECT_EQ(remote.text, R"({"scenes":[]})");
}

}  // namespace
}  // namespace game::test
