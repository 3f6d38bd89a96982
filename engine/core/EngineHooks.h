#pragma once
// The slots through which platform and simulation modules plug into the frame loop.
// Each has a headless stand-in that does nothing, so the engine core runs without them.

namespace engine {

// Samples input devices at the start of each frame (pointer, back key).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Sample() = 0;
};

// Simulates one fixed step of fixedDeltaTime seconds after the FixedUpdates of that step,
// then delivers trigger and collision callbacks.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    virtual void Step(float fixedDeltaTime) = 0;
};

// Draws the frame (last phase of the frame); absent in headless runs.
class RenderSystem {
public:
    virtual ~RenderSystem() = default;
    virtual void Render() = 0;
};

}  // namespace engine
