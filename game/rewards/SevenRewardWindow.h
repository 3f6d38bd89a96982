#pragma once
// SevenRewardWindow: the daily reward (LB_SEVENT_REWARD, modal, no arguments). Shows the
// seven days of the cycle (claimed, today, still to come) and pays today's coins when the
// player closes it, or four times them after a rewarded video; there is no way to leave
// without claiming. The claim is stored the moment it is made; the closing animation, the
// coin flight and the report follow.
#include <memory>

#include "game/framework/Subscription.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UISevenDayReward;
class UISevenDayRewardControl;

class SevenRewardWindow : public WindowExtend {
public:
    SevenRewardWindow();
    ~SevenRewardWindow() override;

    UISevenDayReward* view() const { return view_; }
    bool canVideoReward = false;  // the result of the last video
    bool claimed() const { return claimed_; }

    // A rewarded video asked for by this window is playing / was asked for.
    bool videoShowing() const { return videoShowing_; }
    bool videoTried() const { return videoTried_; }
    // The buttons' actions.
    void OnClickClose();
    void OnClickVideo();

    void Dispose() override;

protected:
    void OnInit() override;

private:
    UISevenDayRewardControl* Panel() const;
    void ShowDays();
    // The double button follows whether a video is ready (also when that changes).
    void UpdateVideoState();
    void Claim(int scale);
    void ClaimShown(int amount);
    void Unbind();

    UISevenDayReward* view_ = nullptr;
    bool claimed_ = false;
    bool videoShowing_ = false;
    bool videoTried_ = false;
    int closeClick_ = 0, doubleClick_ = 0;
    Subscription onVideoState_;
    std::shared_ptr<SevenRewardWindow*> self_;
};

}  // namespace game
