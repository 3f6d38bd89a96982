#pragma once
// SessionDescription: everything that decides how one run of the game is set up — seed,
// clock, packaged data, user data, locale, UI driving, who plays, trace, frame time, the
// start scenes — with the defaults of a plain headless run. Session builds the game from it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/session/Script.h"
#include "game/session/bot/AdsChoice.h"
#include "game/session/bot/AutoplayPolicy.h"
#include "game/session/bot/RaceFlow.h"

namespace session {

// A wall-clock instant the in-process tools and tests start from, so their runs replay.
inline constexpr double kFixedClockStart = 1700000000.0;

// The wall clock game code reads.
struct SessionClock {
    // Simulated: starts at `start` and then advances only with simulated frame time and
    // explicit jumps (runs replay). Real: the system clock (window play).
    bool simulated = true;
    // Seconds since 1970 at start; empty: the real time when the session starts. A start
    // given with a real clock makes the clock simulated from that instant.
    std::optional<double> start;
};

// Where the stored settings (and the crash log) live.
enum class UserData {
    FreshFolder,  // a new temporary folder, kept after the run so it can be looked at
    Folder,       // `userDataDir`, created if needed
    InMemory,     // a fresh in-memory store; no crash log
};

// Which scenes the session loads.
enum class StartScenes {
    Game,   // the start-up flow: "Preload", whose preload window brings the race scene "Demo0"
    Named,  // only `scene`
    None,   // none: an engine with every component and a physics world (content checks)
};

// The collision matrix of the physics world.
enum class PhysicsLayers {
    Packaged,  // the packaged "bundle/physicsLayers"; a missing or broken file fails the start
    Default,   // every layer meets every layer (content checks, which read the file themselves)
};

struct SessionDescription {
    std::uint64_t seed = 1;  // all game randomness, the seeded device id and the bots' draws
    SessionClock clock;      // simulated from the real time now
    std::filesystem::path dataRoot = DefaultDataRoot();  // packaged data folder
    UserData userData = UserData::FreshFolder;
    std::filesystem::path userDataDir;  // UserData::Folder: the folder
    std::string language;    // system language as the game sees it; "" = the device's (headless: en)
    std::string country;     // device country code; "" = the device's (headless: US)
    // The remote values the local remote-configuration service publishes; empty:
    // remote_config.json in the user data folder (nothing published when it is absent).
    std::filesystem::path remoteConfigFile;
    bool driveUi = true;     // the UI root is updated once per frame, after the game's updates
    bot::AutoplayPolicy autoplay = bot::AutoplayPolicy::Off;  // a bot plays the player's wheel
    bot::AdsChoice ads = bot::AdsChoice::Skip;  // the bot's answer to video offers
    // The race flow (notes a finished race, rebuilds the next after a pause when there is no
    // finish window, holds an early start signal); empty: none, the caller drives races itself.
    // A bot or a script always gets one.
    std::optional<bot::RaceFlow::Settings> raceFlow = bot::RaceFlow::Settings{};
    std::optional<std::vector<ScriptStep>> script;  // input script steps, run before each frame
    std::string scriptFile;            // ... read from this file (for messages)
    std::string tracePath;   // "" = no trace, "-" = standard output
    std::string traceKinds;  // comma list of kinds to write; "" = the trace's default (all but msg_all)
    double frameDt = 1.0 / 45.0;  // simulated frame time, seconds
    StartScenes startScenes = StartScenes::Game;
    std::string scene;       // StartScenes::Named: data/scenes/<scene>
    PhysicsLayers physicsLayers = PhysicsLayers::Packaged;
    std::optional<int> level;  // race level stored in the profile before the scenes load
    std::string track;         // pieces raced instead of the level files ("Straight30,End"); "" = the levels
    std::string uiPreview;     // "Package/Component" shown over the scene; "" = none
    bool raceWanted = false;   // a race scene without a race is a problem (bots, racing runs)
    bool crashLog = true;      // services: errors are appended to crash.log in the user data folder

    // The data/ folder of this checkout.
    static std::filesystem::path DefaultDataRoot();

    // A session without scenes for checking content: every component type of a game run,
    // so templates are judged as the game reads them, a physics world on the default
    // layers (content checks read the layer file themselves), an in-memory store, no race
    // flow and no UI driving.
    static SessionDescription ContentOnly(std::filesystem::path dataRoot) {
        SessionDescription d;
        d.dataRoot = std::move(dataRoot);
        d.userData = UserData::InMemory;
        d.startScenes = StartScenes::None;
        d.physicsLayers = PhysicsLayers::Default;
        d.raceFlow.reset();
        d.driveUi = false;
        return d;
    }
};

}  // namespace session
