/*
 * Runs the main race window: it shows level, ranking and upgrades, arms a swinging start gauge and
 * turns a touch into a graded race start. _acceleratorShow is the armed flag: ShowAccelerator sets
 * it, and whichever of GameStart and OnRaceStarted comes first clears it, turns to the racing page
 * and calls Disarm. Between races GameInit restores the start page, and its callers arm the gauge
 * again. Delayed steps are TimeManager callbacks registered with this object as owner, which
 * UnbindControl removes together with the listeners.
 */
#include "game/hud/GameMainWindow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/GoWrapper.h"
#include "engine/ui/Transition.h"
#include "game/framework/Callback.h"
#include "game/framework/CharModel.h"
#include "game/framework/Listener.h"
#include "game/framework/Message.h"
#include "game/framework/TimeManager.h"
#include "game/framework/WindowManager.h"
#include "game/framework/sound/SoundTool.h"
#include "game/framework/text/GameText.h"
#include "game/hud/StartGauge.h"
#include "game/hud/UILevelNumberUp.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/SevenRewardTool.h"
#include "game/rewards/ToolsModel.h"
#include "game/services/GamePlayMonitor.h"
#include "game/ui/generated/UIAccelerator.h"
#include "game/ui/generated/UIBtn.h"
#include "game/ui/generated/UIBtn4.h"
#include "game/ui/generated/UIBtnSetting.h"
#include "game/ui/generated/UIBtnSkin.h"
#include "game/ui/generated/UIGameMain.h"
#include "game/ui/generated/UIInputMask.h"
#include "game/wheels/WheelPlayer.h"

namespace game {
namespace {

constexpr int kPageStart = 0;
constexpr int kPageRacing = 1;

}  // namespace

GameMainWindow::GameMainWindow() { fitType = FitScreen::FullScreen; }

GameMainWindow::~GameMainWindow() { UnbindControl(); }

// Maps levels onto a repeating cycle of five: level 1 gives 0, level 5 gives 4 and level 6 gives 0
// again. The second modulo keeps the result in 0 to 4 for levels below 1 as well, since the C++
// remainder can be negative: level 0 gives 4.
int GameMainWindow::StripStage(int level) { return ((level - 1) % 5 + 5) % 5; }

// --- Lifecycle ---------------------------------------------------------------------------------

void GameMainWindow::OnInit() {
    OcclusionFullWinExtend::OnInit();
    _model = &RacingWheelModel::inst();
    InitModel();
    // The view comes before the control, because InitControl attaches to the widgets of the
    // _frmMain that InitView sets.
    InitView();
    InitControl();
    // The race music: the model's clip, looping; a clip already playing goes on.
    SoundTool::inst().PlayBGM(_model->bgAudioClip, 1.0f);
    // The gauge swings from the first moment: a tap at once already reads a grade. A race
    // started before the window opened (by a script or the harness) shows as racing.
    ShowAccelerator();
    // This has to follow ShowAccelerator: OnRaceStarted returns at once unless the gauge is armed.
    if (const GameControl* race = GameControl::inst(); race && race->raceStarted()) OnRaceStarted({});
}

void GameMainWindow::InitModel() { upgrades_.InitModel(); }

void GameMainWindow::InitView() {
    // Content of another type gives null here. The window then runs without a view, which is why
    // the methods below check _frmMain before using it.
    _frmMain = dynamic_cast<UIGameMain*>(contentPane());
    if (!_frmMain) return;
    if (_frmMain->gameState) _frmMain->gameState->SetSelectedIndex(kPageStart);
    _levelNumber = CharModel::inst().GetLevel();
    SetLevelText();
    board_.InitRankingUI(_frmMain->rankings, _frmMain->gameProgress, static_cast<int>(_model->runWsyNum));
    upgrades_.Bind(_frmMain->btnAddSpeed, _frmMain->btnSpeed, _frmMain->btnoffLine, [this] { UpdateBox(); });
    upgrades_.UpdateAddSpeedBtn();
    upgrades_.UpdateMaxSpeedBtn();
    upgrades_.UpdateMaxOffLineBtn();
    upgrades_.UpdateBtnLevelUp();
    CheckFirstShow();
    CheckStartTextShow();
    if (GameControl* race = GameControl::inst()) race->CheckOffLineCoin();
    // The daily reward when due: now, or once the offline window has paid.
    SevenRewardTool::inst().OfferWhenDue();
}

void GameMainWindow::InitControl() {
    // Set before the early return below, so that the message subscriptions are undone even when
    // there is no view.
    bound_ = true;
    onRanking_ = Message::Subscribe(MsgType::UPDATE_RANKING, Listener::Of(this, &GameMainWindow::UpdateRanking));
    onProgress_ = Message::Subscribe(MsgType::UPDATE_PROGRESS_BAR, Listener::Of(this, &GameMainWindow::UpdateRunWay));
    onToolChange_ = Message::Subscribe(MsgType::VESKOR_TOOL_CHANGE, Listener::Of(this, &GameMainWindow::OnToolChange));
    onRaceStart_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_START, Listener::Of(this, &GameMainWindow::OnRaceStarted));
    if (!_frmMain) return;
    chargeBar_.Bind(_frmMain->aerateProgressBar);
    keyFlyIn_.Bind(_frmMain);
    // The start listens for the touch going down, not for a completed click, so the needle is read
    // the moment the finger lands. The returned handles are kept because UnbindControl needs them
    // to remove these listeners.
    if (_frmMain->clickRandom) touchStart_ = _frmMain->clickRandom->onTouchBegin.Add([this] { GameStart(); });
    if (_frmMain->btnClose) clickClose_ = _frmMain->btnClose->onClick.Add([this] { OnClickClose(); });
    if (_frmMain->btnSkin)
        clickSkin_ = _frmMain->btnSkin->onClick.Add([] { WindowManager::Open(WindowId::RACING_WHEEL_SKIN); });
    if (_frmMain->btnSet) clickSet_ = _frmMain->btnSet->onClick.Add([] { WindowManager::Open(WindowId::SETTING); });
}

