#pragma once
// SmallWindowHand: how the bots answer the small reward and prompt windows, as a player who
// takes the plain option: they take the coins of the reward window, confirm a notice, and
// close the video-for-coins offer, the rate prompt and the contact window without watching
// or rating. Taps go through the pointer at the button, as a finger's would.
namespace engine {
class ScriptedInput;
}

namespace bot {

// Taps the plain answer of the first small window that is open and showing (a notice
// first, then the coin window, the offer, the contact window, the rate prompt); false when
// none is. The next frame reads the tap. Allocates nothing when no such window is open.
bool AnswerSmallWindows(engine::ScriptedInput& input);

}  // namespace bot
