#pragma once
// PointerInput: the base of the engine's input sources (SDL devices, scripted input). It
// owns the InputEvents a concrete source feeds and the InputFrame the Input facade reads;
// Sample() (frame step 1) turns the events gathered since the last frame into that frame.
#include "engine/core/EngineHooks.h"
#include "engine/input/InputFrame.h"

namespace engine {

class PointerInput : public InputSource {
public:
    // Gathers device events (SDL: polls its queue), then folds them into frame().
    void Sample() final;

    const InputFrame& frame() const { return frame_; }

    // With multi-touch off, only the first finger counts (touchCount is at most 1).
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

protected:
    // Called by Sample before folding: a device source moves its pending events into events().
    virtual void Gather() {}
    InputEvents& events() { return events_; }

private:
    InputEvents events_;
    InputFrame frame_;
    bool multiTouch_ = true;
};

}  // namespace engine
