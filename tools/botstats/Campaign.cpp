/*
 * Plays one profile through race after race in a single in-process session and turns each race
 * into a record, which the last two functions write to and read from one line of text. RunCampaign
 * drives the frames: the race flow looks first, then the bot, then the time and stall checks run,
 * then the game steps and the economy is looked at. A start signal in the trace makes StartWatch
 * freeze the coins, upgrades and totals of that moment. When the race ends or is restarted, those
 * frozen figures go into its record, so a race's own prize first shows in a later one.
 */
#include "tools/botstats/Campaign.h"

#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/framework/CharModel.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ChestPrizes.h"
#include "game/rewards/ToolsModel.h"
#include "game/session/RaceRestart.h"
#include "game/session/Session.h"
#include "game/session/bot/Autoplay.h"
#include "game/session/bot/AutoplayPolicy.h"
#include "game/session/bot/RaceFlow.h"
#include "game/wheels/WheelPlayer.h"
#include "tools/airecord/PersonBot.h"

namespace botstats {
namespace {

constexpr const char* kPersonPolicy = "person";
constexpr float kStallMetres = 0.5f;       // progress along z that counts as moving on
constexpr double kStartPatience = 60.0;    // seconds a waiting race may go without a start
constexpr std::string_view kWatchSuffix = "+watch";

// The profile's coins, skins and keys, looked at once a frame: what went up and down since
// the campaign began. A key spent opens a chest; the best prize is the skin, or the best
// coins, that the same frame's chest paid.
class EconomyWatch {
public:
    // Compares the profile with the previous look and adds the difference to the totals. The first
    // look only sets the baseline, so coins held at the outset count as neither earned nor spent.
    // Only the net change between two looks is seen: 100 coins gained and 60 paid in between count
    // as 40 earned.
    void Look() {
        const int gold = game::CharModel::inst().gold();
        const int skins = game::ToolsModel::inst().toolNumber();
        const int keys = game::ToolsModel::inst().cntKeys();
        if (seen_) {
            if (gold > gold_) earned += gold - gold_;
            if (gold < gold_) spent += gold_ - gold;
            if (keys < keys_) {
                chests += keys_ - keys;
                // Tested only when a key went, so a skin bought without one is no prize. The coin
                // gain must match the best prize exactly, and one look adds at most one best
                // prize.
                if (skins > skins_ || gold - gold_ == game::ChestPrizes::kBestCoins) ++bestPrizes;
            }
        }
        seen_ = true;
        gold_ = gold;
        skins_ = skins;
        keys_ = keys;
    }
    int skins() const { return skins_; }

    int earned = 0;
    int spent = 0;
    int chests = 0;
    int bestPrizes = 0;

private:
    bool seen_ = false;
    int gold_ = 0;
    int skins_ = 0;
    int keys_ = 0;
};

// What stood when the race window sent its start signal.
class StartWatch {
public:
    // The listener keeps this object's address and a reference to `economy`, so the economy has to
    // outlive the watch. RunCampaign declares it first, which makes it the later of the two to be
    // destroyed.
    explicit StartWatch(EconomyWatch& economy) {
        id_ = engine::Trace::AddListener(
            [this, &economy](std::string_view, const engine::TraceFields& fields) {
                // A message without a type reads as empty and is passed over like every other
                // message that is not the start.
                if (fields.value("type", "") != "RACING_WHEEL_GAME_START") return;
                started = true;
                // The signal can come between two of the frame loop's looks. Looking here first
                // brings the totals up to this moment, so a purchase made just before the start is
                // in this race's figures.
                economy.Look();
                earned = economy.earned;
                spent = economy.spent;
                skins = economy.skins();
                chests = economy.chests;
                bestPrizes = economy.bestPrizes;
                at = engine::Time::realtimeSinceStartupAsDouble();
                // Stays -1 when the signal carries no grade.
                grade = fields.value("payload", -1);
                gold = game::CharModel::inst().gold();
                acceleration = game::RacingWheelModel::StoredUpgradeLevel(game::RacingWheelModel::kAddSpeedLevelKey);
                topSpeed = game::RacingWheelModel::StoredUpgradeLevel(game::RacingWheelModel::kMaxSpeedLevelKey);
            },
            "msg");
    }
    // Without this the trace would go on calling into a destroyed object. Copying is ruled out for
    // the same reason: a copy would share the id and remove the listener twice.
    ~StartWatch() { engine::Trace::RemoveListener(id_); }
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;

