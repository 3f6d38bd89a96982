/*
 * Runs a star prompt from first choice to report. The star handlers all go through SelectStar,
 * which stores the choice and redraws the row; the rate button then acts on the stored index.
 * Rating and closing share done_, so whichever comes first sends the one report and shuts out the
 * other.
 */
#include "game/rewards/small/RateUsWindow.h"

#include <string>

#include "engine/device/Device.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GList.h"
#include "engine/ui/Transition.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/small/BuildLinks.h"
#include "game/services/GameAnalytics.h"
#include "game/ui/generated/UIBtnRateUs.h"
#include "game/ui/generated/UIFingerCom.h"
#include "game/ui/generated/UIRateUsFrame.h"
#include "game/ui/generated/UIRateUsStar.h"

namespace game {

RateUsWindow::RateUsWindow(const std::vector<Payload>& values) {
    fitType = FitScreen::FullScreen;
    const bool bDelayShow = !values.empty() && values[0].Bool();
    // The view points at a string literal, which lives as long as the program, so it cannot
    // dangle.
    openSource_ = bDelayShow ? "auto" : "setting";
}

void RateUsWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UIRateUsFrame*>(contentPane());
    if (!view_) return;
    if (view_->btnRate) {
        view_->btnRate->SetVisible(false);
        view_->btnRate->onClick.Add([this] { OnRateClick(); });
    }
    if (engine::ui::GList* list = view_->lstStar) {
        list->SetNumItems(kStarCount);
        for (int i = 0; i < list->numChildren(); ++i) {
            engine::ui::GObject* star = list->GetChildAt(i);
            // Handlers capture the item index rather than the child position, since RedrawStars
            // compares item indices too.
            const int index = list->ChildIndexToItemIndex(i);
            // "star1".."star5", so that a script or a tester can point at one.
            star->name = "star" + std::to_string(index + 1);
            star->onClick.Add([this, index] { SelectStar(index); });
            star->onRollOver.Add([this, index] { SelectStar(index); });
        }
    }
    // Nothing is chosen yet: with -1 every star is drawn unselected.
    RedrawStars();
    if (view_->tGuide) view_->tGuide->Play(-1);
}

void RateUsWindow::SelectStar(int index) {
    if (!view_ || index < 0 || index >= kStarCount) return;
    if (view_->tGuide) view_->tGuide->Stop(false, false);
    if (view_->imgFinger) view_->imgFinger->SetVisible(false);
    // True for the first choice only, as the index never goes back to -1; later choices must not
    // replay the fade-in.
    if (selectedIndex_ < 0) {
        if (view_->tFadeIn) view_->tFadeIn->Play();
        if (view_->btnRate) view_->btnRate->SetVisible(true);
    }
    selectedIndex_ = index;
    RedrawStars();
}

void RateUsWindow::RedrawStars() {
    engine::ui::GList* list = view_ ? view_->lstStar : nullptr;
    if (!list) return;
    for (int i = 0; i < list->numChildren(); ++i) {
        auto* star = dynamic_cast<UIRateUsStar*>(list->GetChildAt(i));
        // With selectedIndex_ 2, items 0, 1 and 2 get page 1, and items 3 and 4 get page 0.
        if (star && star->ctrlSelected)
            star->ctrlSelected->SetSelectedIndex(list->ChildIndexToItemIndex(i) <= selectedIndex_ ? 1 : 0);
    }
}

void RateUsWindow::OnRateClick() {
    if (done_ || selectedIndex_ < 0) return;
    done_ = true;
    if (selectedIndex_ > 3) {
        engine::Device::OpenURL(BuildLinks::storePage());
        GameAnalytics::inst().SendScorePageEvent();
    } else {
        WindowManager::Open(WindowId::CONTACT_US);
    }
    // Index 2 is reported as 3 stars, which leaves 0 free to mean closed without rating.
    GameAnalytics::inst().CollectRateEvent(openSource_, selectedIndex_ + 1, gameId_);
    Close();
}

void RateUsWindow::OnCloseBtnClick(engine::ui::EventContext&) {
    if (done_) return;
    done_ = true;
    GameAnalytics::inst().CollectRateEvent(openSource_, 0, gameId_);
    Close();
}

}  // namespace game
