// The campaign part of the bot table on fake campaigns: the result lines workers hand back,
// the AI bands cut to the campaign's levels, the per-band figures, the report's rows and
// the picture's bars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/botstats/Campaign.h"
#include "tools/botstats/CampaignPicture.h"
#include "tools/botstats/CampaignReport.h"
#include "tools/botstats/EconomyReport.h"
#include "tools/botstats/WorkerPool.h"

namespace botstats {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

// The rank decides the finish: 0 is a win, and any negative rank makes an unfinished race, with
// the finished flag false, -1 in the next field and 0 in place of 105. The five economy fields
// that end the struct are not listed, so they keep their defaults, which the line test below
// expects to print as 0.
CampaignRace Race(const char* policy, int seed, int race, int level, int rank, int grade, int gold, int acc, int top) {
    return {policy, seed, race, level, rank >= 0, rank, rank >= 0 ? 5 : -1, rank >= 0 ? 105 : 0, grade, gold, acc, top};
}

// smart: wins 1, 2, loses then wins 3, wins 6 (band 6-9); hold: loses 1 twice then stops.
std::vector<CampaignRace> Campaigns() {
    // Gold and the two upgrade levels are what the campaign holds at that race, so they change
    // from row to row. The summary, report and picture tests all derive their expected figures
    // from these seven rows, so changing one means working those figures out again.
    return {
        Race("smart", 1, 1, 1, 0, 0, 0, 0, 0),   Race("smart", 1, 2, 2, 0, 0, 100, 1, 0),
        Race("smart", 1, 3, 3, 2, 1, 90, 1, 1),  Race("smart", 1, 4, 3, 0, 0, 200, 2, 1),
        Race("smart", 1, 5, 6, 0, 0, 50, 3, 2),  Race("hold", 1, 1, 1, 3, 2, 0, 0, 0),
        Race("hold", 1, 2, 1, -1, 2, 80, 0, 0),
    };
}

TEST(CampaignLines, RoundTrip) {
    // The lines are compared after a second formatting, so no equality operator on the struct is
    // needed. The literal strings further down pin the field order, which a round trip by itself
    // would not show.
    for (const CampaignRace& race : Campaigns()) {
        const std::string line = FormatCampaignRace(race);
        const auto back = ParseCampaignRace(line);
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(FormatCampaignRace(*back), line);
    }
    // Row 2 in order: seed 1, race 3, level 3, finished 1, rank 2, then 5 and 105, grade 1, gold
    // 90, upgrade levels 1 and 1, and five economy zeros.
    EXPECT_EQ(FormatCampaignRace(Campaigns()[2]), "campaign smart 1 3 3 1 2 5 105 1 90 1 1 0 0 0 0 0");
    CampaignRace rich = Campaigns()[2];
    // The plus sign must stay inside a single word, since the fields are separated by spaces. The
    // economy values all differ, so two swapped fields would change the line.
    rich.policy = "smart+watch";
    rich.earned = 900;
    rich.spent = 560;
    rich.skins = 2;
    rich.chests = 9;
    rich.bestPrizes = 1;
    const std::string line = FormatCampaignRace(rich);
    EXPECT_EQ(line, "campaign smart+watch 1 3 3 1 2 5 105 1 90 1 1 900 560 2 9 1");
    const auto back = ParseCampaignRace(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->policy, "smart+watch");
    EXPECT_EQ(back->earned, 900);
    EXPECT_EQ(back->bestPrizes, 1);
}

TEST(CampaignLines, BrokenLinesAreRefused) {
    // In turn: an empty line, one number short of the sixteen, a wrong leading word, a finished
    // flag of 7 where 0 or 1 belongs, a trailing extra word, and a word where the race number
    // belongs.
    for (const char* line : {"", "campaign smart 1 3 3 1 2 5 105 1 90 1 1 0 0 0 0",
                             "race smart 1 3 3 1 2 5 105 1 90 1 1 0 0 0 0 0",
                             "campaign smart 1 3 3 7 2 5 105 1 90 1 1 0 0 0 0 0",
                             "campaign smart 1 3 3 1 2 5 105 1 90 1 1 0 0 0 0 0 x",
                             "campaign smart 1 three 3 1 2 5 105 1 90 1 1 0 0 0 0 0"}) {
        EXPECT_FALSE(ParseCampaignRace(line)) << "'" << line << "'";
    }
}

TEST(CampaignTasks, EveryPolicyAndSeedOnceAndSharedWithoutOverlap) {
    const std::vector<CampaignTask> tasks = AllCampaigns({"none", "smart"}, {1, 2, 3});
    ASSERT_EQ(tasks.size(), 6u);
    // Seeds run fastest: indexes 0 to 2 are "none" with seeds 1 to 3, so index 3 starts "smart" at
    // seed 1 again.
    EXPECT_EQ(tasks[3].policy, "smart");
    EXPECT_EQ(tasks[3].seed, 1);
    // Six tasks do not divide evenly among four workers, yet the shares must still add up to six.
    std::size_t total = 0;
    for (int k = 0; k < 4; ++k) total += TasksOf(tasks, k, 4).size();
    EXPECT_EQ(total, tasks.size());
}

TEST(CampaignTasks, EachVideoChoiceIsACampaignOfItsOwnName) {
    // The nesting is policy, then video choice, then seed: 2 x 2 x 2 gives 8. Index 2 is therefore
    // the first watching campaign of "hold", and index 7 the last choice and seed of "smart".
    const std::vector<CampaignTask> tasks =
        AllCampaigns({"hold", "smart"}, {1, 2}, {bot::AdsChoice::Skip, bot::AdsChoice::Watch});
    ASSERT_EQ(tasks.size(), 8u);
    EXPECT_EQ(tasks[0].policy, "hold");
    EXPECT_EQ(tasks[2].policy, "hold+watch");
    EXPECT_EQ(tasks[7].policy, "smart+watch");
    EXPECT_EQ(tasks[7].seed, 2);
    struct Case {
        const char* name;
        const char* policy;
        bot::AdsChoice ads;
    };
    // A suffix with no policy in front of it is not split off: "+watch" stays whole as the policy
    // name and the choice falls back to Skip.
    for (const Case& c : {Case{"smart", "smart", bot::AdsChoice::Skip}, Case{"smart+watch", "smart", bot::AdsChoice::Watch},
                          Case{"+watch", "+watch", bot::AdsChoice::Skip}}) {
        const auto [policy, ads] = SplitCampaignName(c.name);
        EXPECT_EQ(policy, c.policy) << c.name;
        EXPECT_EQ(ads, c.ads) << c.name;
    }
}

// Each race is charged what changed up to the next race's start of the same campaign, in the
// band of the level it raced; a campaign's last race is counted but not charged.
TEST(CampaignEconomy, ChangesUpToTheNextStartChargedToTheRacesBand) {
    // The economy values are running totals at the start of a race, not amounts per race. What a
    // race brought is the next row's total minus its own, so a row makes sense only beside its
    // successor of the same name and seed.
    auto step = [](const char* name, int seed, int race, int level, int earned, int spent, int acc, int skins,
                   int chests, int best) {
        CampaignRace r = Race(name, seed, race, level, 0, 0, 0, acc, 0);
        r.earned = earned;
        r.spent = spent;
        r.skins = skins;
        r.chests = chests;
        r.bestPrizes = best;
        return r;
    };
    // Listed out of order: the tool gathers them from workers.
    const std::vector<CampaignRace> races = {
        step("smart", 1, 3, 6, 300, 100, 1, 1, 0, 0),   // band 6-9, last: not charged
        step("smart", 1, 1, 1, 0, 0, 0, 1, 0, 0),       // band 1-5: +120 coins
        step("smart", 1, 2, 5, 120, 0, 0, 1, 0, 0),     // band 1-5: +180 coins, one level bought for 100
        step("smart", 2, 1, 1, 0, 0, 0, 1, 0, 0),       // another seed: +240 coins, 3 chests, 1 best prize
        step("smart", 2, 2, 6, 240, 0, 0, 1, 3, 1),     // last of seed 2
        step("hold", 1, 1, 1, 0, 0, 0, 1, 0, 0),        // a name not asked for
    };
    const std::vector<LevelBand> bands = {{1, 5}, {6, 9}};
    // The table is indexed by policy and then by band, both in the order passed in.
    const auto table = EconomyByBand(races, {"smart", "smart+watch"}, bands);
    ASSERT_EQ(table.size(), 2u);
    const EconomySummary& early = table[0][0];
    EXPECT_EQ(early.races, 3);
    EXPECT_EQ(early.charged, 3);
    EXPECT_EQ(early.campaigns, 2);
    // Seed 1 goes 0, 120, 300, which gives 120 and 180; seed 2 goes 0 to 240. The sum is 540, and
    // over 3 charged races that is the 180 per race checked below. The level 5 race keeps its 180
    // although the following race lies in the next band.
    EXPECT_DOUBLE_EQ(early.earned, 120 + 180 + 240);
    EXPECT_DOUBLE_EQ(early.spent, 100);
    EXPECT_DOUBLE_EQ(early.upgrades, 1);
    EXPECT_DOUBLE_EQ(early.chests, 3);
    EXPECT_DOUBLE_EQ(early.bestPrizes, 1);
    EXPECT_DOUBLE_EQ(early.perRace(early.earned), 180.0);
    EXPECT_DOUBLE_EQ(early.racesPer(early.upgrades), 3.0);
    // Campaign averages divide by the two seeds seen in the band, not by its three races: 3 chests
    // / 2 = 1.5.
    EXPECT_DOUBLE_EQ(early.perCampaign(early.chests), 1.5);
    // Both races here are the last of their seed, so there is nothing to charge, and the average
    // must come out as 0 rather than divide by zero.
    const EconomySummary& late = table[0][1];
    EXPECT_EQ(late.races, 2);
    EXPECT_EQ(late.charged, 0);
    EXPECT_DOUBLE_EQ(late.perRace(late.earned), 0.0);
    // A policy that was asked for but has no races still gets its place in the table, so indexes
    // keep matching the names.
    EXPECT_EQ(table[1][0].races, 0);

    const std::string md = WriteEconomyReport(races, {"smart", "smart+watch"}, bands);
    // Spending is 100 / 3, printed as 33, and one upgrade over two campaigns is 0.5. The skin
    // count does not change, so it shows 0.0 per campaign and a dash for races per skin.
    EXPECT_THAT(md, HasSubstr("| smart | 1-5 | 3 | 180 | 33 | 0.5 | 3.0 | 0.0 | - | 1.5 | 0.5 |"));
    // The races are counted, but with none charged every average is a dash, not a zero that would
    // read as a measurement.
    EXPECT_THAT(md, HasSubstr("| smart | 6-9 | 2 | - | - | - | - | - | - | - | - |"));
    EXPECT_THAT(md, ::testing::Not(HasSubstr("smart+watch |")));
}

TEST(CampaignBands, TheAiBandsCutToTheCampaign) {
    const std::vector<LevelBand> ai{{1, 5}, {6, 9}, {10, 15}, {16, 30}, {31, 60}, {61, 9999}};
    // Level 50 falls inside 31-60, so that band is shortened to 31-50, and 61-9999 is dropped
    // because it lies wholly beyond the end.
    const std::vector<LevelBand> cut = BandsWithin(ai, 1, 50);
    ASSERT_EQ(cut.size(), 5u);
    EXPECT_EQ(cut.back().Name(), "31-50");
    const std::vector<LevelBand> middle = BandsWithin(ai, 7, 12);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0].Name(), "7-9");
    EXPECT_EQ(middle[1].Name(), "10-12");
    // A band cut down to one level is named by that number alone, without a dash.
    EXPECT_EQ(BandsWithin(ai, 9, 9)[0].Name(), "9");
}

