/*
 * Carries the bot from one race to the next through three pending states that settled() combines:
 * an end just heard, a result open in the finish window, and a rebuild that is due. The trace
 * listener only records the result and raises a flag; BeforeFrame acts on it later, one state per
 * call. A start requested in between is held until the next race waits for it.
 */
#include "game/session/bot/RaceFlow.h"

#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/race/GameControl.h"

namespace bot {
namespace {

// A missing or non-numeric field gives the fallback, so an entry without a rank yields -1 and not
// 0, which would mean first place.
int IntField(const engine::TraceFields& fields, const char* key, int fallback) {
    auto it = fields.find(key);
    return it != fields.end() && it->is_number() ? it->get<int>() : fallback;
}

}  // namespace

RaceFlow::RaceFlow(Settings settings) : settings_(settings) {
    // The callback captures this, so it has to be removed in the destructor.
    listener_ = engine::Trace::AddListener([this](std::string_view kind, const engine::TraceFields& fields) {
        if (kind == "race_end") Heard(fields);
    }, "race_end");
}

RaceFlow::~RaceFlow() { engine::Trace::RemoveListener(listener_); }

// In the frame the player's wheel stops (the finish window opens in that frame).
void RaceFlow::Heard(const engine::TraceFields& fields) {
    endHeard_ = true;
    last_.level = IntField(fields, "level", 0);
    last_.rank = IntField(fields, "rank", -1);
    last_.slot = IntField(fields, "slot", -1);
    last_.coins = IntField(fields, "coins", 0);
    auto time = fields.find("time");
    last_.time = time != fields.end() && time->is_number() ? time->get<double>() : 0.0;
    ++finished_;
}

bool RaceFlow::RaceBuilt() {
    const game::GameControl* gc = game::GameControl::inst();
    return gc && gc->raceReady() && gc->_wheel;
}

std::string RaceFlow::BuildProblem(bool expected) {
    const game::GameControl* gc = game::GameControl::inst();
    if (!gc) return expected ? "the race scene has no race controller (GameControl)" : "";
    if (!gc->raceReady()) {
        return "the race for level " + std::to_string(gc->_levelNumber) +
               " cannot be built: its configuration or level file is broken (see the error above)";
    }
    return {};
}

bool RaceFlow::waitingForStart() const {
    if (!settled() || !RaceBuilt()) return false;
    const game::GameControl* gc = game::GameControl::inst();
    // Once a built race is settled, racing() is the exact opposite of this test.
    return gc->onPass && !gc->onUpdateProgressBar;
}

bool RaceFlow::racing() const {
    if (!settled() || !RaceBuilt()) return false;
    const game::GameControl* gc = game::GameControl::inst();
    return !gc->onPass || gc->onUpdateProgressBar;
}

void RaceFlow::SendStart(int grade) { game::Message::Send(game::MsgType::RACING_WHEEL_GAME_START, grade); }

void RaceFlow::RequestStart(int grade) {
    if (settled() && RaceBuilt()) {
        // Dropping an older held grade keeps BeforeFrame from sending a second start later.
        heldGrade_.reset();
        SendStart(grade);
        return;
    }
    heldGrade_ = grade;
}

void RaceFlow::BeforeFrame(double now) {
    if (endHeard_) {
        endHeard_ = false;
        if (game::WindowManager::GetWindow(game::WindowId::FINISH)) {
            // The finish window builds the next race when the player is done with it.
            resultOpen_ = true;
        } else {
            // No finish window (a run of the race scene alone): the race is built again
            // after the pause, so that a script can race on; nothing is paid.
            rebuildAt_ = now + settings_.rebuildDelay;
        }
        return;
    }
    if (resultOpen_) {
        const game::GameControl* gc = game::GameControl::inst();
        // Until the window is gone and the controller reports no started race, settled() stays
        // false and a held start cannot go out.
        if (gc && !gc->raceStarted() && !game::WindowManager::GetWindow(game::WindowId::FINISH)) resultOpen_ = false;
        return;
    }
    if (rebuildAt_ >= 0.0) {
        // With an end noted at 10.0 and a delay of 1.0, the rebuild comes in the first call at
        // about 11.0; the 1e-9 absorbs rounding.
        if (now + 1e-9 < rebuildAt_) return;
        rebuildAt_ = -1.0;
        if (game::GameControl* gc = game::GameControl::inst()) gc->NextLevel();
        return;
    }
    if (heldGrade_ && waitingForStart()) {
        const int grade = *heldGrade_;
        heldGrade_.reset();
        SendStart(grade);
    }
}

}  // namespace bot
