#pragma once
// StartupMarks: the renderer of a window run, wrapped so that the run says on standard error
// when its first picture was drawn (the first frame with a mesh, billboard or UI item in it)
// and when the race scene was first drawn with its race built, in seconds since process
// start, and so that what waits for start-up to be over runs then. Start-up ends with the
// first race frame drawn, or, in a run that builds no race, with the first picture (at the
// latest after a few frames, whatever they showed). After that a frame costs one check more
// than the renderer alone.
#include <functional>
#include <memory>

#include "engine/core/EngineHooks.h"

namespace engine {
class GlRenderer;
}

namespace app {

class StartupMarks final : public engine::RenderSystem {
public:
    // `startedUp` runs once, right after the frame that ends start-up.
    StartupMarks(std::unique_ptr<engine::GlRenderer> renderer, bool raceExpected, std::function<void()> startedUp);
    ~StartupMarks() override;
    void Render() override;

    // Frames after which start-up counts as over even when nothing was drawn.
    static constexpr int kMostStartupFrames = 10;

private:
    void Mark();

    std::unique_ptr<engine::GlRenderer> renderer_;
    bool raceExpected_ = true;
    std::function<void()> startedUp_;
    bool pictureSaid_ = false;
    bool raceSaid_ = false;
    bool over_ = false;
    int frames_ = 0;
};

}  // namespace app
