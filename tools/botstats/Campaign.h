#pragma once
// The campaign behind the bot table: one profile per policy and seed that plays the levels
// from the first to the last in order, as a player does: a win moves on, a loss replays the
// level, and the bot buys upgrades between races as its policy does (only smart buys; the
// others keep their coins). A race that does not finish (over the time limit, or the wheel
// stuck) is restarted with the race window's restart button and counts as a loss. The
// campaign ends when the last level is won or after a cap of races, so a policy that is
// stuck on one level still ends. Results per race in a one-line text form for the workers.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/session/bot/AdsChoice.h"

namespace botstats {

// One profile's campaign to play. `policy` names the campaign: the bot's policy, with
// "+watch" when the bots take every video offer (e.g. "smart+watch"); plain, they skip them.
struct CampaignTask {
    std::string policy;
    int seed = 0;
};

// The campaign name of a policy with a video choice: "smart" or "smart+watch".
std::string CampaignName(const std::string& policy, bot::AdsChoice ads);
// The bot's policy and video choice of a campaign name.
std::pair<std::string, bot::AdsChoice> SplitCampaignName(const std::string& name);

struct CampaignSettings {
    std::filesystem::path dataRoot;  // packaged data
    int firstLevel = 1;              // the fresh profile's level
    int lastLevel = 50;              // a win on this level ends the campaign
    int raceCap = 200;               // races after which the campaign ends all the same
    double maxSeconds = 120.0;       // simulated seconds from a start to the stop before a restart
    double stallSeconds = 10.0;      // seconds without progress before a restart; 0 never
};

// One race of a campaign.
struct CampaignRace {
    std::string policy;
    int seed = 0;
    int race = 0;           // 1 for the campaign's first race
    int level = 0;          // the level raced
    bool finished = false;  // the wheel stopped in a finish slot (else restarted)
    int rank = -1;          // 0 = won
    int slot = -1;
    int coins = 0;          // the finish slot's coins
    int grade = -1;         // start grade the race window gave (0 perfect .. 2)
    int gold = 0;           // coins held at the start, after the purchases before it
    int acceleration = 0;   // upgrade levels at the start
    int topSpeed = 0;
    // The profile's economy since the campaign began, at the race's start: coins gained
    // (finish windows, chests, daily and offline rewards, videos) and paid (upgrades, skins),
    // skins owned, key chests opened and best prizes taken among them.
    int earned = 0;
    int spent = 0;
    int skins = 0;
    int chests = 0;
    int bestPrizes = 0;
};

// Every policy x video choice x seed, in that nesting order.
std::vector<CampaignTask> AllCampaigns(const std::vector<std::string>& policies, const std::vector<int>& seeds,
                                       const std::vector<bot::AdsChoice>& ads = {bot::AdsChoice::Skip});

// Plays one campaign in this process, calling `onRace` (if set) after each race; nothing,
// with the reason in `problem`, when the game cannot be set up or a race cannot be built or
// restarted. When the bot cannot start a race for a minute, the races so far, with the
// reason in `problem`.
std::optional<std::vector<CampaignRace>> RunCampaign(const CampaignTask& task, const CampaignSettings& settings,
                                                     std::string& problem,
                                                     const std::function<void(const CampaignRace&)>& onRace = {});

// "campaign smart 3 12 7 1 0 5 105 0 340 2 3 900 560 2 9 1": policy, seed, race, level,
// finished, rank, slot, coins, grade, gold, acceleration, top speed, earned, spent, skins,
// chests, best prizes.
std::string FormatCampaignRace(const CampaignRace& race);
std::optional<CampaignRace> ParseCampaignRace(const std::string& line);

}  // namespace botstats
