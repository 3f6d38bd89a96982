/*
 * Turns analytics events, one JSON object per line, into counts per level and prints them as a
 * Markdown table. Events are placed by a running state: each session remembers the level of its
 * last race start, and later events of that session are counted there. That state lives in the
 * Funnel, so one Funnel must be passed through all the files, oldest first, for sessions that span
 * two files to be placed correctly.
 */
#include "tools/funnel/Funnel.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/services/GameAnalytics.h"
#include "game/services/LocalAnalytics.h"

namespace funnel {
namespace {

using nlohmann::json;

// Interstitials are told from other ads by the start of their scene name; a missing or non-text
// scene counts as no interstitial.
bool IsInterstitialScene(const json& params) {
    const auto it = params.find("scene");
    return it != params.end() && it->is_string() && it->get<std::string>().starts_with("scn_insert");
}

// Gives 0 when the stage is missing or not a whole number, the same value that stands for "before
// a race".
int StageOf(const json& params) {
    const auto it = params.find("game_stage");
    return it != params.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Shows "-" instead of dividing by zero; 3 in 4 races gives "0.75".
std::string PerRace(std::int64_t count, std::int64_t races) {
    return races > 0 ? fmt::format("{:.2f}", static_cast<double>(count) / static_cast<double>(races)) : "-";
}

std::string Percent(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? fmt::format("{:.0f} %", 100.0 * static_cast<double>(part) / static_cast<double>(whole)) : "-";
}

}  // namespace

// Every field must be added here, or it stays zero in both the level rows and the total.
Counts& Counts::operator+=(const Counts& o) {
    starts += o.starts;
    ends += o.ends;
    rewards += o.rewards;
    videos += o.videos;
    interstitials += o.interstitials;
    return *this;
}

void Read(std::istream& in, const std::string& name, Funnel& funnel) {
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        // With exceptions turned off, a broken line gives a discarded value, so it becomes a noted
        // problem and reading goes on.
        const json event = json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object()) {
            funnel.problems.push_back(fmt::format("{}:{}: not a JSON object", name, lineNumber));
            continue;
        }
        const auto nameIt = event.find("name");
        const auto sessionIt = event.find("session");
        if (nameIt == event.end() || !nameIt->is_string() || sessionIt == event.end() || !sessionIt->is_string()) {
            funnel.problems.push_back(fmt::format("{}:{}: no \"name\" or \"session\" text", name, lineNumber));
            continue;
        }
        static const json kNoParams = json::object();
        const auto paramsIt = event.find("params");
        const json& params = paramsIt != event.end() && paramsIt->is_object() ? *paramsIt : kNoParams;
        const std::string& session = sessionIt->get_ref<const std::string&>();
        const std::string& event_name = nameIt->get_ref<const std::string&>();
        ++funnel.events;
        // Only a new session is added, at level 0; a known one keeps its level, also from an
        // earlier file. `level` refers into the map, so a race start below updates the stored
        // state.
        const auto [slot, added] = funnel.levelOfSession.try_emplace(session, 0);
        if (added) ++funnel.sessions;
        int& level = slot->second;
        Counts delta;
        if (event_name == "game_start") {
            level = StageOf(params);
            delta.starts = 1;
        } else if (event_name == "game_end") {
            delta.ends = 1;
        } else if (event_name == "obtain_gold") {
            delta.rewards = 1;
        } else if (event_name == game::AdEventName::kReward) {
            delta.videos = 1;
        } else if (event_name == game::AdEventName::kShow && IsInterstitialScene(params)) {
            delta.interstitials = 1;
        } else {
            // Other events still count towards `events` and `sessions`, but not towards a level.
            continue;
        }
        // A race's end belongs to the level it names, even if its start was in another file.
        const int at = event_name == "game_end" && StageOf(params) > 0 ? StageOf(params) : level;
        funnel.byLevel[at] += delta;
        funnel.total += delta;
    }
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& userDataDir) {
    std::vector<std::filesystem::path> files;
    // The rotated file comes first because its race starts must be read before the later events
    // that depend on them.
    for (const std::string_view file : {game::LocalAnalytics::kOlderFileName, game::LocalAnalytics::kFileName}) {
        std::error_code ec;
        const std::filesystem::path path = userDataDir / file;
        if (std::filesystem::is_regular_file(path, ec)) files.push_back(path);
    }
    return files;
}

std::string Table(const Funnel& funnel) {
    std::string out =
        "| level | starts | ends | ends / starts | rewards | videos watched | interstitials | interstitials per race |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|\n";
    auto row = [&](const std::string& label, const Counts& c) {
        out += fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} |\n", label, c.starts, c.ends,
                           Percent(c.ends, c.starts), c.rewards, c.videos, c.interstitials,
                           PerRace(c.interstitials, c.starts));
    };
    // The map is sorted, so level 0 comes first and the levels follow in rising order.
    for (const auto& [level, counts] : funnel.byLevel) {
        row(level > 0 ? std::to_string(level) : std::string("before a race"), counts);
    }
    row("all", funnel.total);
    return out;
}

}  // namespace funnel
