/*
 * Offers coins earned while away and pays them once, plain or doubled. Offer feeds an open window
 * through AddCoin, or opens one with the new coins plus the stored rest; each change of the amount
 * is stored with a new quit time. CollectCoin and WatchVideo both end in Pay, where paid_ stops a
 * second payment. The video callback reaches the window through self_, so an answer that comes
 * after the window is gone does nothing.
 */
#include "game/rewards/OffLineWindow.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/rewards/OffLineCoinTool.h"
#include "game/rewards/SevenRewardTool.h"
#include "game/rewards/small/Game.h"
#include "game/services/GameAnalytics.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/ui/generated/UIBtnNah.h"
#include "game/ui/generated/UIBtnOk.h"
#include "game/ui/generated/UIOffLineFrame.h"
#include "game/ui/generated/UIbtn5.h"

namespace game {
namespace {

// The most one offer holds (the coin balance's single-addition limit).
constexpr int kMaxOffer = CharModel::kMaxAddGold / 2;

// Takes a wider type so that two ints can be added before the cut. The cap is half of AddGold's
// limit, so the doubled amount still fits.
int Clamped(long long coins) { return static_cast<int>(std::clamp<long long>(coins, 0, kMaxOffer)); }

// A window that is closing or has paid counts as none, so coins earned then start a new offer
// instead of being added to a finished one.
OffLineWindow* OpenWindow() {
    auto* window = dynamic_cast<OffLineWindow*>(WindowManager::GetWindow(WindowId::OFF_LINE_COIN));
    return window && !window->IsOnClosing() && !window->paid() ? window : nullptr;
}

}  // namespace

OffLineWindow::OffLineWindow(const std::vector<Payload>& values) : self_(std::make_shared<OffLineWindow*>(this)) {
    fitType = FitScreen::FullScreen;
    if (!values.empty() && values[0].kind() == Payload::Kind::Int) coin_ = Clamped(values[0].Int());
    {
        // A new quit time, so the same absence is not paid again, and the offer that replaces it.
        engine::PrefsBatch batch;
        OffLineCoinTool::inst().OnQuitApp();
        // Replaces the stored offer; Offer has already added the old one to this amount.
        OffLineCoinTool::inst().StoreOffer(coin_);
    }
    ADTrader::inst().Load(kVideoScene);
}

OffLineWindow::~OffLineWindow() {
    *self_ = nullptr;
    Unbind();
}

void OffLineWindow::Offer(int coins) {
    if (OffLineWindow* open = OpenWindow()) {
        if (coins > 0) open->AddCoin(coins);
        return;
    }
    // With 300 left over and 200 new coins the window opens with 500; with 0 new coins it still
    // opens for the 300.
    const int total = Clamped(static_cast<long long>(std::max(coins, 0)) + OffLineCoinTool::inst().OfferedCoin());
    if (total > 0) WindowManager::Open(WindowId::OFF_LINE_COIN, {total});
}

bool OffLineWindow::IsShowingOffer() { return OpenWindow() != nullptr; }

void OffLineWindow::OnInit() {
    OcclusionFullWinExtend::OnInit();
    view_ = dynamic_cast<UIOffLineFrame*>(contentPane());
    if (!view_) return;
    if (view_->c1) view_->c1->SetSelectedIndex(ADTrader::inst().IsAvaiable(kVideoScene) ? 0 : 1);
    if (view_->watchVideoBtn) videoClick_ = view_->watchVideoBtn->onClick.Add([this] { WatchVideo(); });
    if (view_->noAdBtn) noAdClick_ = view_->noAdBtn->onClick.Add([this] { CollectCoin(); });
    if (view_->btnGetCoin) getCoinClick_ = view_->btnGetCoin->onClick.Add([this] { CollectCoin(); });
    ShowAmount();
}

void OffLineWindow::ShowAmount() {
    if (!view_) return;
    if (view_->coin) view_->coin->SetText(fmt::format("{}", coin_));
    if (view_->watchVideoBtn) {
        if (view_->watchVideoBtn->state) view_->watchVideoBtn->state->SetSelectedIndex(0);
        if (view_->watchVideoBtn->coin) view_->watchVideoBtn->coin->SetText(fmt::format("{}", 2 * coin_));
    }
}

void OffLineWindow::AddCoin(int coins) {
    if (paid_ || coins <= 0) return;
    coin_ = Clamped(static_cast<long long>(coin_) + coins);
    {
        engine::PrefsBatch batch;
        OffLineCoinTool::inst().OnQuitApp();
        OffLineCoinTool::inst().StoreOffer(coin_);
    }
    ShowAmount();
}

void OffLineWindow::CollectCoin() {
    // While a video runs its callback may still pay, so the plain amount waits for the answer.
    if (paid_ || videoShowing_) return;
    Pay(coin_, false);
}

void OffLineWindow::WatchVideo() {
    if (paid_ || videoShowing_) return;
    if (!ADTrader::inst().IsAvaiable(kVideoScene)) {
        // The plain amount stays on offer under the notice.
        Game::ShowConfirmWindow(GameText::COMMON_6());
        return;
    }
    // Set before the call, so that a callback run at once would clear it and not leave the buttons
    // blocked.
    videoShowing_ = true;
    videoTried_ = true;
    std::weak_ptr<OffLineWindow*> self = self_;
    AdLabor::ShowVideoAd(kVideoScene, [self](bool rewarded) {
        auto alive = self.lock();
        if (!alive || !*alive) return;
        OffLineWindow& w = **alive;
        w.videoShowing_ = false;
        // Reads coin_ when the reward comes, so coins added during the video double too: 100
        // offered and 50 added pay 300.
        if (rewarded) w.Pay(2 * w.coin_, true);
    });
}

void OffLineWindow::Pay(int amount, bool afterVideo) {
    if (paid_) return;
    paid_ = true;
    {
        engine::PrefsBatch batch;
        CharModel::inst().AddGold(amount);
        OffLineCoinTool::inst().StoreOffer(0);
    }
    if (afterVideo) GameAnalytics::inst().SendObtainGoldEvent(ObtainType::OT_FINISH_VIDEO, amount, 1);
    Close();
    WindowManager::Open(WindowId::COIN_MOVE);
    // The daily reward waits for this window.
    SevenRewardTool::inst().OfferWhenDue();
}

void OffLineWindow::Unbind() {
    UIOffLineFrame* v = view_ && !view_->isDisposed() ? view_ : nullptr;
    // Clearing view_ makes a second call do nothing; both Dispose and the destructor come here.
    view_ = nullptr;
    if (!v) return;
    if (v->watchVideoBtn) v->watchVideoBtn->onClick.Remove(videoClick_);
    if (v->noAdBtn) v->noAdBtn->onClick.Remove(noAdClick_);
    if (v->btnGetCoin) v->btnGetCoin->onClick.Remove(getCoinClick_);
}

void OffLineWindow::Dispose() {
    if (isDisposed()) return;
    Unbind();
    OcclusionFullWinExtend::Dispose();
}

}  // namespace game