    bool started = false;  // since the last Take
    double at = 0.0;
    int grade = -1;
    int gold = 0;
    int acceleration = 0;
    int topSpeed = 0;
    int earned = 0;
    int spent = 0;
    int skins = 0;
    int chests = 0;
    int bestPrizes = 0;

private:
    int id_ = 0;
};

// Builds the session from the task: simulated clock with a fixed start, user data kept in memory
// and the task's seed, so campaigns share no saved profile.
session::SessionDescription Describe(const CampaignTask& task, const CampaignSettings& settings) {
    session::SessionDescription d;
    d.seed = static_cast<std::uint64_t>(task.seed);
    d.clock = {.simulated = true, .start = session::kFixedClockStart};
    d.dataRoot = settings.dataRoot;
    d.userData = session::UserData::InMemory;
    d.crashLog = false;
    d.level = settings.firstLevel;
    d.raceWanted = true;
    const auto [policyName, ads] = SplitCampaignName(task.policy);
    d.ads = ads;
    // The person bot is not an autoplay policy. For it the autoplay setting keeps its default, and
    // RunCampaign builds the bot itself.
    if (policyName != kPersonPolicy) {
        if (const auto policy = bot::ParseAutoplayPolicy(policyName)) d.autoplay = *policy;
    }
    return d;
}

}  // namespace

std::string CampaignName(const std::string& policy, bot::AdsChoice ads) {
    return ads == bot::AdsChoice::Watch ? policy + std::string(kWatchSuffix) : policy;
}

std::pair<std::string, bot::AdsChoice> SplitCampaignName(const std::string& name) {
    // "smart+watch" splits into "smart" and Watch. The name must be longer than the suffix, so a
    // bare "+watch" stays a plain name rather than giving an empty policy.
    if (name.size() > kWatchSuffix.size() && name.ends_with(kWatchSuffix))
        return {name.substr(0, name.size() - kWatchSuffix.size()), bot::AdsChoice::Watch};
    return {name, bot::AdsChoice::Skip};
}

// The seed changes fastest: policies smart and hold with seeds 1 and 2 and one video choice give
// smart 1, smart 2, hold 1, hold 2.
std::vector<CampaignTask> AllCampaigns(const std::vector<std::string>& policies, const std::vector<int>& seeds,
                                       const std::vector<bot::AdsChoice>& ads) {
    std::vector<CampaignTask> tasks;
    for (const std::string& policy : policies) {
        for (bot::AdsChoice choice : ads) {
            for (int seed : seeds) tasks.push_back({CampaignName(policy, choice), seed});
        }
    }
    return tasks;
}

std::optional<std::vector<CampaignRace>> RunCampaign(const CampaignTask& task, const CampaignSettings& settings,
                                                     std::string& problem,
                                                     const std::function<void(const CampaignRace&)>& onRace) {
    const std::string policyName = SplitCampaignName(task.policy).first;
    // Describe passes over a name it cannot parse without a word, so a wrong name has to be caught
    // here, before the session is built. Off is refused too, as nobody would play.
    if (policyName != kPersonPolicy) {
        const auto policy = bot::ParseAutoplayPolicy(policyName);
        if (!policy || *policy == bot::AutoplayPolicy::Off) {
            problem = fmt::format("unknown policy '{}'", task.policy);
            return std::nullopt;
        }
    }
    session::Session game(Describe(task, settings));
    if (!game.problem().empty()) {
        problem = game.problem();
        return std::nullopt;
    }
    bot::RaceFlow& flow = *game.flow();
    bot::Autoplay* autoplay = game.autoplay();
    // Declared after the session, so it is destroyed first: the bot holds references to the
    // session's input and race flow.
    std::unique_ptr<racetools::PersonBot> person;
    if (policyName == kPersonPolicy)
        person = std::make_unique<racetools::PersonBot>(static_cast<std::uint64_t>(task.seed), *game.input(), flow);
    EconomyWatch economy;
    StartWatch start(economy);

    std::vector<CampaignRace> races;
    // Adds one race to the list. The figures at the start come from StartWatch; the result comes
    // from the race flow for a finished race only, so a restarted one keeps the record's defaults,
    // such as rank -1.
    auto record = [&](bool finished) {
        CampaignRace race;
        race.policy = task.policy;
        race.seed = task.seed;
        race.race = static_cast<int>(races.size()) + 1;
        race.finished = finished;
        race.grade = start.grade;
        race.gold = start.gold;
        race.acceleration = start.acceleration;
        race.topSpeed = start.topSpeed;
        race.earned = start.earned;
        race.spent = start.spent;
        race.skins = start.skins;
        race.chests = start.chests;
        race.bestPrizes = start.bestPrizes;
        if (finished) {
            const bot::RaceResult& result = flow.lastResult();
            race.level = result.level;
            race.rank = result.rank;
            race.slot = result.slot;
            race.coins = result.coins;
        } else {
            race.level = game::GameControl::inst() ? game::GameControl::inst()->_levelNumber : 0;
        }
        races.push_back(race);
        // From here until the next start signal `start.at` belongs to the race just noted.
        // Clearing the flag keeps the time and stall checks from using it.
        start.started = false;
        if (onRace) onRace(race);
    };

    const double frameDt = game.description().frameDt;
    int finishedSeen = 0;
    float furthest = 0.0f;     // the player's furthest z since progress was last noted
    double progressAt = -1.0;  // when it was noted
    double waitingSince = -1.0;
    // Restarted races count towards the cap as well, so a bot that never finishes still comes to
    // an end.
    while (static_cast<int>(races.size()) < settings.raceCap && !game.engine().quitDelivered()) {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        flow.BeforeFrame(now);
        // The flow's count going up marks a new result. It is noted before the bots act, while
        // `lastResult` still belongs to that race.
        if (flow.racesFinished() > finishedSeen) {
            finishedSeen = flow.racesFinished();
            record(true);
            progressAt = -1.0;
            // A win has moved the profile on by now: with a last level of 50 the campaign ends
            // once the profile stands at 51.
            if (game::CharModel::inst().GetLevel() > settings.lastLevel) break;
        }
        if (autoplay) autoplay->BeforeFrame(now);
        if (person) person->BeforeFrame(now);

        if (flow.waitingForStart()) {
            // Simulated time, counted over one unbroken wait; a frame in which the flow is not
            // waiting clears it.
            if (waitingSince < 0.0) waitingSince = now;
            if (now - waitingSince > kStartPatience) {
                // Something on the screen keeps the bot from the race window: the campaign ends
                // here with the races it has, and the caller names it.
                problem = fmt::format("the {} bot did not start the race of level {} within {} s; the campaign "
                                      "ends there", task.policy, game::GameControl::inst()->_levelNumber,
                                      kStartPatience);
                break;
            }
        } else {
            waitingSince = -1.0;
        }
        if (flow.racing() && start.started) {
            const float z = game::GameControl::inst()->_wheel->transform().position().z;
            // Progress is measured from the last noted point, not from the last frame, so a slow
            // wheel still gets there: noted at 10.0, a z of 10.3 changes nothing and 10.5 is
            // noted. Rolling back never counts. A negative time takes the current place as the new
            // baseline, which a new race needs because its z starts lower than where the last one
            // ended.
            if (progressAt < 0.0 || z >= furthest + kStallMetres) {
                furthest = z;
                progressAt = now;
            }
            // Half a frame is added so that rounding in the summed clock cannot cost an extra
            // frame: with frames of 0.02 s and a limit of 120 s, 119.995 s is already over time.
            const bool overTime = now - start.at + frameDt * 0.5 >= settings.maxSeconds;
            const bool stalled = settings.stallSeconds > 0.0 && now - progressAt >= settings.stallSeconds;
            if (overTime || stalled) {
                // A player restarts a race that goes nowhere; the restart is refused only in
                // the final run into the slots, which then ends by itself or over time.
                if (session::RestartRace().empty()) {
                    // An empty answer means that the restart was made. The abandoned race is noted
                    // as unfinished, which leaves the flow's count of finished races out of it.
                    record(false);
                    progressAt = -1.0;
                } else if (now - start.at > settings.maxSeconds * 2.0) {
                    // A refused restart is tried again each frame while the race is over time or
                    // stalled. Past twice the limit, 240 s for a limit of 120, the campaign is
                    // given up and its earlier races are dropped with it.
                    problem = fmt::format("the race of level {} neither ends nor can be restarted",
                                          game::GameControl::inst()->_levelNumber);
                    return std::nullopt;
                }
            }
        }
        game.Frame();
        // Looking after every frame keeps gains and payments of different frames apart; a rarer
        // look would net them against each other.
        economy.Look();
        if (!game.buildProblem().empty()) {
            problem = game.buildProblem();
            return std::nullopt;
        }
    }
    return races;
}

std::string FormatCampaignRace(const CampaignRace& r) {
    // ParseCampaignRace reads the fields back by position, so a new field has to be added in both
    // functions at the same place. Spaces part the fields, so a policy name must not contain one.
    return fmt::format("campaign {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}", r.policy, r.seed, r.race,
                       r.level, r.finished ? 1 : 0, r.rank, r.slot, r.coins, r.grade, r.gold, r.acceleration,
                       r.topSpeed, r.earned, r.spent, r.skins, r.chests, r.bestPrizes);
}

std::optional<CampaignRace> ParseCampaignRace(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    CampaignRace r;
    int finished = 0;
    if (!(in >> word) || word != "campaign") return std::nullopt;
    // A missing field or a word where a number belongs fails the whole chain, and the line is
    // refused.
    if (!(in >> r.policy >> r.seed >> r.race >> r.level >> finished >> r.rank >> r.slot >> r.coins >> r.grade >>
          r.gold >> r.acceleration >> r.topSpeed >> r.earned >> r.spent >> r.skins >> r.chests >> r.bestPrizes)) {
        return std::nullopt;
    }
    if (finished != 0 && finished != 1) return std::nullopt;
    r.finished = finished == 1;
    std::string rest;
    // Words left over refuse the line too, so a longer line, say one with an extra field, is not
    // half read. Blanks at the end do no harm.
    if (in >> rest) return std::nullopt;
    return r;
}

}  // namespace botstats