void GameMainWindow::UnbindControl() {
    // Both Dispose and the destructor come through here; the flag makes the second call do
    // nothing.
    if (!bound_) return;
    bound_ = false;
    // Drops the pending callbacks of this window first, so none of them can run on it after the
    // teardown.
    TimeManager::Remove(this);
    onRanking_.Reset();
    onProgress_.Reset();
    onToolChange_.Reset();
    onRaceStart_.Reset();
    upgrades_.Unbind();
    chargeBar_.Unbind();
    keyFlyIn_.Unbind();
    DisposePerfectEff();
    if (wheelEff_) engine::Object::Destroy(wheelEff_);
    // The widgets are reached only through a view that is not yet disposed; everything above this
    // line is released either way.
    UIGameMain* main = _frmMain && !_frmMain->isDisposed() ? _frmMain : nullptr;
    if (!main) return;
    if (main->clickRandom) main->clickRandom->onTouchBegin.Remove(touchStart_);
    if (main->btnClose) main->btnClose->onClick.Remove(clickClose_);
    if (main->btnSkin) main->btnSkin->onClick.Remove(clickSkin_);
    if (main->btnSet) main->btnSet->onClick.Remove(clickSet_);
}

void GameMainWindow::Dispose() {
    if (isDisposed()) return;
    // Unbinding needs the view to detach its listeners, so it runs before the pointer is cleared
    // and the base class disposes the content.
    UnbindControl();
    _frmMain = nullptr;
    OcclusionFullWinExtend::Dispose();
}

// --- The start ---------------------------------------------------------------------------------

void GameMainWindow::GameStart() {
    if (!_acceleratorShow) return;
    // Cleared before the message below goes out. This window subscribes to that same message, and
    // OnRaceStarted would otherwise repeat the start. It also makes further touches do nothing
    // until the gauge is armed again.
    _acceleratorShow = false;
    if (_frmMain && _frmMain->gameState) _frmMain->gameState->SetSelectedIndex(kPageRacing);
    chargeBar_.Clear();
    UIAccelerator* gauge = _frmMain ? _frmMain->accelerator : nullptr;
    // The angle is taken before Disarm pauses the swing. Without a gauge, angle 0 is graded.
    const float needle = gauge && gauge->rotate ? gauge->rotate->rotation() : 0.0f;
    const int grade = StartGrade(needle);
    if (grade == kPerfectGrade) ShowPerfectEff();
    ShowGameStartWheelEff(grade);
    // Grades count from 0 here, while the monitor is given them from 1: grade 0 is passed as 1.
    GamePlayMonitor::GameStart(CharModel::inst().GetLevel(), upgrades_.level(SpeedUpgrades::Kind::MaxSpeed),
                               upgrades_.level(SpeedUpgrades::Kind::AddSpeed), grade + 1);
    Message::Send(MsgType::RACING_WHEEL_GAME_START, grade);
    Disarm();
}