TEST(CampaignBands, ReadFromTheDataFolderOrNamedWhenBroken) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("campaign_bands_" + std::to_string(::getpid()));
    fs::create_directories(root / "cfg");
    const fs::path file = root / "cfg" / "aiLevelData.json";
    std::string problem;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // ReadAiBands opens the file.
    std::ofstream(file) << R"([{"levelMin": 1, "levelMax": 4, "rangeMin": 0, "rangeMax": 0},
                               {"levelMin": 5, "levelMax": 99, "rangeMin": 1, "rangeMax": 2}])";
    const auto bands = ReadAiBands(root, problem);
    ASSERT_TRUE(bands) << problem;
    ASSERT_EQ(bands->size(), 2u);
    EXPECT_EQ((*bands)[1].first, 5);
    EXPECT_EQ((*bands)[1].last, 99);
    // Opening the file again truncates it. The single entry now lacks levelMax, and the message
    // must name both the file and the entry's index.
    std::ofstream(file) << R"([{"levelMin": 1}])";
    EXPECT_FALSE(ReadAiBands(root, problem));
    EXPECT_THAT(problem, HasSubstr("aiLevelData.json: [0]"));
    fs::remove_all(root);
    EXPECT_FALSE(ReadAiBands(root, problem));
    EXPECT_THAT(problem, HasSubstr("cannot be read"));
}

