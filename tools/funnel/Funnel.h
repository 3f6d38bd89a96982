#pragma once
// The play funnel read from the local analytics files: per level, how many races started
// and ended, how many coin rewards were paid, how many rewarded videos were watched to the
// end and how many interstitials were shown, and the interstitials per race; printed as a
// table a designer reads without code.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace funnel {

struct Counts {
    std::int64_t starts = 0;
    std::int64_t ends = 0;
    std::int64_t rewards = 0;        // "obtain_gold" events
    std::int64_t videos = 0;         // rewarded videos watched to the end
    std::int64_t interstitials = 0;  // interstitials shown

    Counts& operator+=(const Counts& other);
    bool operator==(const Counts&) const = default;
};

struct Funnel {
    // Level number (the "game_stage" of the race's start) -> its counts; level 0 holds what
    // happened in a session before its first race started.
    std::map<int, Counts> byLevel;
    Counts total;
    std::int64_t events = 0;
    std::int64_t sessions = 0;
    // Lines that were skipped, "FILE:LINE: reason".
    std::vector<std::string> problems;
    // Each session's last race start, carried from one file to the next.
    std::map<std::string, int> levelOfSession;
};

// Adds the events of one JSON-lines stream (named `name` in problems) to `funnel`. Events
// are placed at the level of the last race started in their session.
void Read(std::istream& in, const std::string& name, Funnel& funnel);

// The analytics files of a user data folder, oldest first (the rotated file, then the
// current one), that exist.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& userDataDir);

// The table, one row per level and a last row for all of them.
std::string Table(const Funnel& funnel);

}  // namespace funnel