// Handles a race that something other than a touch on this window started. Only the page, the
// charge bar and the gauge follow; there is no grade, no start effect and no monitor call, since
// no needle was read.
void GameMainWindow::OnRaceStarted(const Payload&) {
    if (!_acceleratorShow) return;  // this window's own start, or a race already running
    _acceleratorShow = false;
    if (_frmMain && _frmMain->gameState) _frmMain->gameState->SetSelectedIndex(kPageRacing);
    chargeBar_.Clear();
    Disarm();
}

void GameMainWindow::Disarm() {
    UIAccelerator* gauge = _frmMain ? _frmMain->accelerator : nullptr;
    // Pausing leaves the needle where the touch caught it until the gauge is hidden. PlaySwing
    // lifts the pause for the next race.
    if (gauge && gauge->t0) gauge->t0->SetPaused(true);
    if (_frmMain && _frmMain->t0) _frmMain->t0->SetPaused(true);
    // A swing still to come (armed less than kSwingDelay ago) does not come.
    TimeManager::Remove(Callback::Of(this, &GameMainWindow::PlaySwing), true);
    // At most one hide timer is pending, so a quick second start cannot have its gauge hidden by
    // the first one's timer.
    TimeManager::Remove(hideTimer_);
    hideTimer_ = TimeManager::Add(kHideGaugeSeconds, Callback::Of(this, &GameMainWindow::HideAcceleratorIfRacing),
                                  false, this);
    _model->gameState = WheelGameState::NONE;
}

void GameMainWindow::HideAcceleratorIfRacing() {
    // The timer has fired, so its id is forgotten and a later Remove does not act on a stale one.
    hideTimer_ = 0;
    const GameControl* race = GameControl::inst();
    // With no race, or with onPass set, the gauge stays visible.
    if (race && !race->onPass && _frmMain && _frmMain->accelerator) _frmMain->accelerator->SetVisible(false);
}

void GameMainWindow::ShowPerfectEff() {
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!_frmMain || !_frmMain->prefectEffPos || !assets || !assets->perfectUiEff) return;
    engine::GameObject* eff = engine::Object::Instantiate(assets->perfectUiEff);
    if (!eff) return;
    eff->transform().SetLocalScale(glm::vec3(kPerfectEffScale));
    // The earlier effect goes only once the new one exists, so a failed instantiation leaves it
    // and its timer alone.
    DisposePerfectEff();
    TimeManager::Remove(Callback::Of(this, &GameMainWindow::DisposePerfectEff), true);  // the one before's
    auto holder = std::make_unique<engine::ui::GGraph>();
    holder->name = "perfectEff";
    // Keeps the effect from taking touches meant for what lies beneath it.
    holder->SetTouchable(false);
    holder->SetNativeObject(std::make_unique<engine::ui::GoWrapper>(eff));
    // prefectEffPos is an empty graph: the holder goes beside it, at its place.
    engine::ui::GObject* at = _frmMain->prefectEffPos;
    holder->SetXY(at->x(), at->y());
    perfectHolder_ = _frmMain->AddChild(std::move(holder));
    TimeManager::Add(kPerfectEffSeconds, Callback::Of(this, &GameMainWindow::DisposePerfectEff), false, this);
}

void GameMainWindow::DisposePerfectEff() {
    // The holder is a child of the view and may already have gone with it, hence the check through
    // the handle.
    if (engine::ui::GObject* holder = perfectHolder_.get()) holder->Dispose();
    perfectHolder_ = nullptr;
}