TEST(CampaignSummary, PerBandWinRateGradeCoinsAndUpgrades) {
    const BandRates rates = RatesByBand(Campaigns(), {"smart", "hold"}, {{1, 5}, {6, 9}, {10, 15}});
    const CampaignSummary& smartFirst = rates.summaries[0][0];
    EXPECT_EQ(smartFirst.races, 4);
    // Levels 1, 2, 3 and 3 fall in this band, with three wins in four races. The lost race's grade
    // of 1 gives the mean of 0.25, and the acceleration levels 0, 1, 1, 2 average 1.0.
    EXPECT_DOUBLE_EQ(smartFirst.winRate(), 0.75);
    EXPECT_DOUBLE_EQ(smartFirst.meanGrade(), 0.25);
    EXPECT_DOUBLE_EQ(smartFirst.meanGold(), (0 + 100 + 90 + 200) / 4.0);
    EXPECT_DOUBLE_EQ(smartFirst.meanAcceleration(), 1.0);
    EXPECT_DOUBLE_EQ(smartFirst.meanTopSpeed(), 0.5);
    EXPECT_DOUBLE_EQ(rates.summaries[0][1].winRate(), 1.0);
    EXPECT_EQ(rates.summaries[0][2].races, 0) << "a band never reached";
    const CampaignSummary& hold = rates.summaries[1][0];
    EXPECT_EQ(hold.races, 2);
    EXPECT_EQ(hold.wins, 0) << "an unfinished race is a loss";
}

