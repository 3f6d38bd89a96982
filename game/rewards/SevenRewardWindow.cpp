/*
 * Shows the seven days of the reward cycle and pays today's reward once, at the base amount on
 * closing or at the video scale after a rewarded video. OnInit fills the tiles and binds the
 * buttons; both ways then meet in Claim, which pays first, plays the closing animation and ends in
 * ClaimShown. The flags claimed_ and videoShowing_ keep a second click from paying again or
 * starting another video. Callbacks that can outlive the window hold self_ weakly, and the
 * destructor clears the pointer in it.
 */
#include "game/rewards/SevenRewardWindow.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/ui/Controller.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Transition.h"
#include "game/framework/Listener.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/framework/startup/GlobalData.h"
#include "game/rewards/SevenRewardTool.h"
#include "game/services/GameAnalytics.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/ui/generated/UIBtnDayReward.h"
#include "game/ui/generated/UIBtnDouble.h"
#include "game/ui/generated/UIBtnNah.h"
#include "game/ui/generated/UIBtnObtain.h"
#include "game/ui/generated/UISevenDayReward.h"
#include "game/ui/generated/UISevenDayRewardControl.h"

namespace game {
namespace {

constexpr int kToday = 1;  // the day tile's "rewardState" page of today

std::string Plus(int coins) { return fmt::format("+{}", coins); }

}  // namespace

SevenRewardWindow::SevenRewardWindow() : self_(std::make_shared<SevenRewardWindow*>(this)) {
    fitType = FitScreen::FullScreen;
    useModal = true;
    // Requested as early as the constructor, to give the video time to load before the player
    // chooses.
    ADTrader::inst().Load(SevenRewardTool::kVideoScene);
}

SevenRewardWindow::~SevenRewardWindow() {
    *self_ = nullptr;
    Unbind();
}

// Null when the pane is missing, of another type or already disposed, so callers test the result
// before they touch a button.
UISevenDayRewardControl* SevenRewardWindow::Panel() const {
    return view_ && !view_->isDisposed() ? view_->control : nullptr;
}

void SevenRewardWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UISevenDayReward*>(contentPane());
    ShowDays();
    onVideoState_ =
        Message::Subscribe(MsgType::AD_VIDEO_STATE_CHANGE, Listener::Of(this, &SevenRewardWindow::UpdateVideoState));
    // The subscription reports only later changes, so the state at opening has to be read once by
    // hand.
    UpdateVideoState();
    if (UISevenDayRewardControl* panel = Panel()) {
        if (panel->btnClose) closeClick_ = panel->btnClose->onClick.Add([this] { OnClickClose(); });
        if (panel->btnDouble) doubleClick_ = panel->btnDouble->onClick.Add([this] { OnClickVideo(); });
    }
    if (view_ && view_->ins) view_->ins->Play();
}

void SevenRewardWindow::ShowDays() {
    UISevenDayRewardControl* panel = Panel();
    if (!panel) return;
    const int today = SevenRewardTool::inst().TodayIndex();
    const std::array<UIBtnDayReward*, 7> tiles = {panel->btnDay1, panel->btnDay2, panel->btnDay3, panel->btnDay4,
                                                  panel->btnDay5, panel->btnDay6, panel->btnDay7};
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        UIBtnDayReward* tile = tiles[static_cast<std::size_t>(i)];
        if (!tile) continue;
        if (tile->txtRewardNum) tile->txtRewardNum->SetText(Plus(SevenRewardTool::DayAmount(i)));
        if (tile->rewardState) {
            // With today at index 2, tiles 0 and 1 show as received, 2 as today and 3 to 6 as
            // unreceived.
            if (i < today) {
                tile->rewardState->SetSelectedPage("received");
            } else if (i == today) {
                tile->rewardState->SetSelectedIndex(kToday);
            } else {
                tile->rewardState->SetSelectedPage("unreceived");
            }
        }
    }
    // Both buttons show what Claim would pay: a day worth 100 reads +100 on one and +400 on the
    // other.
    const int amount = SevenRewardTool::DayAmount(today);
    if (panel->btnDouble && panel->btnDouble->title_)
        panel->btnDouble->title_->SetText(Plus(SevenRewardTool::kVideoScale * amount));
    if (panel->btnObtain) {
        if (panel->btnObtain->titles) panel->btnObtain->titles->SetText(Plus(amount));
        panel->btnObtain->SetGrayed(false);
    }
}

