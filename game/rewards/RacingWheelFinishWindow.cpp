/*
 * Settles a finished race and leads the player from its result to the next one. Opening finds the
 * player's rank, applies the win or loss and waits for a tap. The coin page pays the score, or
 * twice the score after a video; both ways lead to CallBackBoxWindowClose, through the key chests
 * when enough keys are held. From there a win with skins left goes on to the skin page, where the
 * bar moves and may complete a card, and other results leave directly. CloseAndNext ends the flow,
 * and flags such as continued_ and nextDone_ keep steps from running twice.
 */
#include "game/rewards/RacingWheelFinishWindow.h"

#include <algorithm>
#include <string>

#include "engine/render/Material.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GLoader.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Transition.h"
#include "game/framework/CharModel.h"
#include "game/framework/Listener.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/hud/GameMainWindow.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/FinishHandOver.h"
#include "game/rewards/FinishRules.h"
#include "game/rewards/ToolsModel.h"
#include "game/services/GamePlayMonitor.h"
#include "game/services/ObtainType.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/ui/generated/UIBtn8.h"
#include "game/ui/generated/UIFinishFrane.h"
#include "game/ui/generated/UIFinishRanking.h"
#include "game/ui/generated/UIFinishRankingItem.h"
#include "game/ui/generated/UIInputMask.h"
#include "game/ui/generated/UISkinItem.h"
#include "game/ui/generated/UIbtn5.h"
#include "game/wheels/WheelControl.h"

