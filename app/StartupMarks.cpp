/*
 * Passes each frame to the wrapped renderer, then, until start-up is over, reads the counts it
 * left to print two one-time marks and fire a callback.
 */
#include "app/StartupMarks.h"

#include <cstdio>
#include <utility>

#include "app/ProcessClock.h"
#include "engine/sdl/GlRenderer.h"
#include "game/session/bot/RaceFlow.h"

namespace app {

StartupMarks::StartupMarks(std::unique_ptr<engine::GlRenderer> renderer, bool raceExpected,
                           std::function<void()> startedUp)
    : renderer_(std::move(renderer)), raceExpected_(raceExpected), startedUp_(std::move(startedUp)) {}

StartupMarks::~StartupMarks() = default;

void StartupMarks::Render() {
    renderer_->Render();
    if (!over_) Mark();
}

void StartupMarks::Mark() {
    ++frames_;
    const bool drewSomething = renderer_->lastDrawCount() + renderer_->lastUiItemCount() > 0;
    if (!pictureSaid_ && drewSomething) {
        pictureSaid_ = true;
        std::fprintf(stderr, "rollgame: first picture drawn %.3f s after process start\n", SecondsSinceProcessStart());
    }
    if (!raceSaid_ && bot::RaceFlow::RaceBuilt()) {
        raceSaid_ = true;
        std::fprintf(stderr, "rollgame: race scene drawn %.3f s after process start\n", SecondsSinceProcessStart());
    }
    // With a race expected, a first picture in frame 3 does not end start-up: the race mark or
    // frame 10 does.
    over_ = raceSaid_ || (!raceExpected_ && pictureSaid_) || frames_ >= kMostStartupFrames;
    // The member is emptied before the callback runs, so it cannot run twice.
    if (over_ && startedUp_) std::exchange(startedUp_, nullptr)();
}

}  // namespace app
