#pragma once
// FinishWindowHand: how a bot answers the finish window, as a player does, with taps of the
// pointer on its buttons (whatever is on top there gets them). It waits until the window
// takes input (its content touchable, the input mark hidden) and a person's pause has passed
// since the window last changed its page or offer; then it taps the plain button
// ("noAdBtn"), or with AdsChoice::Watch first the video button ("watchVideoBtn"), once per
// offer: an offer that brought no paying video is not tried again and the plain button
// follows. A completed skin that can be taken without a video (the plain button hidden) is
// taken with the video button either way. Nothing while no finish window is open.
#include <string>

#include "game/session/bot/AdsChoice.h"

namespace engine {
class ScriptedInput;
}

namespace bot {

class FinishWindowHand {
public:
    explicit FinishWindowHand(AdsChoice ads, double pause = 0.6) : ads_(ads), pause_(pause) {}

    // At simulated time `now`, before the frame: true when it tapped.
    bool BeforeFrame(double now, engine::ScriptedInput& input);

private:
    AdsChoice ads_;
    double pause_;
    std::string seen_;      // the window instance, page and offer last seen
    double seenAt_ = 0.0;   // when it changed, or when the bot last tapped
    std::string triedVideo_;  // the offer whose video was asked for
};

}  // namespace bot