void SevenRewardWindow::UpdateVideoState() {
    UISevenDayRewardControl* panel = Panel();
    // After a claim the buttons stay locked; a late video message would otherwise make them
    // touchable again during the closing animation.
    if (!panel || claimed_) return;
    if (panel->btnObtain) panel->btnObtain->SetTouchable(true);
    if (panel->btnDouble) {
        const bool ready = ADTrader::inst().IsAvaiable(SevenRewardTool::kVideoScene);
        panel->btnDouble->SetGrayed(!ready);
        panel->btnDouble->SetTouchable(ready);
    }
}

// Closing is itself a claim of the base amount, so leaving the window does not forfeit the day. It
// is ignored while a video is running, whose answer decides first.
void SevenRewardWindow::OnClickClose() {
    if (claimed_ || videoShowing_) return;
    Claim(1);
}

void SevenRewardWindow::OnClickVideo() {
    if (claimed_ || videoShowing_) return;
    canVideoReward = false;
    // Set before the video is requested: if the answer came back within the call, setting it
    // afterwards would leave the window blocked.
    videoShowing_ = true;
    videoTried_ = true;
    std::weak_ptr<SevenRewardWindow*> self = self_;
    AdLabor::ShowVideoAd(SevenRewardTool::kVideoScene, [self](bool rewarded) {
        auto alive = self.lock();
        // The lock fails once self_ is destroyed; the inner pointer is already null while the
        // destructor runs.
        if (!alive || !*alive) return;
        SevenRewardWindow& w = **alive;
        // Cleared whatever the answer, so that after a video without reward both buttons respond
        // again.
        w.videoShowing_ = false;
        w.canVideoReward = rewarded;
        // Without the reward the window stays: the player can still close it for the base amount.
        if (rewarded) w.Claim(SevenRewardTool::kVideoScale);
    });
}

void SevenRewardWindow::Claim(int scale) {
    if (claimed_) return;
    // Set ahead of the payment, so a call that arrives during it ends at the test above.
    claimed_ = true;
    // The coins are stored before the animation starts, so they are kept even if the window goes
    // away before it ends.
    const int amount = SevenRewardTool::inst().Claim(scale);
    UISevenDayRewardControl* panel = Panel();
    if (panel) {
        if (panel->btnObtain) panel->btnObtain->SetTouchable(false);
        if (panel->btnDouble) panel->btnDouble->SetTouchable(false);
        if (panel->btnClose) panel->btnClose->SetTouchable(false);
    }
    // With an animation, its end closes the window; without one the same step runs at once, so the
    // window closes either way.
    if (view_ && view_->outs) {
        std::weak_ptr<SevenRewardWindow*> self = self_;
        view_->outs->Play([self, amount] {
            auto alive = self.lock();
            if (alive && *alive) (*alive)->ClaimShown(amount);
        });
    } else {
        ClaimShown(amount);
    }
}

// Takes the amount as a parameter, so no member is read after Close.
void SevenRewardWindow::ClaimShown(int amount) {
    Close();
    GameAnalytics::inst().SendObtainGoldEvent(ObtainType::OT_SEVEN_REWARD, amount, 1);
    WindowManager::Open(WindowId::COIN_MOVE);
}

void SevenRewardWindow::Unbind() {
    onVideoState_.Reset();
    // Fetched before view_ is cleared, because Panel looks through view_ and would return null
    // afterwards.
    UISevenDayRewardControl* panel = Panel();
    view_ = nullptr;
    if (!panel) return;
    if (panel->btnClose) panel->btnClose->onClick.Remove(closeClick_);
    if (panel->btnDouble) panel->btnDouble->onClick.Remove(doubleClick_);
}

void SevenRewardWindow::Dispose() {
    if (isDisposed()) return;
    // Runs before the base class disposes the pane, while the buttons can still be reached. The
    // destructor's later call finds view_ null and stops early, so unbinding twice does no harm.
    Unbind();
    WindowExtend::Dispose();
}

}  // namespace game