// The grade indexes a table of durations, and that duration is the delay before StopWheelEff. A
// grade beyond the table, or one whose entry is zero or less, gets no effect. With entries 0 and
// 2, for example, grade 0 shows nothing and grade 1 runs for 2 seconds before it is told to stop.
void GameMainWindow::ShowGameStartWheelEff(int grade) {
    const std::vector<float>& times = _model->gameStartWheelEffTime;
    if (grade < 0 || static_cast<std::size_t>(grade) >= times.size()) return;
    const float delay = times[static_cast<std::size_t>(grade)];
    if (delay <= 0) return;
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    const GameControl* race = GameControl::inst();
    WheelPlayer* wheel = race ? race->_wheel : nullptr;
    if (!assets || !assets->perfectWheelEff || !wheel || !wheel->_rankingName) return;
    // One effect at a time: the one before goes with its timers.
    DestroyWheelEff();
    TimeManager::Remove(Callback::Of(this, &GameMainWindow::StopWheelEff), true);
    TimeManager::Remove(Callback::Of(this, &GameMainWindow::DestroyWheelEff), true);
    // Parented to the wheel's name object and then centred on it, so the effect travels with the
    // wheel.
    engine::GameObject* eff = engine::Object::Instantiate(assets->perfectWheelEff, &wheel->_rankingName->transform());
    if (!eff) return;
    eff->transform().SetLocalPosition(glm::vec3(0.0f));
    wheelEff_ = eff;
    TimeManager::Add(delay, Callback::Of(this, &GameMainWindow::StopWheelEff), false, this);
}

// Ends the effect in two steps: the animator is told to stop, and the object is destroyed
// kWheelEffLinger later, which leaves time for the closing animation to show.
void GameMainWindow::StopWheelEff() {
    engine::GameObject* eff = wheelEff_.get();
    if (!eff) return;
    if (engine::Animator* animator = eff->GetComponentInChildren<engine::Animator>(true)) animator->SetBool("stop", true);
    TimeManager::Add(kWheelEffLinger, Callback::Of(this, &GameMainWindow::DestroyWheelEff), false, this);
}

void GameMainWindow::DestroyWheelEff() {
    if (wheelEff_) engine::Object::Destroy(wheelEff_);
    wheelEff_ = nullptr;
}

void GameMainWindow::ShowAccelerator() {
    if (_frmMain && _frmMain->accelerator) _frmMain->accelerator->SetVisible(true);
    _acceleratorShow = true;
    // Calling this twice in a row leaves a single pending swing. The armed flag is already set
    // during the delay, so a touch counts before the needle moves.
    TimeManager::Remove(Callback::Of(this, &GameMainWindow::PlaySwing), true);
    TimeManager::Add(kSwingDelay, Callback::Of(this, &GameMainWindow::PlaySwing), false, this);
}

void GameMainWindow::PlaySwing() {
    if (!_frmMain) return;
    // Two transitions run together, the gauge's own and the window's; either may be absent.
    for (engine::ui::Transition* swing : {_frmMain->accelerator ? _frmMain->accelerator->t0 : nullptr, _frmMain->t0}) {
        if (!swing) continue;
        // Disarm left these paused after the last race, so the pause is lifted before playing.
        swing->SetPaused(false);
        swing->Play(-1);
    }
}

// --- Between races -----------------------------------------------------------------------------

void GameMainWindow::SetLevelText() {
    if (!_frmMain || !_frmMain->textLevelNum) return;
    const std::string level = std::to_string(_levelNumber);
    _frmMain->textLevelNum->SetText(FormatText(GameText::LEVEL_NUMBER(), std::span<const std::string>(&level, 1)));
}

// Returns the window to its state before a start, but leaves the gauge unarmed: the caller decides
// when ShowAccelerator runs. The level is read again before SetLevelText, which prints the stored
// _levelNumber.
void GameMainWindow::GameInit() {
    chargeBar_.Hide();
    _levelNumber = CharModel::inst().GetLevel();
    if (_frmMain && _frmMain->gameState) _frmMain->gameState->SetSelectedIndex(kPageStart);
    CheckFirstShow();
    CheckStartTextShow();
    board_.ResetIcons();
    SetLevelText();
    upgrades_.UpdateBtnLevelUp();
}

void GameMainWindow::FiverLevelUpAnim() {
    UILevelNumberUp* strip = _frmMain ? _frmMain->levelNumberUp : nullptr;
    // Without the strip nothing would call back, so the gauge is armed directly; otherwise no
    // touch could start the next race.
    if (!strip) {
        ShowAccelerator();
        return;
    }
    // Arming is handed to the strip as a callback, so a touch starts nothing until the strip calls
    // it. Level 8, for example, passes stage 2.
    strip->LevelUp(StripStage(_levelNumber), [this] { ShowAccelerator(); });
}

void GameMainWindow::FiverLevelDownAnim() { ShowAccelerator(); }

