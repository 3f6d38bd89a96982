/*
 * Keeps the list of scheduled notifications in memory and mirrors it to a JSON file. Load fills
 * the list through ParseNotifications, which accepts a file whole or not at all, and moves a bad
 * file aside. Schedule updates the list and has Write save all of it. Load clears the list first,
 * so it belongs before the first Schedule. An empty folder_ switches the file off, and Load uses
 * that too when a bad file cannot be moved.
 */
#include "game/services/LocalNotifications.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/MoveAside.h"

namespace game {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Checks one entry strictly and fills n only after all checks have passed, so a refused entry
// leaves n untouched.
bool ReadEntry(const Json& j, StoredNotification& n, std::string& problem) {
    if (!j.is_object()) {
        problem = "an entry must be an object";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        // Unknown keys are refused, so adding a field to the format makes this check reject the
        // new files until the key is listed here.
        if (key != "id" && key != "at" && key != "title" && key != "text") {
            problem = fmt::format("unknown key \"{}\"", key);
            return false;
        }
    }
    const auto id = j.find("id");
    // The end test must come first, as a missing key leaves nothing to dereference. The value is
    // compared as 64 bits before it is narrowed to int below.
    if (id == j.end() || !id->is_number_integer() || id->get<std::int64_t>() < std::numeric_limits<int>::min() ||
        id->get<std::int64_t>() > std::numeric_limits<int>::max()) {
        problem = "\"id\" must be a whole number";
        return false;
    }
    const auto at = j.find("at");
    // Within the 32-bit second count every stored date of the game keeps to.
    if (at == j.end() || !at->is_number_integer() || at->get<std::int64_t>() < 0 ||
        at->get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        problem = "\"at\" must be whole seconds since 1970, 0 to 4294967295";
        return false;
    }
    const auto title = j.find("title");
    const auto text = j.find("text");
    if (title == j.end() || !title->is_string() || text == j.end() || !text->is_string()) {
        problem = "\"title\" and \"text\" must be texts";
        return false;
    }
    n.id = static_cast<int>(id->get<std::int64_t>());
    n.at = at->get<std::int64_t>();
    n.title = title->get<std::string>();
    n.text = text->get<std::string>();
    return true;
}

}  // namespace

std::optional<std::vector<StoredNotification>> ParseNotifications(std::string_view text, std::string& problem) {
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    // The order matters: operator[] on a const object requires the key to exist, so contains is
    // asked first. A second top-level key is refused as well.
    if (!j.is_object() || j.size() != 1 || !j.contains("notifications") || !j["notifications"].is_array()) {
        problem = "expected {\"notifications\": [...]}";
        return std::nullopt;
    }
    std::vector<StoredNotification> out;
    std::size_t index = 0;
    for (const Json& entry : j["notifications"]) {
        // Raised before the checks, so messages count from 1: the first entry is "entry 1".
        ++index;
        StoredNotification n;
        if (!ReadEntry(entry, n, problem)) {
            problem = fmt::format("entry {}: {}", index, problem);
            return std::nullopt;
        }
        // Schedule keeps one entry per id, so a repeated id marks the file as damaged. The linear
        // search is enough for the handful of entries expected.
        if (std::any_of(out.begin(), out.end(), [&](const StoredNotification& o) { return o.id == n.id; })) {
            problem = fmt::format("entry {}: id {} appears twice", index, n.id);
            return std::nullopt;
        }
        out.push_back(std::move(n));
    }
    return out;
}

std::string NotificationsText(const std::vector<StoredNotification>& notifications) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StoredNotification& n : notifications) {
        list.push_back({{"id", n.id}, {"at", n.at}, {"title", n.title}, {"text", n.text}});
    }
    nlohmann::ordered_json doc;
    doc["notifications"] = std::move(list);
    // Invalid UTF-8 in a title or text is replaced; the default handler would throw and nothing
    // would be saved.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

LocalNotifications::LocalNotifications(fs::path folder) : folder_(std::move(folder)) {}

fs::path LocalNotifications::file() const { return folder_.empty() ? fs::path() : folder_ / kFileName; }

void LocalNotifications::Load() {
    scheduled_.clear();
    if (folder_.empty()) return;
    const fs::path path = file();
    std::error_code ec;
    // No file yet is the normal state before the first Schedule, so it is not logged.
    if (!fs::exists(path, ec)) return;
    std::string problem;
    std::optional<std::vector<StoredNotification>> read;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
    } else {
        // One byte more than allowed is requested, which reveals an oversized file without reading
        // all of it: 65536 bytes are accepted, 65537 are not.
        std::string text(kMaxFileBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            problem = fmt::format("larger than {} bytes", kMaxFileBytes);
        } else {
            read = ParseNotifications(text, problem);
        }
    }
    if (read) {
        scheduled_ = std::move(*read);
        return;
    }
    const engine::storage::MoveAsideResult moved = engine::storage::MoveAside(path);
    if (moved.moved) {
        engine::Log::Errorf("{}: {}; kept as {}, no notifications scheduled", path.string(), problem,
                            moved.movedTo.string());
    } else {
        engine::Log::Errorf("{}: {}; it could not be moved aside ({}), so nothing is scheduled or written", path.string(),
                            problem, moved.error);
        // With no folder, Write returns false before touching the disk, so later schedules live in
        // memory only.
        folder_.clear();  // never overwrite what could not be kept
    }
}

void LocalNotifications::Schedule(const LocalNotification& n, double now) {
    const auto nowSeconds = static_cast<std::int64_t>(std::floor(now));
    // With now at 1700000000.7 and a delay of 299.6, the clock is floored to 1700000000 and the
    // delay rounded to 300, giving 1700000300. A negative delay counts as 0.
    const std::int64_t at = nowSeconds + static_cast<std::int64_t>(std::llround(std::max(0.0, n.delaySeconds)));
    // Runs before the new entry is added, which would otherwise be removed by its own id. Entries
    // due at or before the current second count as shown.
    std::erase_if(scheduled_, [&](const StoredNotification& s) { return s.id == n.id || s.at <= nowSeconds; });
    scheduled_.push_back({.id = n.id, .at = at, .title = n.title, .text = n.text});
    // A failed write leaves the list as it is, so the next Schedule tries to save this entry
    // again; the trace reports the result as "stored".
    const bool written = Write();
    if (engine::Trace::Wants("sdk")) {
        engine::Trace::Emit("sdk", {{"op", "notification_scheduled"}, {"id", n.id}, {"at", at}, {"stored", written}});
    }
}

bool LocalNotifications::Write() {
    if (folder_.empty()) return false;
    const fs::path path = file();
    fs::path temp = path;
    // The temporary file sits beside the real one because a rename cannot cross file systems.
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << NotificationsText(scheduled_);
        out.flush();
        // Tested after the flush, so one check covers a failed open, a failed write and a full
        // disk.
        if (!out) {
            engine::Log::Errorf("{}: cannot write the scheduled notifications", temp.string());
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        engine::Log::Errorf("{}: cannot replace it with the new schedule: {}", path.string(), ec.message());
        // The reason has been logged by now, so ec can be reused; the old schedule file stays in
        // place.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace game
