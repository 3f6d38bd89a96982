/*
 * Runs the chest screen from the draw of its prizes to the hand-back to its opener. On init the
 * sequence is drawn, the chests fade in one after another and the buttons are bound. A tap takes
 * the next prize and a key, pays out, and only then starts the animations; the frame's page, moved
 * by UseKey2OpenBox and by the video's answer, decides whether further taps count. Animation and
 * ad callbacks can come late, so they look the window or view up again before using it.
 */
#include "game/rewards/BoxsRwdWindow.h"

#include <algorithm>
#include <string>

#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GButton.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Transition.h"
#include "game/framework/CharModel.h"
#include "game/framework/Listener.h"
#include "game/framework/Message.h"
#include "game/framework/StoredInt.h"
#include "game/framework/TimeManager.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ToolsModel.h"
#include "game/rewards/small/Game.h"
#include "game/services/GameAnalytics.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/ui/UIPrefabEffectWrappers.h"
#include "game/ui/generated/UIBoxRwdDiamondItem.h"
#include "game/ui/generated/UIBoxRwdItem.h"
#include "game/ui/generated/UIBoxRwdOpenGoods.h"
#include "game/ui/generated/UIBoxsRwdAd2KeyFrame.h"
#include "game/ui/generated/UIBoxsRwdFrame.h"
#include "game/ui/generated/UIBoxsRwdOpen.h"
#include "game/ui/generated/UIBoxsRwdTile.h"
#include "game/ui/generated/UIBtnKeys.h"
#include "game/ui/generated/UIBtnOk.h"
#include "game/ui/generated/UIDiamondOutEftCom.h"
#include "game/ui/generated/UIKeyChainCom.h"
#include "game/ui/generated/UIKeyCom.h"
#include "game/ui/generated/UISkinIcon.h"
#include "game/ui/generated/UIToolItem.h"

