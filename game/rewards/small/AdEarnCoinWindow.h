#pragma once
// AdEarnCoinWindow: the video-for-coins offer (AD_EARN_COIN, modal; argument: the coins).
// "btnPlay" plays a rewarded video when one is ready (else the confirm box says none is,
// and the offer stays); a rewarded video opens the coin reward window for the amount, and
// the offer closes whatever the video's outcome.
#include <string_view>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UIAdEarnCoinFrame;

class AdEarnCoinWindow : public WindowExtend {
public:
    static constexpr std::string_view kVideoScene = "scn_video_common";

    // values: {num (int)}.
    explicit AdEarnCoinWindow(const std::vector<Payload>& values);

    int num() const { return num_; }
    UIAdEarnCoinFrame* view() const { return view_; }

protected:
    void OnInit() override;

private:
    void OnPlayClick();

    int num_ = 0;
    UIAdEarnCoinFrame* view_ = nullptr;
    bool playing_ = false;  // a video is on: further taps wait for it
};

}  // namespace game
