#include "game/session/ScriptRunner.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "game/session/bot/RaceFlow.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/input/ScriptedInput.h"
#include "game/framework/WindowManager.h"
#include "game/services/LocalSdk.h"
#include "game/services/ThirdSDK.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/LocalAdService.h"
#include "game/session/RaceRestart.h"
#include "game/session/RunLimits.h"
#include "game/session/UiTarget.h"

namespace session {
namespace {

// Frames land on multiples of the frame time; a wait that ends within this of a frame ends
// at that frame rather than one later because of rounding.
constexpr double kTimeSlack = 1e-6;

// A jump of the wall clock, refused when it would leave the span the game can count in
// (the stored quit time and the reward dates are whole UTC seconds).
std::string AdvanceClock(double seconds) {
    const double to = engine::WallClock::Now() + seconds;
    if (!(to >= 0.0 && to <= kLatestClock)) {
        return fmt::format("the clock would go to {:.0f} s since 1970, outside 0 to 4102444800 (2100-01-01 UTC)", to);
    }
    engine::WallClock::Advance(seconds);
    return {};
}

// An event of the SDK layer, raised by the local services as the platform would raise it:
// from their worker, through the main-thread dispatcher, in the next frame.
std::string RaiseSdkEvent(const game::SdkEvent& event) {
    game::ThirdSDK& sdk = game::ThirdSDK::inst();
    auto* local = dynamic_cast<game::LocalSdk*>(&sdk.backend());
    if (!local) return "the SDK layer runs on a platform's services, which a script cannot speak for";
    if (!sdk.dispatcher()) return "the SDK layer has not been started";
    local->Raise(event);
    return {};
}

// The ad service delivers through the SDK layer's main-thread queue, which exists once the
// start-up object has started the SDK layer.
bool AdServiceCanStart() { return game::ThirdSDK::inst().dispatcher() != nullptr; }

// The next answers of the local ad service, whatever its settings say.
std::string ForceAdResult(const ScriptStep& step) {
    auto* local = dynamic_cast<game::LocalAdService*>(&game::ADTrader::inst().service());
    if (!local) return "the ads run on a platform's ad service, which a script cannot speak for";
    if (step.filled) local->ForceNextLoad(step.network, *step.filled);
    if (step.rewarded) local->ForceNextReward(*step.rewarded);
    return {};
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, std::string file, engine::Engine& engine,
                           engine::ScriptedInput& input, bot::RaceFlow& flow)
    : steps_(std::move(steps)), file_(std::move(file)), engine_(engine), input_(input), flow_(flow) {
    // Taps and clicks whose target the UI packages do not have fail before the first frame.
    for (std::size_t i = 0; i < steps_.size() && failure_.empty(); ++i) {
        const ScriptStep& step = steps_[i];
        if (step.op != ScriptStep::Op::Tap && step.op != ScriptStep::Op::Click) continue;
        if (std::string problem = CheckUiTargetInPackages(step.target); !problem.empty())
            failure_ = fmt::format("{}: step {} {}: {}", file_, i + 1, step.text, problem);
    }
}

ScriptRunner::~ScriptRunner() { StopListening(); }

std::string ScriptRunner::Position() const {
    if (finished()) return "the end";
    return fmt::format("{}: step {} {}", file_, next_ + 1, steps_[next_].text);
}

void ScriptRunner::BeforeFrame(double now) {
    // A tap is a press and a release at one place, which the next frame reads: anything the
    // script does after it waits for that frame, or a second tap would move the pointer away
    // and leave the first place untouched. Waits that follow it start at once.
    bool tapped = false;
    HandOverAdResults();
    while (!finished() && failure_.empty()) {
        const ScriptStep& step = steps_[next_];
        const bool waits = step.op == ScriptStep::Op::Wait || step.op == ScriptStep::Op::WaitFor;
        if (tapped && !waits) return;
        if (step.op == ScriptStep::Op::Tap) tapped = true;
        if (waits) {
            if (!stepStarted_) {
                stepStarted_ = true;
                deadline_ = now + step.seconds;
                if (step.op == ScriptStep::Op::WaitFor) StartListening();
            }
            if (step.op == ScriptStep::Op::Wait && now + kTimeSlack < deadline_) return;
            if (step.op == ScriptStep::Op::WaitFor && !eventSeen_) {
                if (now + kTimeSlack >= deadline_) {
                    failure_ = fmt::format("{}: step {}: no {} within {} s", file_, next_ + 1, step.event, step.seconds);
                    StopListening();
                }
                return;
            }
            StopListening();
            stepStarted_ = false;
        } else if (std::string refused = Carry(step); !refused.empty()) {
            failure_ = fmt::format("{}: step {} {}: {}", file_, next_ + 1, step.text, refused);
            return;
        }
        if (engine::Trace::Wants("script")) {
            engine::Trace::Emit("script", {{"step", next_ + 1}, {"done", step.written}});
        }
        ++next_;
    }
}

std::string ScriptRunner::Carry(const ScriptStep& step) {
    using Op = ScriptStep::Op;
    switch (step.op) {
        case Op::Press: input_.Press(); break;
        case Op::Release: input_.Release(); break;
        case Op::Back: input_.Back(); break;
        case Op::Pause: engine_.QueuePause(true); break;
        case Op::Resume: engine_.QueuePause(false); break;
        case Op::FocusLost: engine_.QueueFocus(false); break;
        case Op::FocusGained: engine_.QueueFocus(true); break;
        case Op::Quit: engine_.QueueQuit(); break;
        case Op::AdvanceClock: return AdvanceClock(step.seconds);
        case Op::Start: flow_.RequestStart(step.grade); break;
        case Op::Retry: return RestartRace();
        case Op::SdkEvent: return RaiseSdkEvent(step.sdkEvent);
        case Op::AdResult:
            if (!heldAdResults_.empty() || !AdServiceCanStart()) {
                heldAdResults_.push_back(next_);
                return {};
            }
            return ForceAdResult(step);
        case Op::Tap:
        case Op::Click: {
            const UiTargetLookup found = FindUiTarget(step.target);
            if (!found.object) return "no UI object there: " + found.problem;
            if (step.op == Op::Tap) {
                TapUiObject(*found.object, input_);
            } else {
                ClickUiObject(*found.object);
            }
            break;
        }
        case Op::OpenWindow: {
            // A window the game opens from a flow not run here (the chests after a finish).
            const std::optional<game::WindowId> id = game::ParseWindowId(step.event);
            if (!id || !game::WindowManager::Open(*id)) return "the window " + step.event + " did not open";
            break;
        }
        case Op::Wait:
        case Op::WaitFor: break;  // handled by BeforeFrame
    }
    return {};
}

void ScriptRunner::HandOverAdResults() {
    if (heldAdResults_.empty() || !AdServiceCanStart()) return;
    for (const std::size_t i : std::exchange(heldAdResults_, {})) {
        if (std::string refused = ForceAdResult(steps_[i]); !refused.empty() && failure_.empty()) {
            failure_ = fmt::format("{}: step {} {}: {}", file_, i + 1, steps_[i].text, refused);
        }
    }
}

void ScriptRunner::StartListening() {
    eventSeen_ = false;
    const std::string& awaited = steps_[next_].event;
    listenerId_ = engine::Trace::AddListener([this, awaited](std::string_view kind, const engine::TraceFields& fields) {
        if (!eventSeen_ && TraceEventName(kind, fields) == awaited) eventSeen_ = true;
    });
}

void ScriptRunner::StopListening() {
    if (listenerId_ != 0) engine::Trace::RemoveListener(listenerId_);
    listenerId_ = 0;
}

}  // namespace session
