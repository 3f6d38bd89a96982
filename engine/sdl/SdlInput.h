#pragma once
// SdlInput: the input source of window runs. It listens on the window's event stream
// (SdlWindow reads SDL's queue; this only hears what it hands on), keeps the mouse, finger
// and key events since the last frame, and at the frame's input sample turns them into the
// primary pointer (PointerTracker), the back key (Escape, Android's back) and keypad minus.
//   engine.SetInputSource(std::make_unique<SdlInput>(window));
#include <vector>

#include "engine/input/PointerInput.h"
#include "engine/input/PointerTracker.h"

union SDL_Event;

namespace engine {

class SdlWindow;

class SdlInput final : public PointerInput {
public:
    // The window must outlive this source (the window run owns both).
    explicit SdlInput(SdlWindow& window);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

protected:
    void Gather() override;

private:
    void Handle(const SDL_Event& event);

    SdlWindow& window_;
    int listener_ = 0;  // our id on the window's event listeners
    PointerTracker tracker_;
    std::vector<SDL_Event> pending_;  // since the last sample; capacity kept between frames
};

}  // namespace engine
