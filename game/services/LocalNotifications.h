#pragma once
// The local notification service: keeps what the game scheduled (one entry per id; a new
// one replaces the old) in "notifications.json" of the user data folder, written whole
// to a temporary file and renamed over the old one, so a crash never leaves half a file.
// Without a folder it keeps them in memory. Every schedule is traced (kind "sdk",
// {"op": "notification_scheduled", "id", "at", "stored"}).
//
// The file: {"notifications": [{"id": 0, "at": 1700000300, "title": "...", "text": "..."}]}
// with "at" the moment it shows, in whole seconds since 1970 (UTC).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/SdkBackend.h"

namespace game {

struct StoredNotification {
    int id = 0;
    std::int64_t at = 0;  // seconds since 1970 when it shows
    std::string title;
    std::string text;
    friend bool operator==(const StoredNotification&, const StoredNotification&) = default;
};

// Reads the file's text; on a problem returns nothing and says what is wrong in `problem`
// (without the file name).
std::optional<std::vector<StoredNotification>> ParseNotifications(std::string_view text, std::string& problem);
std::string NotificationsText(const std::vector<StoredNotification>& notifications);

class LocalNotifications {
public:
    static constexpr std::string_view kFileName = "notifications.json";
    // Longest file read; a larger one is damaged (a handful of entries is all it ever holds).
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // `folder`: the user data folder; empty: in memory only.
    explicit LocalNotifications(std::filesystem::path folder = {});

    // Reads what an earlier run scheduled. A file that cannot be read as the format above is
    // logged (file and problem) and renamed aside ("notifications.json.corrupt-1"), so the
    // next write does not destroy it; the service then starts empty.
    void Load();
    // Schedules `n` for `now` + its delay (wall-clock seconds) and writes the file; ones that
    // have already shown are dropped. A write that fails is logged; the schedule is kept.
    void Schedule(const LocalNotification& n, double now);

    const std::vector<StoredNotification>& scheduled() const { return scheduled_; }
    std::filesystem::path file() const;

private:
    bool Write();

    std::filesystem::path folder_;
    std::vector<StoredNotification> scheduled_;
};

}  // namespace game
