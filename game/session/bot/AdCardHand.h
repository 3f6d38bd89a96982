#pragma once
// AdCardHand: how the bots get through an ad the game shows, as a player does: while the ad
// card is up they wait for it to run (the countdown gone and the close button there: an
// interstitial's button appears then, a video pays only when watched to the end) and tap its
// close button. Looks at the UI root without touching the heap, so it can run every frame.
namespace engine {
class ScriptedInput;
}

namespace bot {

struct AdCardSight {
    bool up = false;        // an ad card covers the screen
    bool closable = false;  // it has run: the close button shows and the countdown is gone
};

AdCardSight SeeAdCard();

// Taps the card's close button when it is closable; true while a card is up (the bot then
// leaves the rest of the screen alone).
bool GetThroughAd(engine::ScriptedInput& input);

}  // namespace bot
