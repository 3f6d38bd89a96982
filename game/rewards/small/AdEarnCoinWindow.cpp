/*
 * Offers a number of coins for watching a rewarded video. A tap checks that a video is ready and
 * starts it; the answer opens the coin window if the video was rewarded, then closes the offer.
 */
#include "game/rewards/small/AdEarnCoinWindow.h"

#include <string>

#include "engine/ui/GTextField.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/rewards/small/Game.h"
#include "game/services/GameAnalytics.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/ui/generated/UIAdEarnCoinBtn.h"
#include "game/ui/generated/UIAdEarnCoinFrame.h"

namespace game {

AdEarnCoinWindow::AdEarnCoinWindow(const std::vector<Payload>& values) {
    useModal = true;
    if (!values.empty()) num_ = static_cast<int>(values[0].Int());
}

void AdEarnCoinWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UIAdEarnCoinFrame*>(contentPane());
    if (view_) {
        if (view_->txtContent) view_->txtContent->SetText("+" + std::to_string(num_));
        if (view_->btnPlay) view_->btnPlay->onClick.Add([this] { OnPlayClick(); });
    }
    GameAnalytics::inst().CollectUIEvent("video_after_shop");
}

void AdEarnCoinWindow::OnPlayClick() {
    // Keeps a second tap from starting another video. The flag is set only after the availability
    // check, so a player told that no video is ready can try again, and it is not cleared because
    // the answer closes the offer.
    if (playing_) return;
    if (!ADTrader::inst().IsAvaiable(kVideoScene)) {
        Game::ShowConfirmWindow(GameText::COMMON_6());
        return;
    }
    playing_ = true;
    // The answer may come after the offer has gone (a restart): the amount travels with it.
    engine::ui::UIRef<WindowExtend> self(this);
    const int num = num_;
    AdLabor::ShowVideoAd(kVideoScene, [self, num](bool rewarded) {
        if (rewarded) CoinAchieveWindow::Open(num, ObtainType::OT_SHOP_QUIT_VIDEO);
        // The offer may be gone or already closing by now, so both are checked before Close.
        if (WindowExtend* offer = self.get(); offer && !WindowManager::IsClosing(WindowId::AD_EARN_COIN)) offer->Close();
    });
}

}  // namespace game