void GameMainWindow::OnClickClose() {
    GameControl* race = GameControl::inst();
    // Closing is ignored while the race has onSpeed set.
    if (race && race->onSpeed) return;
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    if (race) race->GameClose();
    // Switches off at most the first two speed effects; the size check covers a shorter list, and
    // entries whose object is gone are passed over.
    for (std::size_t i = 0; i < 2 && i < _model->lstSpeedEff.size(); ++i)
        if (engine::GameObject* eff = _model->lstSpeedEff[i].get()) eff->SetActive(false);
    // The start's hide timer belongs to the race that is gone.
    TimeManager::Remove(hideTimer_);
    hideTimer_ = 0;
    GameInit();
    ShowAccelerator();
}

void GameMainWindow::OnClickChangdLevel() {
    // NextLevel goes before GameInit, which reads the level again; the last call below then passes
    // on that fresh _levelNumber.
    if (GameControl* race = GameControl::inst()) race->NextLevel();
    GameInit();
    ShowAccelerator();
    CharModel::inst().SetScreenAssetUp(_levelNumber);
}

// Reveals the upgrade buttons and the skin button once each is earned. Each reveal is stored in
// the preferences, so after that the check is skipped and spending the gold does not hide the
// buttons again.
void GameMainWindow::CheckFirstShow() {
    if (!_frmMain) return;
    if (engine::Prefs::GetInt(kFirstBtnShowKey, 0) == 0) {
        const std::vector<int>& prices = _model->ADD_SPEED_COIN;
        // The first entry of ADD_SPEED_COIN is the threshold for all three buttons: at a price of
        // 100, 99 gold hides them and 100 shows them. An empty price list keeps them hidden.
        const bool show = !prices.empty() && CharModel::inst().gold() >= prices.front();
        for (UIBtn* button : {_frmMain->btnAddSpeed, _frmMain->btnSpeed, _frmMain->btnoffLine})
            if (button) button->SetVisible(show);
        if (show) engine::Prefs::SetInt(kFirstBtnShowKey, 1);
    }
    if (engine::Prefs::GetInt(kFirstSkinShowKey, 0) == 0) {
        const bool show = ToolsModel::inst().toolNumber() >= 2;
        if (_frmMain->btnSkin) _frmMain->btnSkin->SetVisible(show);
        if (show) engine::Prefs::SetInt(kFirstSkinShowKey, 1);
    }
}

void GameMainWindow::CheckStartTextShow() {
    engine::ui::GTextField* hint = _frmMain ? _frmMain->txtStartClick : nullptr;
    if (!hint || !hint->visible()) return;
    // The stored key is tested first, so the call that first meets a level above kStartHintLevels
    // only writes it, and the hint disappears at the next call.
    if (engine::Prefs::GetInt(kOnClickStartKey, 0) != 0) {
        hint->SetVisible(false);
    } else if (CharModel::inst().GetLevel() > kStartHintLevels) {
        engine::Prefs::SetInt(kOnClickStartKey, 1);
    }
}

void GameMainWindow::UpdateBox() {
    if (UILevelNumberUp* strip = _frmMain ? _frmMain->levelNumberUp : nullptr) strip->UpdateBox();
}

// --- During the race ---------------------------------------------------------------------------

void GameMainWindow::UpdateRanking(const Payload& obj) {
    // A payload that holds another type gives null and is ignored.
    if (const auto* wheels = obj.As<std::vector<WheelControl*>>()) board_.UpdateRanking(*wheels);
}

void GameMainWindow::UpdateRunWay(const Payload& obj) {
    const auto* wheels = obj.As<std::vector<WheelControl*>>();
    // The race's onUpdateProgressBar flag is cleared only when the board reports success; a wrong
    // payload or a refused update leaves it set.
    if (!wheels || !board_.UpdateRunWay(*wheels)) return;
    if (GameControl* race = GameControl::inst()) race->onUpdateProgressBar = false;
}

void GameMainWindow::OnToolChange(const Payload&) { upgrades_.UpdateBtnLevelUp(); }

void GameMainWindow::KeyMove(engine::GameObject* completeEffect) { keyFlyIn_.KeyMove(completeEffect); }

engine::ui::Vec2 GameMainWindow::GetKeyMovePos() const { return keyFlyIn_.GetKeyMovePos(); }

}  // namespace game
