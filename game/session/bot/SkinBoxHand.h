#pragma once
// SkinBoxHand: how the bots answer the key chests and the skin window, with the
// pointer, as a player who takes the plain option would. Chests: the next closed chest while
// keys are left, one tap every kTapGap seconds; out of keys with chests left, "No, thanks"
// (with watchVideos, first the video for three more keys, once per window; when no video
// comes, "No, thanks" after all); every chest open, "Continue"; a confirm box over the
// chests is dismissed. The skin window (which the plain player does not open) is closed.
// One tap a frame at most; nothing when neither window is on screen.
#include <string>

namespace engine {
class ScriptedInput;
}

namespace bot {

class SkinBoxHand {
public:
    static constexpr double kTapGap = 0.4;  // seconds between two taps, a person's pace

    struct Settings {
        bool watchVideos = false;  // take the key video when it is offered
    };

    explicit SkinBoxHand(Settings settings) : settings_(settings) {}

    // Before a frame at simulated time `now`: true when one of the windows is on screen
    // (tapped or waiting for its next tap), so nothing else should touch the screen.
    bool BeforeFrame(double now, engine::ScriptedInput& input);

private:
    bool Chests(double now, engine::ScriptedInput& input);

    Settings settings_;
    double nextTap_ = 0.0;
    std::string videoAskedIn_;  // uuid of the chest window whose key video was asked for
};

}  // namespace bot