TEST(CampaignReport, RowsPerPolicyAndBand) {
    const std::string md = WriteCampaignReport(Campaigns(), {"smart", "hold"}, {{1, 5}, {6, 9}, {10, 15}},
                                               {.firstLevel = 1, .lastLevel = 6, .raceCap = 2, .picture = "p.png"});
    EXPECT_THAT(md, HasSubstr("## Campaign: levels 1-6, seeds 1\n"));
    EXPECT_THAT(md, HasSubstr("![Campaign win rate per band](p.png)"));
    // The last two figures are races per campaign and the level reached. For "hold" the level is
    // 1.0 although it won nothing, so reaching a level counts without winning it.
    EXPECT_THAT(md, HasSubstr("| smart | 1 | 1 | 5.0 | 6.0 |\n")) << "won level 6, the last";
    EXPECT_THAT(md, HasSubstr("| hold | 1 | 0 | 2.0 | 1.0 |\n"));
    EXPECT_THAT(md, HasSubstr("| smart | 75.0 % | 100.0 % | - |\n"));
    // A band that was raced and lost shows 0.0 %, while bands without races show a dash.
    EXPECT_THAT(md, HasSubstr("| hold | 0.0 % | - | - |\n"));
    // The mean gold of 390 / 4 = 97.5 is printed as 98.
    EXPECT_THAT(md, HasSubstr("| 1-5 | 4 | 75.0 % | 0.25 | 98 | 1.0 | 0.5 |\n"));
    EXPECT_THAT(md, HasSubstr("| 10-15 | 0 | - | - | - | - | - |\n"));
}

TEST(CampaignPicture, BarsAsHighAsTheirWinRateInThePolicysColour) {
    const BandRates rates = RatesByBand(Campaigns(), {"smart", "hold"}, {{1, 5}, {6, 9}});
    const Picture picture = DrawCampaign(rates);
    ASSERT_GT(picture.width, 0);
    ASSERT_EQ(picture.rgb.size(), 3u * picture.width * picture.height);
    // Each column of the picture: how many pixels have the policy's colour.
    auto tallest = [&](std::uint32_t colour) {
        int best = 0;
        // The scan stops at three quarters of the width because the legend to the right uses the
        // same colours and would be counted as bars.
        for (int x = 0; x < picture.width * 3 / 4; ++x) {
            int n = 0;
            for (int y = 0; y < picture.height; ++y) n += picture.At(x, y) == colour ? 1 : 0;
            best = std::max(best, n);
        }
        return best;
    };
    const int smart = tallest(PolicyColour(0));
    const int hold = tallest(PolicyColour(1));
    EXPECT_GT(smart, 100) << "smart's 100 % bar";
    EXPECT_EQ(hold, 0) << "hold never won: no bar (its legend lies right of the plot)";

    const fs::path file = fs::temp_directory_path() / ("campaign_" + std::to_string(::getpid()) + ".png");
    std::string problem;
    ASSERT_TRUE(WritePng(picture, file, problem)) << problem;
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file starts with a non-text byte followed by the letters PNG, so the comparison skips
    // the first byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    fs::remove(file);
    // The folder does not exist, so the write must return false and put the path in the message.
    EXPECT_FALSE(WritePng(picture, "/nonexistent-folder/x.png", problem));
    EXPECT_THAT(problem, HasSubstr("/nonexistent-folder/x.png"));
}

}  // namespace
}  // namespace botstats
