#pragma once
// Shared set-up of the start-up tests: a whole game session on the shipped data (or on a
// copy with some files broken), the trace's window, message and log entries as they come,
// frames run until something happens, and a tap on a row of the language window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/GList.h"
#include "engine/ui/GRoot.h"
#include "game/framework/WindowExtend.h"
#include "game/framework/WindowManager.h"
#include "game/session/Session.h"

namespace game::test {

namespace fs = std::filesystem;

// A game on the fixed clock, with an in-memory profile, where nobody starts a race.
inline session::SessionDescription StartUpGame() {
    session::SessionDescription d;
    d.clock = {.simulated = true, .start = session::kFixedClockStart};
    d.userData = session::UserData::InMemory;
    d.raceFlow.reset();
    return d;
}

// One trace entry, as "kind what" ("window open PRELOAD", "msg THIRD_INITILIZED",
// "log warn @WindowManager unregister RACING_WHEEL"), with its simulated time.
struct TraceEvent {
    double t = 0;
    std::string what;
};

class TraceEvents {
public:
    TraceEvents() {
        id_ = engine::Trace::AddListener(
            [this](std::string_view kind, const engine::TraceFields& f) {
                std::string what(kind);
                if (kind == "window") what += " " + f.value("op", "") + " " + f.value("id", "");
                if (kind == "msg") what += " " + f.value("type", "") + (f.contains("payload") && f["payload"].is_boolean()
                                                                             ? (f["payload"].get<bool>() ? " true" : " false")
                                                                             : "");
                if (kind == "log") what += " " + f.value("level", "") + " " + f.value("text", "");
                events.push_back({engine::Time::realtimeSinceStartupAsDouble(), what});
            },
            "window,msg,log");
    }
    ~TraceEvents() { engine::Trace::RemoveListener(id_); }
    TraceEvents(const TraceEvents&) = delete;
    TraceEvents& operator=(const TraceEvents&) = delete;

    // The entries that start with one of `prefixes`, in order.
    std::vector<std::string> Only(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> out;
        for (const TraceEvent& e : events) {
            for (const std::string& p : prefixes) {
                if (e.what.rfind(p, 0) == 0) {
                    out.push_back(e.what);
                    break;
                }
            }
        }
        return out;
    }
    // Time of the first entry equal to `what` at or after `from`; -1 when none.
    double TimeOf(const std::string& what, double from = 0.0) const {
        for (const TraceEvent& e : events)
            if (e.what == what && e.t >= from) return e.t;
        return -1.0;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const TraceEvent& e : events) n += e.what == what ? 1 : 0;
        return n;
    }
    bool Has(const std::string& what) const { return Count(what) > 0; }

    std::vector<TraceEvent> events;

private:
    int id_ = 0;
};

// Runs frames until `done` holds, at most `seconds` of simulated time; whether it held.
inline bool RunUntil(session::Session& game, const std::function<bool()>& done, double seconds = 10.0) {
    const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (!done()) {
        if (engine::Time::realtimeSinceStartupAsDouble() > end) return false;
        game.Frame();
    }
    return true;
}

inline void RunFor(session::Session& game, double seconds) {
    const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds - 1e-9;
    while (engine::Time::realtimeSinceStartupAsDouble() < end) game.Frame();
}

// Start-up done: the preload window has given way (PRELOAD_FINISH).
inline bool RunStartUp(session::Session& game, const TraceEvents& trace) {
    const int before = trace.Count("msg PRELOAD_FINISH");
    return RunUntil(game, [&] { return trace.Count("msg PRELOAD_FINISH") > before; });
}

inline void TapCentreOf(engine::ui::GObject& o) {
    const engine::ui::Vec2 p = o.LocalToGlobal({o.width() * 0.5f, o.height() * 0.5f});
    engine::ui::GRoot::inst().OnPointer(engine::ui::PointerAction::Down, p);
    engine::ui::GRoot::inst().OnPointer(engine::ui::PointerAction::Up, p);
}

// Opens the language window (if it is not open) and taps the row of language `index`.
inline void TapLangueRow(session::Session& game, int index) {
    if (!WindowManager::IsOpened(WindowId::LANGUE)) {
        WindowManager::Open(WindowId::LANGUE);
        ASSERT_TRUE(RunUntil(game, [] { return WindowManager::IsOpened(WindowId::LANGUE); }, 2.0));
        game.Frame();
    }
    WindowExtend* window = WindowManager::GetWindow(WindowId::LANGUE);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->contentPane(), nullptr);
    auto* list = dynamic_cast<engine::ui::GList*>(window->contentPane()->GetChild("lstLangue"));
    ASSERT_NE(list, nullptr);
    list->ScrollToView(index);
    game.Frame();
    for (int child = 0; child < list->numChildren(); ++child) {
        if (list->ChildIndexToItemIndex(child) == index) {
            TapCentreOf(*list->GetChildAt(child));
            return;
        }
    }
    FAIL() << "row " << index << " is not in view";
}

// A copy of the shipped data folder made of links, where files can be broken or left out.
class DataCopy {
public:
    DataCopy() {
        root_ = fs::temp_directory_path() / ("startup-data-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const auto& entry : fs::directory_iterator(session::SessionDescription::DefaultDataRoot()))
            fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    }
    ~DataCopy() { fs::remove_all(root_); }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    const fs::path& root() const { return root_; }

    // The file at `path` (relative to data/) is gone.
    void Remove(const fs::path& path) {
        Own(path.parent_path());
        fs::remove(root_ / path);
    }
    // The file at `path` holds `text` instead.
    void Write(const fs::path& path, const std::string& text) {
        Own(path.parent_path());
        fs::remove(root_ / path);
        std::ofstream(root_ / path) << text;
    }

private:
    // Makes the folder `dir` a real folder of links to the shipped files.
    void Own(const fs::path& dir) {
        const fs::path here = root_ / dir;
        if (!fs::is_symlink(here)) return;
        const fs::path shipped = fs::read_symlink(here);
        fs::remove(here);
        fs::create_directories(here);
        for (const auto& entry : fs::directory_iterator(shipped))
            fs::create_symlink(entry.path(), here / entry.path().filename());
    }

    fs::path root_;
    static inline int next_ = 0;
};

}  // namespace game::test
