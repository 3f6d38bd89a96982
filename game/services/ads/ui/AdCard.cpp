#include "game/services/ads/ui/AdCard.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Relations.h"
#include "game/framework/Callback.h"
#include "game/framework/TimeManager.h"
#include "game/rewards/ToolsModel.h"
#include "game/ui/generated/UIAdCardFrame.h"
#include "game/ui/generated/UIBtnClose.h"

namespace game {
namespace {

// How often the countdown looks at the clock, seconds: the shown number steps on time to
// within a tenth of a second.
constexpr float kTickSeconds = 0.1f;

}  // namespace

AdCard::~AdCard() { Hide(); }

bool AdCard::shown() const { return static_cast<bool>(card_); }

UIAdCardFrame* AdCard::view() const { return dynamic_cast<UIAdCardFrame*>(card_.get()); }

int AdCard::HouseSkin() {
    // The house ad shows the skins the player can still get, one after another.
    ToolsModel* tools = ToolsModel::existing();
    if (!tools) return 0;
    const std::vector<int>& locked = tools->GetNoToolsData();
    const std::vector<int>& owned = tools->GetToolsData();
    const std::vector<int>& from = locked.empty() ? owned : locked;
    if (from.empty()) return 0;
    return from[shows_++ % from.size()];
}

void AdCard::Show(const AdOnScreen& ad, AdPlayerActions& actions) {
    Hide();
    std::unique_ptr<UIAdCardFrame> made = UIAdCardFrame::CreateInstance();
    if (!made) {
        // Without the card the ad still has to end: closed at once, not watched.
        engine::Log::Warnf("AdCard: the UI package Common has no {}; the ad {} is closed at once", kName, ad.unit);
        actions.Close(false);
        return;
    }
    engine::ui::GRoot& root = engine::ui::GRoot::inst();
    made->name = std::string(kName);
    made->SetSortingOrder(kSortingOrder);
    made->SetXY(0, 0);
    made->SetSize(root.width(), root.height());
    made->AddRelation(&root, engine::ui::RelationType::Size);
    UIAdCardFrame* card = root.AddChild(std::move(made));
    card_ = engine::ui::UIRef<engine::ui::GObject>(card);

    actions_ = &actions;
    video_ = ad.kind == AD_TYPE::reward_video;
    length_ = ad.seconds;
    startedAt_ = TimeManager::GetPlayingTime();
    if (card->skin) {
        // The skin's page, when the card has one for it (the catalogue may outgrow the art).
        const int skin = HouseSkin();
        if (skin >= 0 && skin < card->skin->pageCount()) card->skin->SetSelectedIndex(skin);
    }
    if (card->btnClose) closeClick_ = card->btnClose->onClick.Add([this] { OnCloseClick(); });
    if (card->adBody) bodyClick_ = card->adBody->onClick.Add([this] { OnBodyClick(); });
    shownSeconds_ = -1;
    SetPhase(video_ ? Phase::Skip : Phase::Wait);
    OnTick();
    if (phase_ != Phase::Done) tick_ = TimeManager::Add(kTickSeconds, Callback::Of(this, &AdCard::OnTick), true, this);
}

void AdCard::Hide() {
    if (tick_) TimeManager::Remove(tick_);
    tick_ = 0;
    actions_ = nullptr;
    if (UIAdCardFrame* card = view()) {
        if (card->btnClose) card->btnClose->onClick.Remove(closeClick_);
        if (card->adBody) card->adBody->onClick.Remove(bodyClick_);
        if (card->parent()) card->parent()->RemoveChild(card, true);
    }
    card_ = {};
}

void AdCard::OnTick() {
    const double left = length_ - (TimeManager::GetPlayingTime() - startedAt_);
    if (left <= 1e-6) {
        ShowSeconds(0);
        SetPhase(Phase::Done);
        if (tick_) TimeManager::Remove(tick_);
        tick_ = 0;
        return;
    }
    ShowSeconds(static_cast<int>(std::ceil(left - 1e-6)));
}

void AdCard::ShowSeconds(int seconds) {
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    UIAdCardFrame* card = view();
    if (card && card->txtCountdown) card->txtCountdown->SetText(fmt::format("{}", seconds));
}

void AdCard::SetPhase(Phase phase) {
    phase_ = phase;
    UIAdCardFrame* card = view();
    if (card && card->phase) card->phase->SetSelectedIndex(static_cast<int>(phase));
}

void AdCard::OnCloseClick() {
    AdPlayerActions* actions = actions_;
    if (!actions) return;
    // An interstitial's button is only there once it has run; a video pays when it has.
    const bool watched = phase_ == Phase::Done;
    if (!video_ && !watched) return;
    actions->Close(watched);  // the service takes the card away (HideAd)
    Hide();
}

void AdCard::OnBodyClick() {
    if (actions_) actions_->Click();
}

}  // namespace game
