/*
 * Keeps the three upgrade levels in slots, draws them on their buttons and sells the next level.
 * InitModel fills the levels from the stored settings and has to run before the buttons are drawn,
 * as they start at 0. A click goes to Buy, which pays, stores the new level, redraws its button
 * and then refreshes the arrows of all upgrades below their caps, since the gold they are compared
 * with has changed. Prices and caps are read from RacingWheelModel at each use, not kept here.
 */
#include "game/hud/SpeedUpgrades.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Transition.h"
#include "game/framework/Callback.h"
#include "game/framework/CharModel.h"
#include "game/framework/TimeManager.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/services/GameAnalytics.h"
#include "game/ui/generated/UIBtn.h"
#include "game/ui/generated/UILevelUp.h"
#include "game/ui/generated/UIbtnbg.h"

namespace game {
namespace {

constexpr int kBuyPage = 0;
constexpr int kMaxPage = 1;
constexpr float kArrowDelay = 0.1f;

void SetPage(engine::ui::Controller* controller, int page) {
    if (controller) controller->SetSelectedIndex(page);
}

// The button's own level page and its face's, which shows the price or MAX.
void SetLevelPage(UIBtn* button, int page) {
    if (!button) return;
    SetPage(button->level, page);
    if (button->bg) SetPage(button->bg->level, page);
}

void SetLabel(UIBtn* button, const std::string& text) {
    if (button && button->bg && button->bg->levels) button->bg->levels->SetText(text);
}

std::string_view StoredKey(SpeedUpgrades::Kind kind) {
    switch (kind) {
        case SpeedUpgrades::Kind::AddSpeed: return RacingWheelModel::kAddSpeedLevelKey;
        case SpeedUpgrades::Kind::MaxSpeed: return RacingWheelModel::kMaxSpeedLevelKey;
        case SpeedUpgrades::Kind::OffLine: return RacingWheelModel::kOffLineLevelKey;
    }
    return {};
}

// The stored level limited by `top`; a level above it is logged (it comes from an older
// tuning with a higher cap, and stays stored as it is).
int CappedLevel(std::string_view key, int stored, int top) {
    if (stored <= top) return stored;
    engine::Log::Warnf("@GameMainWindow stored {} is {}, above the highest level {}: shown as {}", key, stored, top,
                       top);
    return top;
}

}  // namespace

SpeedUpgrades::SpeedUpgrades() = default;

SpeedUpgrades::~SpeedUpgrades() { Unbind(); }

void SpeedUpgrades::Bind(UIBtn* addSpeed, UIBtn* maxSpeed, UIBtn* offLine, std::function<void()> afterRefresh) {
    // Drops the handlers of an earlier Bind, so that one click can't buy twice. It also clears
    // afterRefresh_, so the new callback must be stored after it.
    Unbind();
    afterRefresh_ = std::move(afterRefresh);
    slot(Kind::AddSpeed).button = addSpeed;
    slot(Kind::MaxSpeed).button = maxSpeed;
    slot(Kind::OffLine).button = offLine;
    if (addSpeed) slot(Kind::AddSpeed).clickId = addSpeed->onClick.Add([this] { OnClickAddSpeed(); });
    if (maxSpeed) slot(Kind::MaxSpeed).clickId = maxSpeed->onClick.Add([this] { OnClickSpeed(); });
    if (offLine) slot(Kind::OffLine).clickId = offLine->onClick.Add([this] { OnClickOffLine(); });
}

void SpeedUpgrades::Unbind() {
    // PlayArrows is scheduled with this object as its owner; a call still pending would otherwise
    // reach it after its buttons were let go.
    TimeManager::Remove(this);
    for (Slot& s : slots_) {
        // A clickId of 0 means no handler was added. The levels are left in their slots, only the
        // button links go.
        if (s.button && !s.button->isDisposed() && s.clickId) s.button->onClick.Remove(s.clickId);
        s.button = nullptr;
        s.clickId = 0;
    }
    afterRefresh_ = {};
}

void SpeedUpgrades::InitModel() {
    const RacingWheelModel& model = RacingWheelModel::inst();
    const std::string_view addKey = RacingWheelModel::kAddSpeedLevelKey;
    const std::string_view maxKey = RacingWheelModel::kMaxSpeedLevelKey;
    slot(Kind::AddSpeed).level = CappedLevel(addKey, RacingWheelModel::StoredUpgradeLevel(addKey), cap(Kind::AddSpeed));
    slot(Kind::MaxSpeed).level = CappedLevel(maxKey, RacingWheelModel::StoredUpgradeLevel(maxKey), cap(Kind::MaxSpeed));
    // The top-speed level lifts the offline level too and may well pass the offline cap:
    // only a bought offline level above the cap is a stored value out of range.
    const std::string_view offKey = RacingWheelModel::kOffLineLevelKey;
    // Called just for its log line: the result is dropped, because the level shown comes from
    // OffLineLevel, which may exceed the cap. That is why the checks here use >= against the cap
    // and not ==.
    CappedLevel(offKey, RacingWheelModel::StoredUpgradeLevel(offKey), cap(Kind::OffLine));
    slot(Kind::OffLine).level = model.OffLineLevel();
}

int SpeedUpgrades::cap(Kind kind) const {
    const RacingWheelModel& model = RacingWheelModel::inst();
    switch (kind) {
        case Kind::AddSpeed: return model.addSpeedLevel;
        case Kind::MaxSpeed: return model.maxSpeedLevel;
        case Kind::OffLine: return model.maxOffLineLevel;
    }
    return 0;
}

const std::vector<int>& SpeedUpgrades::prices(Kind kind) const {
    const RacingWheelModel& model = RacingWheelModel::inst();
    switch (kind) {
        case Kind::AddSpeed: return model.ADD_SPEED_COIN;
        case Kind::MaxSpeed: return model.ADD_MAX_SPEED_COIN;
        case Kind::OffLine: break;
    }
    return model.offLineCoin;
}

// The current level is the index of the next level's price. With prices {10, 20, 30} and a cap of
// 3, level 0 costs 10 and level 2 costs 30, while level 3 gives -1.
int SpeedUpgrades::price(Kind kind) const {
    const int lv = level(kind);
    const std::vector<int>& list = prices(kind);
    if (lv >= cap(kind) || lv < 0 || static_cast<std::size_t>(lv) >= list.size()) return -1;
    return list[static_cast<std::size_t>(lv)];
}

void SpeedUpgrades::ShowBuyable(Kind kind) {
    UIBtn* button = slot(kind).button;
    if (!button) return;
    const int coins = price(kind);
    SetLevelPage(button, kBuyPage);
    if (button->bg && button->bg->coin) button->bg->coin->SetText(fmt::format("{}", coins));
    // The offline button's label shows its hourly income instead, which UpdateButton writes.
    if (kind != Kind::OffLine) SetLabel(button, fmt::format("LV.{}", level(kind)));
    // The test for 0 or more matters: a missing price is -1, which any gold balance from 0 up
    // would seem to cover.
    if (button->bg && button->bg->levelUp)
        button->bg->levelUp->SetVisible(coins >= 0 && CharModel::inst().gold() >= coins);
}

// Redraws one button completely, on either page. UpdateBtnLevelUp in contrast leaves capped
// buttons alone, so a button that has just reached its cap needs this call to move to the MAX page
// and lose its arrow.
void SpeedUpgrades::UpdateButton(Kind kind) {
    UIBtn* button = slot(kind).button;
    if (!button) return;
    if (level(kind) < cap(kind)) {
        ShowBuyable(kind);
    } else {
        if (kind != Kind::OffLine) SetLabel(button, GameText::BTN_LEVEL_MAX());
        SetLevelPage(button, kMaxPage);
        // Nothing is left to buy: no arrow (it stayed from the level bought last).
        if (button->bg && button->bg->levelUp) button->bg->levelUp->SetVisible(false);
    }
    // Comes after both branches, so the income is shown on the MAX page as well.
    if (kind == Kind::OffLine) {
        const float perHour = RacingWheelModel::inst().OffLineCoinPerHour(level(kind));
        const std::string amount = fmt::format("{}", perHour);
        SetLabel(button, FormatText(GameText::OFF_LINE_COIN(), std::span<const std::string>(&amount, 1)));
    }
}

void SpeedUpgrades::UpdateAddSpeedBtn() { UpdateButton(Kind::AddSpeed); }
void SpeedUpgrades::UpdateMaxSpeedBtn() { UpdateButton(Kind::MaxSpeed); }
void SpeedUpgrades::UpdateMaxOffLineBtn() { UpdateButton(Kind::OffLine); }

void SpeedUpgrades::UpdateBtnLevelUp() {
    bool anyArrow = false;
    for (Kind kind : {Kind::AddSpeed, Kind::MaxSpeed, Kind::OffLine}) {
        if (level(kind) >= cap(kind) || !slot(kind).button) continue;
        ShowBuyable(kind);
        UIBtn* button = slot(kind).button;
        if (button->bg && button->bg->levelUp && button->bg->levelUp->visible()) anyArrow = true;
    }
    if (anyArrow) {
        // Takes out a call still waiting before adding a new one: two refreshes within 0.1 s lead
        // to one PlayArrows, timed from the second.
        TimeManager::Remove(Callback::Of(this, &SpeedUpgrades::PlayArrows), true);
        TimeManager::Add(kArrowDelay, Callback::Of(this, &SpeedUpgrades::PlayArrows), false, this);
    }
    // Runs on every refresh, even when no arrow is shown, and after the buttons are up to date.
    if (afterRefresh_) afterRefresh_();
}

void SpeedUpgrades::PlayArrows() {
    for (const Slot& s : slots_) {
        UILevelUp* arrow = s.button && s.button->bg ? s.button->bg->levelUp : nullptr;
        // Visibility is checked again because an arrow may have been hidden during the delay. One
        // already playing is left alone, so a refresh doesn't make it jump back to its start.
        if (arrow && arrow->visible() && arrow->t0 && !arrow->t0->playing()) arrow->t0->Play(-1);
    }
}

// Every way out before the payment leaves gold and level untouched: at the cap, without a price,
// or with too little gold, which opens the coin offer instead. Gold equal to the price is enough.
void SpeedUpgrades::Buy(Kind kind) {
    if (level(kind) >= cap(kind)) return;
    const int coins = price(kind);
    // The cap was ruled out above, so -1 here means that the price list has no entry for this
    // level.
    if (coins < 0) {
        engine::Log::Warnf("@GameMainWindow no price for {} level {}", StoredKey(kind), level(kind));
        return;
    }
    CharModel& profile = CharModel::inst();
    if (profile.gold() < coins) {
        WindowManager::Open(WindowId::AD_EARN_COIN, {RacingWheelModel::inst().SHOW_AD_COIN});
        return;
    }
    {
        // The payment and the level are stored together: a game killed in between keeps
        // both or neither.
        engine::PrefsBatch batch;
        profile.UseGold(coins);
        // Raised before the write below, which reads the slot and so stores the new level.
        ++slot(kind).level;
        engine::Prefs::SetInt(StoredKey(kind), level(kind));
    }
    UpdateButton(kind);
    // May be null; the level is then still stored, shown and, for the two speed upgrades,
    // reported.
    GameControl* race = GameControl::inst();
    switch (kind) {
        case Kind::AddSpeed:
            if (race) race->AddWheelSpeed();
            GameAnalytics::inst().SendAcceleration(level(kind));
            break;
        case Kind::MaxSpeed:
            if (race) race->MaxWheelSpeed();
            GameAnalytics::inst().SendHighspeedUp(level(kind));
            // The offline income follows the top-speed level: the button shows what is paid.
            slot(Kind::OffLine).level = RacingWheelModel::inst().OffLineLevel();
            UpdateButton(Kind::OffLine);
            break;
        case Kind::OffLine: break;
    }
    // Comes last, after the gold and all levels have changed: an upgrade that was affordable
    // before this purchase may now lose its arrow.
    UpdateBtnLevelUp();
}

}  // namespace game
