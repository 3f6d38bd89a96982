#pragma once
// StartupMarks: the renderer of a window run, wrapped so that the run says on standard error
// when its first picture was drawn (the first frame with a mesh, billboard or UI item in it)
// and when the race scene was first drawn with its race built, in seconds since process
// start. Each is said once; after both, a frame costs one check more than the renderer alone.
#include <memory>

#include "engine/core/EngineHooks.h"

namespace engine {
class GlRenderer;
}

namespace app {

class StartupMarks final : public engine::RenderSystem {
public:
    explicit StartupMarks(std::unique_ptr<engine::GlRenderer> renderer);
    ~StartupMarks() override;
    void Render() override;

private:
    void Mark();

    std::unique_ptr<engine::GlRenderer> renderer_;
    bool pictureSaid_ = false;
    bool raceSaid_ = false;
};

}  // namespace app
