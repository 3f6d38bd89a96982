/*
 * Wraps one game session as a single race that is stepped frame by frame. The constructor turns
 * the setup into a session description and keeps any start-up problem. Run then alternates the
 * race flow, the caller's hook and a game frame until a result, a stall, a build problem, a quit
 * or the time limit ends it.
 */
#include "tools/airecord/HeadlessRace.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelPlayer.h"

namespace racetools {
namespace {

session::SessionDescription Describe(const RaceSetup& setup) {
    session::SessionDescription d;
    d.seed = setup.seed;
    d.clock = {.simulated = true, .start = setup.clock};
    d.dataRoot = setup.dataRoot;
    if (setup.dataDir.empty()) {
        d.userData = session::UserData::InMemory;
    } else {
        d.userData = session::UserData::Folder;
        d.userDataDir = setup.dataDir;
    }
    // One race: the run ends when it does, its finish window still open.
    d.raceFlow = bot::RaceFlow::Settings{.rebuildDelay = 1e9};
    d.frameDt = setup.frameDt;
    d.level = setup.level;
    d.raceWanted = true;
    return d;
}

}  // namespace

HeadlessRace::HeadlessRace(const RaceSetup& setup) : setup_(setup), session_(Describe(setup)) {
    problem_ = session_.problem();
}

std::optional<bot::RaceResult> HeadlessRace::Run(const FrameHook& beforeFrame) {
    // An object runs once: a second call returns nothing, even after a finished race.
    if (!problem_.empty() || ran_) return std::nullopt;
    ran_ = true;
    bot::RaceFlow& flow = *session_.flow();
    float furthest = 0.0f;       // the player's furthest z since progress was last noted
    double progressAt = -1.0;    // when it was noted; < 0: the race has not started
    // The half frame absorbs rounding in the summed time, so a limit of 300 s does not gain an
    // extra frame.
    while (engine::Time::realtimeSinceStartupAsDouble() + setup_.frameDt * 0.5 < setup_.maxSeconds &&
           !session_.engine().quitDelivered()) {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        flow.BeforeFrame(now);
        if (flow.racesFinished() >= 1) return flow.lastResult();
        if (beforeFrame) beforeFrame(now);
        if (setup_.stallSeconds > 0.0 && flow.racing()) {
            const float z = game::GameControl::inst()->_wheel->transform().position().z;
            // Progress is measured from the last noted z, so slow gains add up: from 10.0, 10.3 is
            // not enough but 10.5 restarts the clock. Rolling back never does.
            if (progressAt < 0.0 || z >= furthest + kStallMetres) {
                furthest = z;
                progressAt = now;
            } else if (now - progressAt >= setup_.stallSeconds) {
                stalled_ = true;
                return std::nullopt;
            }
        }
        session_.Frame();
        problem_ = session_.buildProblem();
        if (!problem_.empty()) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace racetools
