#pragma once
// RewardWindowHand: how the bots answer the offline-coin window and the daily reward, as a
// player does: a tap on the plain option (collect the coins; close the daily reward for
// today's coins), or on the video offer when they take videos (--ads watch) and the window
// offers one. One tap at a time, once the window has finished showing.
namespace engine {
class ScriptedInput;
}

namespace bot {

// One of those windows waits for an answer.
bool RewardWindowWaits();
// Taps one of those windows when one waits for an answer; true when it tapped (the frame's
// input is then the tap). Nothing when neither is open.
bool AnswerRewardWindows(engine::ScriptedInput& input, bool takeVideos);

}  // namespace bot
