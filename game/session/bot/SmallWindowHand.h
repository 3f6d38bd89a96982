#pragma once
// SmallWindowHand: how the bots answer the small reward and prompt windows, as a player who
// takes the plain option: they take the coins of the reward window, confirm a notice, say no
// to a question, close the video-for-coins offer, the rate prompt, the contact window and
// the sign-in window without watching, rating or signing in, and dismiss the game-open
// notice. Taps go through the pointer at the button, as a finger's would.
namespace engine {
class ScriptedInput;
}

namespace bot {

// Taps the plain answer of the first small window that is open and showing (a question or
// a notice first, then the coin window, the offer, the contact window, the rate prompt, the
// sign-in window, the game-open notice); false when
// none is. The next frame reads the tap. Allocates nothing when no such window is open.
bool AnswerSmallWindows(engine::ScriptedInput& input);

}  // namespace bot
