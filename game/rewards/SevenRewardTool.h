#pragma once
// SevenRewardTool: the daily reward's rules. Once per day of the year the player claims the
// next day of a seven-day cycle (GlobalData::DAY_REWARD; after day 7 the cycle starts again,
// a missed day neither resets nor skips it), or four times that after a rewarded video.
// A claim stores the cycle, the day and the coins together, so that it is paid once or not
// at all. A clock set back (a time before the last claim) is never a new day.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/framework/Singleton.h"

namespace game {

class SevenRewardTool : public Singleton<SevenRewardTool> {
public:
    static constexpr std::string_view kVideoScene = "scn_video_login";
    // UTC seconds (decimal text) of the last claim: a time before it was set back.
    static constexpr std::string_view kClaimTimeKey = "lastRewardSecond";
    static constexpr int kVideoScale = 4;

    explicit SevenRewardTool(CreateKey) {}

    // The reward is due today: the last claim was on another day of the year and the clock
    // is not before that claim.
    bool IsRewardDue() const;
    // Due and a rewarded video for it is ready (the lobby's rule for offering the window).
    bool IsGetReward() const;

    // The index (0-6) of the cycle day paid next; a stored count of 7 or more is stored back
    // as 0.
    int TodayIndex() const;
    static int DayAmount(int index);

    // Claims today's reward times `scale` (1, or kVideoScale after a video): the next cycle
    // day, today's day of the year, the claim time and the coins in one transaction. Returns
    // the coins paid.
    int Claim(int scale);

    // Opens the seven-day window when the reward is due, unless it is already open, the
    // offline window still shows (which offers it when it closes) or this is the install's
    // first session.
    void OfferWhenDue() const;

private:
    // The stored claim time; nothing when absent or damaged (logged).
    std::optional<std::int64_t> ClaimTime() const;
};

}  // namespace game
