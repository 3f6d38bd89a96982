#include "app/StartupMarks.h"

#include <cstdio>

#include "app/ProcessClock.h"
#include "engine/sdl/GlRenderer.h"
#include "game/session/bot/RaceFlow.h"

namespace app {

StartupMarks::StartupMarks(std::unique_ptr<engine::GlRenderer> renderer) : renderer_(std::move(renderer)) {}

StartupMarks::~StartupMarks() = default;

void StartupMarks::Render() {
    renderer_->Render();
    if (!raceSaid_) Mark();
}

void StartupMarks::Mark() {
    const bool drewSomething = renderer_->lastDrawCount() + renderer_->lastUiItemCount() > 0;
    if (!pictureSaid_ && drewSomething) {
        pictureSaid_ = true;
        std::fprintf(stderr, "rollgame: first picture drawn %.3f s after process start\n", SecondsSinceProcessStart());
    }
    if (bot::RaceFlow::RaceBuilt()) {
        raceSaid_ = true;
        std::fprintf(stderr, "rollgame: race scene drawn %.3f s after process start\n", SecondsSinceProcessStart());
    }
}

}  // namespace app