namespace game {
namespace {

constexpr int kCoinPage = 0;
constexpr int kSkinPage = 1;
// "noAdBtn" pages.
constexpr int kNextCoin = 0;
constexpr int kNextSkin = 1;
constexpr int kNextComplete = 2;

void SetPage(engine::ui::Controller* controller, int page) {
    if (controller) controller->SetSelectedIndex(page);
}
int PageOf(const engine::ui::Controller* controller) { return controller ? controller->selectedIndex() : -1; }

void Play(engine::ui::Transition* t) {
    if (t) t->Play();
}

std::string Percent(int value) { return std::to_string(value) + "%"; }

std::string MaterialName(const std::shared_ptr<const engine::Material>& material) {
    return material ? material->name : std::string();
}

}  // namespace

RacingWheelFinishWindow::RacingWheelFinishWindow() : self_(std::make_shared<RacingWheelFinishWindow*>(this)) {
    fitType = FitScreen::FullScreen;
    // Its entry moves the video button to fixed places; its buttons stay clear of the banner
    // strip at the full height.
    aboveBottomBand = false;
}

RacingWheelFinishWindow::~RacingWheelFinishWindow() {
    *self_ = nullptr;
    UnbindControl();
}

int RacingWheelFinishWindow::videoMode() const {
    return _frmMain && _frmMain->watchVideoBtn ? PageOf(_frmMain->watchVideoBtn->state) : -1;
}

// Wraps a callback that may come after this window is gone: it runs only while the window exists
// and is not disposed. Transitions and the key chests get their callbacks through here.
std::function<void()> RacingWheelFinishWindow::Guarded(std::function<void(RacingWheelFinishWindow&)> callback) const {
    std::weak_ptr<RacingWheelFinishWindow*> self = self_;
    return [self, callback = std::move(callback)] {
        auto alive = self.lock();
        if (alive && *alive && !(*alive)->isDisposed()) callback(**alive);
    };
}

// Uses a tween as a timer; its value from 0 to 1 is not read. A wait of 0 or less runs the
// callback before returning. The window is checked before a delayed callback, so callers here may
// capture this.
void RacingWheelFinishWindow::After(float seconds, std::function<void()> callback) {
    if (seconds <= 0.0f) {
        callback();
        return;
    }
    std::weak_ptr<RacingWheelFinishWindow*> self = self_;
    tweens_.push_back(engine::Tweens::To(0.0f, 1.0f, seconds).OnComplete([self, callback = std::move(callback)] {
        auto alive = self.lock();
        if (alive && *alive && !(*alive)->isDisposed()) callback();
    }));
}

// --- Opening -------------------------------------------------------------------------------------

void RacingWheelFinishWindow::OnInit() {
    OcclusionFullWinExtend::OnInit();
    if (!openValues().empty()) _score = static_cast<int>(openValues().front().Int(0));
    mainWindow = dynamic_cast<GameMainWindow*>(WindowManager::GetWindow(WindowId::RACING_WHEEL));
    // The order counts: InitRanking sets _rank, which LevelResult needs to tell a win and
    // CompleteGame is given. LevelResult also fills the skin card, which needs the view that
    // InitView found.
    InitView();
    InitRanking();
    InitControl();
    LevelResult();
    GamePlayMonitor::CompleteGame(_rank, _score, 0, _onWatchVideoGetCoin, kShowDelay);
}

void RacingWheelFinishWindow::InitView() {
    _frmMain = dynamic_cast<UIFinishFrane*>(contentPane());
    if (!_frmMain) return;
    SetPage(_frmMain->state, kCoinPage);
    Play(_frmMain->In1);
    if (_frmMain->ranking) Play(_frmMain->ranking->In);
    if (_frmMain->watchVideoBtn) {
        SetPage(_frmMain->watchVideoBtn->state, static_cast<int>(FinishVideoMode::DoubleCoins));
        if (_frmMain->watchVideoBtn->coin) _frmMain->watchVideoBtn->coin->SetText(std::to_string(2 * _score));
    }
    if (_frmMain->mark) _frmMain->mark->SetVisible(false);
    if (_frmMain->noAdBtn) {
        SetPage(_frmMain->noAdBtn->state, kNextCoin);
        _frmMain->noAdBtn->SetTitle(std::to_string(_score));
    }
}

void RacingWheelFinishWindow::InitRanking() {
    const GameControl* race = GameControl::inst();
    // A lasting empty list for the reference below when there is no race; the rank is then 0 and
    // the rows have no names.
    static const std::vector<WheelControl*> kNoWheels;
    const std::vector<WheelControl*>& list = race ? race->_lstAllGamePlayer : kNoWheels;
    _rank = FinishRules::PlayerRank(list);
    if (!_frmMain || !_frmMain->ranking) return;
    UIFinishRankingItem* rows[] = {_frmMain->ranking->a, _frmMain->ranking->b, _frmMain->ranking->c,
                                   _frmMain->ranking->d};
    for (int i = 0; i < FinishRules::kShownPlaces; ++i) {
        UIFinishRankingItem* row = rows[i];
        if (!row) continue;
        // A race with fewer than four wheels leaves the last rows with a number and an empty name.
        const WheelControl* wheel = i < static_cast<int>(list.size()) ? list[i] : nullptr;
        if (row->number1) row->number1->SetText(std::to_string(i + 1));
        if (row->name1) row->name1->SetText(wheel ? wheel->names : std::string());
        SetPage(row->state, wheel && wheel->playerState == PlayerState::PLAYER ? 1 : 0);
    }
}

void RacingWheelFinishWindow::InitControl() {
    if (!_frmMain) return;
    bound_ = true;
    if (_frmMain->noAdBtn) nextClick_ = _frmMain->noAdBtn->onClick.Add([this] { OnClickNext(); });
    if (_frmMain->watchVideoBtn) videoClick_ = _frmMain->watchVideoBtn->onClick.Add([this] { OnClickVideoCoin(); });
}

void RacingWheelFinishWindow::UnbindControl() {
    // The subscription and the tweens go before the bound_ test, since they can exist without a
    // view and so without bound click handlers.
    onCoinClose_.Reset();
    for (engine::Tween& t : tweens_) t.Kill(false);
    tweens_.clear();
    if (!bound_) return;
    bound_ = false;
    UIFinishFrane* frame = _frmMain && !_frmMain->isDisposed() ? _frmMain : nullptr;
    if (!frame) return;
    if (frame->noAdBtn) frame->noAdBtn->onClick.Remove(nextClick_);
    if (frame->watchVideoBtn) frame->watchVideoBtn->onClick.Remove(videoClick_);
}

void RacingWheelFinishWindow::LevelResult() {
    RacingWheelModel& model = RacingWheelModel::inst();
    if (_rank == 1) {
        PrepareSkinCard();
        // The level goes up when the window opens, not when it closes, so the rating check in
        // CallBackBoxWindowClose already sees the new level.
        CharModel::inst().SetLevelUp();
        model.gameState = WheelGameState::WIN;
        // A win restores the starting cap, while any other result, rank 0 included, sets the loss
        // cap for the next race.
        model.aiReduceUpperLimit = model.initAiReduceUpperLimit;
    } else {
        model.aiReduceUpperLimit = FinishRules::kLossAiReduceUpperLimit;
    }
}

void RacingWheelFinishWindow::PrepareSkinCard() {
    ToolsModel& tools = ToolsModel::inst();
    // 0 stands for no target yet. Once drawn, a target stays over later wins until that skin is
    // collected or bought, so the progress keeps belonging to one skin.
    if (engine::Prefs::GetInt(kCollectSkinKey, 0) == 0) engine::Prefs::SetInt(kCollectSkinKey, tools.RandmoGetNoTool());
    const int skin = engine::Prefs::GetInt(kCollectSkinKey, 0);
    // Shows the progress from before this win: with 40 stored the card reads 40% and is filled to
    // 0.4. ShowSkinPage adds this win's step later.
    SetBar(engine::Prefs::GetInt(kCollectProgressKey, 0));
    if (!_frmMain || !_frmMain->skinItem) return;
    UISkinItem* card = _frmMain->skinItem;
    if (const AssetPrefabsManager* assets = AssetPrefabsManager::inst()) {
        if (card->bg) card->bg->material = MaterialName(assets->matSkinBg);
        if (card->vi) card->vi->material = MaterialName(assets->matSkinUp);
    }
    SetPage(card->skinType, skin);
    SetPage(card->GetSkin, 0);
}

void RacingWheelFinishWindow::SetBar(int percent) {
    if (!_frmMain || !_frmMain->skinItem) return;
    UISkinItem* card = _frmMain->skinItem;
    if (card->jindu) card->jindu->SetText(Percent(percent));
    // SetSkinCollect reads this fill back as the start of its movement.
    if (card->vi) card->vi->SetFillAmount(static_cast<float>(percent) / 100.0f);
}

void RacingWheelFinishWindow::SetTouchable(bool touchable) {
    // Both button handlers test this flag, so they are blocked even without a view or when called
    // directly.
    inputBlocked_ = !touchable;
    if (_frmMain) _frmMain->SetTouchable(touchable);
}

// --- The plain option ------------------------------------------------------------------------------

void RacingWheelFinishWindow::OnClickNext() {
    if (nextDone_ || videoPending_ || inputBlocked_) return;
    // Input stays off through the closing or the page change; OnSkinBarDone turns it on again if
    // the skin page follows.
    SetTouchable(false);
    if (_frmMain && _frmMain->mark) _frmMain->mark->SetVisible(true);
    // On the skin page the coins have been dealt with before, so none are paid here.
    if (_frmMain && PageOf(_frmMain->state) != kCoinPage) {
        if (videoMode() == static_cast<int>(FinishVideoMode::Skin)) GetSkin();
        PlayOutThenNext(true);
        return;
    }
    // The coins are stored before anything else can happen to the window.
    CharModel::inst().AddGold(_score);
    if (ToolsModel::inst().cntKeys() >= 3) {
        OpenKeyChests();
    } else {
        CallBackBoxWindowClose(false);
    }
    WindowManager::Open(WindowId::COIN_MOVE);
}

void RacingWheelFinishWindow::OpenKeyChests() {
    OpenKeyChestWindow(Guarded([](RacingWheelFinishWindow& w) { w.CallBackBoxWindowClose(true); }));
}

// --- The video offers --------------------------------------------------------------------------------

void RacingWheelFinishWindow::OnClickVideoCoin() {
    if (nextDone_ || videoPending_ || inputBlocked_) return;
    const int mode = videoMode();
    if (mode == static_cast<int>(FinishVideoMode::SkinFree)) {
        // This mode is set when no skin video could be had, so the skin is granted at once and the
        // window leaves without a closing transition.
        GetSkin();
        CloseAndNext();
        return;
    }
    const std::string scene(FinishRules::VideoScene(mode));
    ADTrader& ads = ADTrader::inst();
    ads.Load(scene);
    if (ads.IsAvaiable(scene)) {
        std::weak_ptr<RacingWheelFinishWindow*> self = self_;
        // Blocks both buttons until the answer comes, and is set first in case the answer comes
        // during the call.
        videoPending_ = true;
        AdLabor::ShowVideoAd(scene, [self](bool rwd) {
            auto alive = self.lock();
            if (!alive || !*alive || (*alive)->isDisposed()) return;
            (*alive)->videoPending_ = false;
            (*alive)->OnVideoResult(rwd);
        });
        return;
    }
    ShowNoVideo();
    ads.Load(scene);
}

void RacingWheelFinishWindow::OnVideoResult(bool rwd) {
    if (!rwd) return;
    SetTouchable(false);
    switch (static_cast<FinishVideoMode>(videoMode())) {
        case FinishVideoMode::DoubleCoins: {
            // Subscribed before the coin window opens, so its closing message cannot be missed.
            onCoinClose_ = Message::Subscribe(MsgType::GET_COIN_CLOSE, Listener::Of(this, &RacingWheelFinishWindow::CheckCoin));
            // Without the coin window the doubled coins are paid here and the flow goes on.
            if (!OpenDoubledCoins(2 * _score, ObtainType::OT_FINISH_VIDEO)) {
                CharModel::inst().AddGold(2 * _score);
                // Called by hand, since no closing message will come; it also drops the
                // subscription made above.
                CheckCoin({});
            }
            break;
        }
        case FinishVideoMode::SkinPercent: {
            _noWatchVideoGetSkin = true;
            // Stops the buttons' entry if it still runs, so it does not work against their exit
            // below.
            if (_frmMain && _frmMain->btnIn2 && _frmMain->btnIn2->playing()) _frmMain->btnIn2->SetPaused(true);
            auto add = Guarded([](RacingWheelFinishWindow& w) { w.SetSkinCollect(FinishRules::kSkinStep, true); });
            if (_frmMain && _frmMain->btnOut) {
                _frmMain->btnOut->Play(add);
            } else {
                add();
            }
            break;
        }
        case FinishVideoMode::Skin: {
            auto grant = Guarded([](RacingWheelFinishWindow& w) {
                // After tests the window again when the wait ends, which is why w may be kept by
                // reference.
                w.After(kBeforeSkinGrant, [&w] {
                    w.GetSkin();
                    w.CloseAndNext();
                });
            });
            if (_frmMain && _frmMain->Out2) {
                _frmMain->Out2->Play(grant);
            } else {
                grant();
            }
            break;
        }
        default: break;
    }
    RacingWheelModel::inst().onVideoNextLevel = true;
}

void RacingWheelFinishWindow::CheckCoin(const Payload& obj) {
    (void)obj;
    onCoinClose_.Reset();
    After(kAfterDoubleCoins, [this] {
        if (_rank == 1 && ToolsModel::inst().cntKeys() >= 3) {
            OpenKeyChests();
        } else {
            CallBackBoxWindowClose(true);
        }
    });
    _onWatchVideoGetCoin = 1;
}

// --- After the coins ---------------------------------------------------------------------------------

void RacingWheelFinishWindow::CallBackBoxWindowClose(bool box) {
    // The tap, the coin window and the chests all lead here, and a second arrival would start the
    // transitions again.
    if (continued_ || nextDone_) return;
    continued_ = true;
    if (engine::Prefs::GetInt(kScoredKey, 0) == 0 && CharModel::inst().GetLevel() >= FinishRules::kRatePromptLevel)
        AskForRating();
    // A race not won, or no skin left to own, skips the skin page.
    if (_rank != 1 || ToolsModel::inst().GetLastTools()) {
        PlayOutThenNext(false);
        return;
    }
    // No wait when the chests or the doubled coins came before; straight from the plain tap,
    // kBeforeSkinPage passes first.
    After(box ? 0.0f : kBeforeSkinPage, [this] {
        auto page = Guarded([](RacingWheelFinishWindow& w) { w.ShowSkinPage(); });
        if (_frmMain && _frmMain->Out1) {
            _frmMain->Out1->Play(page);
        } else {
            page();
        }
    });
}

void RacingWheelFinishWindow::ShowSkinPage() {
    if (!_frmMain) return;
    SetPage(_frmMain->state, kSkinPage);
    if (_frmMain->noAdBtn) SetPage(_frmMain->noAdBtn->state, kNextSkin);
    // The video button now offers more progress.
    if (_frmMain->watchVideoBtn) SetPage(_frmMain->watchVideoBtn->state, static_cast<int>(FinishVideoMode::SkinPercent));
    if (_frmMain->mark) _frmMain->mark->SetVisible(false);
    // Input has been off since the coin page and stays so until the bar has moved, so the new
    // buttons cannot be tapped too early.
    auto add = Guarded([](RacingWheelFinishWindow& w) { w.SetSkinCollect(FinishRules::kSkinStep, false); });
    if (_frmMain->In2) {
        _frmMain->In2->Play(add);
    } else {
        add();
    }
}

void RacingWheelFinishWindow::SetSkinCollect(int jindus, bool onClose) {
    // The goal comes from the stored progress, the start from the bar as drawn. With 40 stored and
    // a fill of 0.4, a step of 20 moves it from 40 to 60. Nothing is stored until the movement
    // ends.
    const FinishRules::SkinStep step = FinishRules::AddSkinProgress(engine::Prefs::GetInt(kCollectProgressKey, 0), jindus);
    const int target = step.shown;
    int from = 0;
    if (_frmMain && _frmMain->skinItem && _frmMain->skinItem->vi)
        from = static_cast<int>(_frmMain->skinItem->vi->fillAmount() * 100.0f);
    std::weak_ptr<RacingWheelFinishWindow*> self = self_;
    tweens_.push_back(engine::Tweens::To(static_cast<float>(from), static_cast<float>(target), kSkinBarSeconds)
                          .SetEase(engine::Ease::Linear)
                          .OnUpdate([self](float value) {
                              auto alive = self.lock();
                              if (alive && *alive && !(*alive)->isDisposed()) (*alive)->SetBar(static_cast<int>(value));
                          })
                          .OnComplete(Guarded([step, onClose](RacingWheelFinishWindow& w) {
                              w.OnSkinBarDone(step, onClose);
                          })));
}

void RacingWheelFinishWindow::OnSkinBarDone(const FinishRules::SkinStep& step, bool onClose) {
    SetBar(step.shown);
    SetTouchable(true);
    // A complete card leaves the stored progress as it was: from 80 the bar shows 100 while 80
    // stays stored. If the game ends before GetSkin runs, the next win completes the same card
    // again.
    if (step.complete) {
        if (!_frmMain) return;
        if (_frmMain->skinItem) {
            Play(_frmMain->skinItem->Gei);
            SetPage(_frmMain->skinItem->GetSkin, 1);
        }
        if (_frmMain->noAdBtn) SetPage(_frmMain->noAdBtn->state, kNextComplete);
        const bool skinVideo = ADTrader::inst().IsAvaiable(FinishRules::VideoScene(static_cast<int>(FinishVideoMode::Skin)));
        if (_noWatchVideoGetSkin && !skinVideo) {
            // The progress video completed the card and no skin video is there: the skin is
            // given without one, so the player is never left with a card they cannot take.
            if (_frmMain->watchVideoBtn) SetPage(_frmMain->watchVideoBtn->state, static_cast<int>(FinishVideoMode::SkinFree));
            if (_frmMain->noAdBtn) _frmMain->noAdBtn->SetVisible(false);
            Play(_frmMain->btnIn3);
        } else {
            if (_frmMain->watchVideoBtn) SetPage(_frmMain->watchVideoBtn->state, static_cast<int>(FinishVideoMode::Skin));
            Play(_frmMain->btnIn2);
        }
        return;
    }
    if (step.store) engine::Prefs::SetInt(kCollectProgressKey, step.shown);
    // After the win's own step the buttons enter and wait for a choice; after the video's step the
    // window leaves.
    if (!onClose) {
        if (_frmMain) Play(_frmMain->btnIn2);
        return;
    }
    PlayOutThenNext(true);
}

void RacingWheelFinishWindow::GetSkin() {
    ToolsModel& tools = ToolsModel::inst();
    const int id = engine::Prefs::GetInt(kCollectSkinKey, 0);
    // One write for the skin and the next target, so a stop in between cannot grant the skin and
    // keep the old progress.
    engine::PrefsBatch batch;
    tools.SaveTools(id);
    tools.SaveUseTools(id);
    // Drawn after SaveTools, so that the skin just given already counts as owned.
    engine::Prefs::SetInt(kCollectSkinKey, tools.RandmoGetNoTool());
    engine::Prefs::SetInt(kCollectProgressKey, 0);
}

// --- Closing -----------------------------------------------------------------------------------------

void RacingWheelFinishWindow::PlayOutThenNext(bool skinPage) {
    // Each page has its own exit: Out2 for the skin card, Out1 for the coins. Without a view or a
    // transition the next race starts at once.
    engine::ui::Transition* out = _frmMain ? (skinPage ? _frmMain->Out2 : _frmMain->Out1) : nullptr;
    auto next = Guarded([](RacingWheelFinishWindow& w) { w.CloseAndNext(); });
    if (out) {
        out->Play(next);
    } else {
        next();
    }
}

void RacingWheelFinishWindow::CloseAndNext() {
    if (nextDone_) return;
    // Set before Close, as Dispose reads it to tell a finished hand-over from a window closed in
    // another way.
    nextDone_ = true;
    if (GameControl* race = GameControl::inst()) race->NextLevel();
    // The pointer dates from the opening and the race window may have been replaced, so it is
    // compared before it is used. NextLevel goes first, so that GameInit meets the new race.
    if (mainWindow && WindowManager::GetWindow(WindowId::RACING_WHEEL) == mainWindow) mainWindow->GameInit();
    Close();
}

void RacingWheelFinishWindow::Dispose() {
    if (isDisposed()) return;
    UnbindControl();
    // The race window, made ready for the race just built, steps its level strip on after
    // a win and arms the start gauge.
    if (nextDone_) {
        auto* race = dynamic_cast<GameMainWindow*>(WindowManager::GetWindow(WindowId::RACING_WHEEL));
        if (race && race == mainWindow) {
            if (_rank == 1) {
                race->FiverLevelUpAnim();
            } else {
                race->FiverLevelDownAnim();
            }
        }
    }
    _frmMain = nullptr;
    mainWindow = nullptr;
    OcclusionFullWinExtend::Dispose();
}

}  // namespace game