namespace game {
namespace {

// A missing controller is skipped here and read as -1 by Page. No ChestState or FrameState is -1,
// so OnTapChest refuses a chest whose page can't be read.
void SetPage(engine::ui::Controller* controller, int page) {
    if (controller) controller->SetSelectedIndex(page);
}
int Page(const engine::ui::Controller* controller) { return controller ? controller->selectedIndex() : -1; }

}  // namespace

BoxsRwdWindow* BoxsRwdWindow::inst = nullptr;

// self_ is a shared cell holding this window's address. Callbacks that may outlive the window keep
// a weak pointer to it, and the destructor nulls the address, so they test both the lock and the
// content.
BoxsRwdWindow::BoxsRwdWindow() : self_(std::make_shared<BoxsRwdWindow*>(this)) {
    fitType = FitScreen::FullScreen;
    useModal = true;
    modalAlpha = 0.6f;
    inst = this;
}

// The cell is nulled first, so a callback fired during the teardown finds no window. After
// Dispose, UnbindControls has nothing left to do.
BoxsRwdWindow::~BoxsRwdWindow() {
    *self_ = nullptr;
    UnbindControls();
    TimeManager::Remove(this);
    // A newer window may have put itself in inst meanwhile; its entry must stay.
    if (inst == this) inst = nullptr;
}

BoxsRwdWindow* BoxsRwdWindow::Open(std::function<void(bool)> onClose) {
    auto* window = dynamic_cast<BoxsRwdWindow*>(WindowManager::Open(WindowId::RACING_WHEEL_BOX));
    if (window) window->SetOnClose(std::move(onClose));
    return window;
}

bool BoxsRwdWindow::WatchedKeyVideo() { return ReadStoredInt("BoxsRwdWindow", kHasOpenBoxKey, {0, 1, 0}) == 1; }

void BoxsRwdWindow::OnInit() {
    OcclusionFullWinExtend::OnInit();
    _frmRwd = dynamic_cast<UIBoxsRwdFrame*>(contentPane());
    InitPrizes();
    if (_frmRwd) {
        if (_frmRwd->comKeyChain) SetPage(_frmRwd->comKeyChain->windowType, 1);
        // Opened without a key (not from the finish window's rule): the offer of keys
        // shows at once, so the player is never left without a way on.
        const bool keys = ToolsModel::inst().cntKeys() > 0;
        SetPage(_frmRwd->ctrlState, keys ? OPENING : OUT_OF_KEYS);
        if (!keys && _frmRwd->frmAd && _frmRwd->frmAd->tlFadeIn) _frmRwd->frmAd->tlFadeIn->Play();
    }
    RefreshKeys();
    InitChests();
    InitControls();
    if (_frmRwd && _frmRwd->nextIn) _frmRwd->nextIn->Play();
}

void BoxsRwdWindow::InitPrizes() {
    // Damaged stored values are logged by key and replaced by the nearest sound one.
    const bool watched = WatchedKeyVideo();
    const int target = ReadStoredInt("BoxsRwdWindow", kCollectSkinKey, {0, ToolsModel::kMaxSkinId, 0});
    // Drawn once per window, before the frame is tested. A key video watched later in this window
    // therefore widens the best prize's range for the next window, not for this one.
    _lstRwdCnt = ChestPrizes::Sequence(watched);
    skinGet = ChestPrizes::BestSkin(ToolsModel::inst().GetNoToolsData(), target);
    if (!_frmRwd) return;
    if (skinGet) {
        SetPage(_frmRwd->bestRwd, 0);
        if (UIToolItem* icon = _frmRwd->skinIcon) {
            // A skin row as a picture: the skin, lit up as not owned yet; tapping it does nothing.
            SetPage(icon->toolType, *skinGet);
            SetPage(icon->unlockState, 3);
            icon->SetTouchable(false);
        }
    } else {
        SetPage(_frmRwd->bestRwd, 1);
        if (_frmRwd->txtBestCoin) _frmRwd->txtBestCoin->SetText(std::to_string(ChestPrizes::kBestCoins));
    }
}

UIBoxRwdItem* BoxsRwdWindow::ChestAt(int chest) const {
    UIBoxsRwdTile* tile = _frmRwd ? _frmRwd->comBoxs : nullptr;
    if (!tile) return nullptr;
    UIBoxRwdItem* const slots[] = {tile->slot0, tile->slot1, tile->slot2, tile->slot3, tile->slot4,
                                   tile->slot5, tile->slot6, tile->slot7, tile->slot8};
    return chest >= 0 && chest < ChestPrizes::kChests ? slots[chest] : nullptr;
}

void BoxsRwdWindow::InitChests() {
    lstItem.clear();
    for (int i = 0; i < ChestPrizes::kChests; ++i) {
        UIBoxRwdItem* chest = ChestAt(i);
        if (!chest) continue;
        lstItem.push_back(chest);
        SetPage(chest->ctrlState, HIDDEN);
    }
    // The first chest starts at once and the other eight by timer, so the ninth starts after 8 *
    // 0.0625 = 0.5 s, well before the wiggle at 2 s.
    fadeNext_ = 0;
    FadeInNext();
    TimeManager::Add(kFadeInStep, Callback::Of(this, &BoxsRwdWindow::FadeInNext), ChestPrizes::kChests - 1, this);
    TimeManager::Add(kIdleAfter, Callback::Of(this, &BoxsRwdWindow::StartIdle), false, this);
}

void BoxsRwdWindow::FadeInNext() {
    UIBoxRwdItem* chest = ChestAt(fadeNext_++);
    if (!chest) return;
    SetPage(chest->ctrlState, FADING_IN);
    // Without the animation no end hook would come, and the chest would stay in FADING_IN, where
    // taps are refused.
    if (!chest->tlBoxFadeIn) {
        SetPage(chest->ctrlState, CLOSED);
        return;
    }
    engine::ui::UIRef<UIBoxRwdItem> ref(chest);
    chest->tlBoxFadeIn->SetHook("evtFadeInEnd", [ref] {
        if (UIBoxRwdItem* c = ref.get(); c && Page(c->ctrlState) == FADING_IN) SetPage(c->ctrlState, CLOSED);
    });
    chest->tlBoxFadeIn->Play();
}

// The first chest still in lstItem serves as the clock: when its wiggle has ended, the whole list
// starts again, which keeps the chests in step. Tapped chests have left the list and stay still.
void BoxsRwdWindow::OnUpdate() {
    OcclusionFullWinExtend::OnUpdate();
    if (!idleStarted_ || lstItem.empty() || !lstItem.front()->tlBoxIdle) return;
    if (lstItem.front()->tlBoxIdle->playing()) return;
    for (UIBoxRwdItem* chest : lstItem)
        if (chest->tlBoxIdle) chest->tlBoxIdle->Play();
}

// The click handlers hold a bare this, so the ids returned by Add are kept for UnbindControls, the
// chests' by slot number.
void BoxsRwdWindow::InitControls() {
    bound_ = true;
    onKeys_ = Message::Subscribe(MsgType::BOX_KEY_CNT_CHANGE, Listener::Of(this, &BoxsRwdWindow::RefreshKeys));
    for (int i = 0; i < ChestPrizes::kChests; ++i)
        if (UIBoxRwdItem* chest = ChestAt(i)) clickChest_[static_cast<std::size_t>(i)] = chest->onClick.Add([this, i] { OnTapChest(i); });
    if (!_frmRwd) return;
    if (UIBoxsRwdAd2KeyFrame* ad = _frmRwd->frmAd) {
        if (ad->btnAd2Keys) clickVideo_ = ad->btnAd2Keys->onClick.Add([this] { OnClickVideoKeys(); });
        if (ad->btnNoThanks) clickNoThanks_ = ad->btnNoThanks->onClick.Add([this] { OnClickClose(); });
    }
    if (_frmRwd->btnNext) clickNext_ = _frmRwd->btnNext->onClick.Add([this] { OnClickClose(); });
}

// Called from both Dispose and the destructor; bound_ lets only the first call do the work. The
// key subscription ends before the view is tested, because it must go even if the view already
// has.
void BoxsRwdWindow::UnbindControls() {
    if (!bound_) return;
    bound_ = false;
    onKeys_.Reset();
    if (!_frmRwd || _frmRwd->isDisposed()) return;
    for (int i = 0; i < ChestPrizes::kChests; ++i)
        if (UIBoxRwdItem* chest = ChestAt(i)) chest->onClick.Remove(clickChest_[static_cast<std::size_t>(i)]);
    if (UIBoxsRwdAd2KeyFrame* ad = _frmRwd->frmAd) {
        if (ad->btnAd2Keys) ad->btnAd2Keys->onClick.Remove(clickVideo_);
        if (ad->btnNoThanks) ad->btnNoThanks->onClick.Remove(clickNoThanks_);
    }
    if (_frmRwd->btnNext) _frmRwd->btnNext->onClick.Remove(clickNext_);
}

// Controls are unbound while _frmRwd is still set, since the buttons are reached through it. Once
// it is null, a late OnVideoResult still stores the keys and skips the view.
void BoxsRwdWindow::Dispose() {
    if (isDisposed()) return;
    UnbindControls();
    TimeManager::Remove(this);
    effectPool_.clear();
    reveals_.clear();
    _frmRwd = nullptr;
    lstItem.clear();
    if (inst == this) inst = nullptr;
    WindowExtend::Dispose();
}

// Icon i shows page 0 when at least i + 1 keys are held: with 2 keys the pages are 0, 0, 1. More
// than three keys look the same as three.
void BoxsRwdWindow::RefreshKeys(const Payload&) {
    UIKeyChainCom* chain = _frmRwd ? _frmRwd->comKeyChain : nullptr;
    if (!chain) return;
    const int keys = ToolsModel::inst().cntKeys();
    UIKeyCom* const icons[] = {chain->comKey1, chain->comKey2, chain->comKey3};
    for (int i = 0; i < 3; ++i)
        if (icons[i]) SetPage(icons[i]->ctrlState, keys >= i + 1 ? 0 : 1);
}

int BoxsRwdWindow::frameState() const { return _frmRwd ? Page(_frmRwd->ctrlState) : -1; }

int BoxsRwdWindow::chestState(int chest) const {
    const UIBoxRwdItem* c = ChestAt(chest);
    return c ? Page(c->ctrlState) : -1;
}

// --- Opening a chest ---------------------------------------------------------------------------

void BoxsRwdWindow::OnTapChest(int index) {
    UIBoxRwdItem* chest = ChestAt(index);
    // The chest must have finished fading in and the frame must be on OPENING, so taps do nothing
    // while keys are offered or the window is closing.
    if (closing_ || !chest || Page(chest->ctrlState) != CLOSED || frameState() != OPENING) return;
    auto it = std::find(lstItem.begin(), lstItem.end(), chest);
    if (it == lstItem.end()) return;
    lstItem.erase(it);
    if (chest->tlBoxIdle) chest->tlBoxIdle->Stop();

    Chest& prize = prizes_[static_cast<std::size_t>(index)];
    bool best = false;
    {
        // The key and what it opened are stored together.
        engine::PrefsBatch batch;
        prize.cntRwd = UseKey2OpenBox();
        best = prize.cntRwd == ChestPrizes::kBestPrize;
        // A skin keeps the value -1, so it fails the > 0 test below and pays no gold. With no skin
        // to offer, -1 becomes 200 and is paid like other coins.
        if (best && skinGet) {
            prize.skinGet = *skinGet;
            ToolsModel::inst().SaveTools(*skinGet);
            ToolsModel::inst().SaveUseTools(*skinGet);
        } else if (best) {
            prize.cntRwd = ChestPrizes::kBestCoins;
        }
        if (prize.cntRwd > 0) CharModel::inst().AddGold(prize.cntRwd);
    }
    if (prize.cntRwd == 0) return;

    const bool skin = prize.cntRwd == ChestPrizes::kBestPrize;
    if (UIBoxRwdDiamondItem* label = chest->lblRwdDiamond) {
        SetPage(label->kind, skin ? 1 : 0);
        if (skin && label->skinIcon) SetPage(label->skinIcon->toolType, prize.skinGet);
        if (!skin) label->SetText(std::to_string(prize.cntRwd));
    }
    SetPage(chest->ctrlState, OPENED);
    if (best) ShowBestReveal(skin);
    if (chest->tlOpenBox) {
        engine::ui::UIRef<UIBoxRwdItem> ref(chest);
        std::weak_ptr<BoxsRwdWindow*> self = self_;
        chest->tlOpenBox->SetHook("evtPlayDiamondOutEft", [self, ref, skin] {
            auto alive = self.lock();
            if (UIBoxRwdItem* c = ref.get(); alive && *alive && c && !skin) (*alive)->PlayCoinEffect(c);
        });
        chest->tlOpenBox->Play();
    }
}

// Prizes come from the front of the sequence, whichever chest was tapped. 0 can mean that nothing
// was opened, because coin prizes are 10 to 15 and the best prize is -1.
int BoxsRwdWindow::UseKey2OpenBox() {
    ToolsModel& tools = ToolsModel::inst();
    if (tools.cntKeys() <= 0 || _lstRwdCnt.empty()) return 0;
    const int prize = _lstRwdCnt.front();
    _lstRwdCnt.erase(_lstRwdCnt.begin());
    if (!tools.CustomBoxKeyOnce()) return 0;
    // Tested before the key count: if the ninth chest takes the last key, the frame goes to
    // ALL_OPEN and offers no video. Starting with 3 keys, the third tap leaves 6 prizes and 0
    // keys, so OUT_OF_KEYS shows.
    if (_lstRwdCnt.empty()) {
        if (_frmRwd) SetPage(_frmRwd->ctrlState, ALL_OPEN);
        if (_frmRwd && _frmRwd->nextIn) _frmRwd->nextIn->Play();
    } else if (tools.cntKeys() <= 0) {
        if (_frmRwd) SetPage(_frmRwd->ctrlState, OUT_OF_KEYS);
        if (_frmRwd && _frmRwd->frmAd && _frmRwd->frmAd->tlFadeIn) _frmRwd->frmAd->tlFadeIn->Play();
    }
    return prize;
}

// --- Effects -----------------------------------------------------------------------------------

void BoxsRwdWindow::PlayCoinEffect(UIBoxRwdItem* chest) {
    if (!_frmRwd || !chest->gpOutPos) return;
    UIDiamondOutEftCom* holder = nullptr;
    // A hidden holder is free for reuse, and the effect's end callback hides it again. A new one
    // is made only when none is free.
    for (auto& ref : effectPool_) {
        if (UIDiamondOutEftCom* h = ref.get(); h && !h->visible()) {
            holder = h;
            break;
        }
    }
    if (!holder) {
        std::unique_ptr<UIDiamondOutEftCom> made = UIDiamondOutEftCom::CreateInstance();
        if (!made) return;
        holder = _frmRwd->AddChild(std::move(made));
        holder->SetTouchable(false);
        effectPool_.emplace_back(holder);
    }
    const engine::ui::Vec2 at = _frmRwd->GlobalToLocal(chest->gpOutPos->LocalToGlobal({0, 0}));
    holder->SetXY(at.x, at.y);
    holder->SetVisible(true);
    if (!holder->wrpPfbEft) return;
    engine::ui::UIRef<UIDiamondOutEftCom> ref(holder);
    // The coins were paid with the key; the burst only shows them flying.
    holder->wrpPfbEft->Play(
        kCoinEffect, [ref] {
            if (UIDiamondOutEftCom* h = ref.get()) h->SetVisible(false);
        },
        kEffectSeconds, {0.0f, 0.0f}, true);
}

void BoxsRwdWindow::ShowBestReveal(bool skin) {
    if (!_frmRwd) return;
    std::unique_ptr<UIBoxsRwdOpen> made = UIBoxsRwdOpen::CreateInstance();
    if (!made) return;
    UIBoxsRwdOpen* reveal = _frmRwd->AddChild(std::move(made));
    reveal->SetTouchable(false);  // the chests under it stay tappable
    reveal->SetPivot(0.5f, 0.5f, true);
    reveal->SetXY(_frmRwd->width() * 0.5f, _frmRwd->height() * 0.5f);
    if (UIBoxRwdOpenGoods* goods = reveal->e) {
        SetPage(goods->bestRwd, skin ? 0 : 1);
        if (skin && skinGet && goods->skinIcon) SetPage(goods->skinIcon->toolType, *skinGet);
        if (!skin && goods->txtCoin) goods->txtCoin->SetText(std::to_string(ChestPrizes::kBestCoins));
    }
    if (reveal->FXOpen) reveal->FXOpen->Play();
    reveals_.emplace_back(reveal);
    TimeManager::Add(kEffectSeconds, Callback::Of(this, &BoxsRwdWindow::DisposeOldestReveal), false, this);
}

// Each reveal adds one list entry and one timer of the same length, so the front entry is the one
// due. It is erased even if its object has already gone, which keeps entries and timers matched.
void BoxsRwdWindow::DisposeOldestReveal() {
    if (reveals_.empty()) return;
    if (engine::ui::GObject* reveal = reveals_.front().get()) reveal->Dispose();
    reveals_.erase(reveals_.begin());
}

// --- More keys for a video ---------------------------------------------------------------------

void BoxsRwdWindow::OnClickVideoKeys() {
    if (closing_) return;
    if (!ADTrader::inst().IsAvaiable(kVideoScene)) {
        Game::ShowConfirmWindow(GameText::COMMON_6());
        return;
    }
    // The ad can outlast the window, so the lambda holds no bare this and, if the window is gone,
    // pays the reward itself.
    std::weak_ptr<BoxsRwdWindow*> self = self_;
    AdLabor::ShowVideoAd(kVideoScene, [self](bool rewarded) {
        if (auto alive = self.lock(); alive && *alive) {
            (*alive)->OnVideoResult(rewarded);
            return;
        }
        // Earned after the window went: the keys are the player's all the same.
        ADTrader::inst().Load(kVideoScene);
        if (!rewarded) return;
        {
            // The same reward as in OnVideoResult, without the view; a change to it has to be made
            // in both places.
            engine::PrefsBatch batch;
            engine::Prefs::SetInt(kHasOpenBoxKey, 1);
            ToolsModel::inst().AddBoxKey(kVideoKeys);
        }
        GameAnalytics::inst().WatchVideoGetKey();
        RacingWheelModel::inst().onVideoNextLevel = true;
    });
}

void BoxsRwdWindow::OnVideoResult(bool rewarded) {
    ADTrader::inst().Load(kVideoScene);
    if (!rewarded) return;
    {
        engine::PrefsBatch batch;
        // WatchedKeyVideo reads this when the next window opens, where it lets the best prize lie
        // as late as the ninth chest.
        engine::Prefs::SetInt(kHasOpenBoxKey, 1);
        ToolsModel::inst().AddBoxKey(kVideoKeys);
    }
    UIBoxsRwdAd2KeyFrame* ad = _frmRwd ? _frmRwd->frmAd : nullptr;
    if (ad && ad->tlFadeOut) {
        engine::ui::UIRef<UIBoxsRwdFrame> frame(_frmRwd);
        // The page turns to OPENING only after the offer has faded out, so chests can't be tapped
        // under it; the keys are already stored.
        ad->tlFadeOut->Play([frame] {
            if (UIBoxsRwdFrame* f = frame.get()) SetPage(f->ctrlState, OPENING);
        });
    } else if (_frmRwd) {
        SetPage(_frmRwd->ctrlState, OPENING);
    }
    GameAnalytics::inst().WatchVideoGetKey();
    RacingWheelModel::inst().onVideoNextLevel = true;
}

// --- Closing -----------------------------------------------------------------------------------

void BoxsRwdWindow::OnClickClose() {
    if (closing_) return;
    // Set at the first click, so a second one can't run the callback again, and chest taps and
    // video requests are refused while nextOut plays.
    closing_ = true;
    if (_frmRwd && _frmRwd->frmAd && _frmRwd->frmAd->btnNoThanks) _frmRwd->frmAd->btnNoThanks->SetTouchable(false);
    auto finish = [self = std::weak_ptr<BoxsRwdWindow*>(self_)] {
        auto alive = self.lock();
        if (!alive || !*alive) return;
        BoxsRwdWindow& w = **alive;
        // Taken out of the window first, because the callback may destroy the window. alive keeps
        // the cell readable, so the test after the call tells whether there is still a window to
        // close.
        std::function<void(bool)> onClose = std::move(w._onClose);
        if (onClose) onClose(true);
        if (*alive) w.Close();
    };
    if (_frmRwd && _frmRwd->nextOut) {
        _frmRwd->nextOut->Play(finish);
    } else {
        finish();
    }
}

}  // namespace game
