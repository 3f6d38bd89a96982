#include "game/framework/startup/PreloadWindow.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Routine.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GTextField.h"
#include "game/framework/Callback.h"
#include "game/framework/Core.h"
#include "game/framework/Message.h"
#include "game/framework/TimeManager.h"
#include "game/framework/WindowManager.h"
#include "game/framework/startup/LobbyUtils.h"
#include "game/framework/startup/UITool.h"
#include "game/race/GameControl.h"
#include "game/ui/generated/UIPreloadFrame.h"

namespace game {
namespace {

// Shares of the bar: the two packages, then the race scene's loading; the rest is the race.
constexpr float kPackagesShare = 0.4f;
constexpr float kSceneShare = 0.5f;

// A second after the race controller has started, unless the window has gone meanwhile.
// A window whose package could not be read has no content and still gives way, so a broken
// package never keeps the player on the loading screen.
engine::Routine FinishLater(engine::ui::UIRef<engine::ui::GObject> window, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (auto* preload = static_cast<PreloadWindow*>(window.get())) preload->PreloadFinish();
}

}  // namespace

PreloadWindow::PreloadWindow() { fitType = FitScreen::FullScreen; }

void PreloadWindow::OnInit() {
    WindowExtend::OnInit();
    _uiPanel = dynamic_cast<UIPreloadFrame*>(contentPane());
    if (_uiPanel && _uiPanel->barFill && _uiPanel->barBg) {
        barEmpty_ = _uiPanel->barFill->width();
        barFull_ = std::max(barEmpty_, _uiPanel->barBg->width() - 2.0f * (_uiPanel->barFill->x() - _uiPanel->barBg->x()));
    }
    if (_uiPanel && _uiPanel->txtLoading) loadingText_ = _uiPanel->txtLoading->text();
    onLobbyShow_ = Message::Subscribe(MsgType::LOBBY_SHOW, Listener::Of(this, &PreloadWindow::OnLobbyShow));
    onThirdInitialized_ =
        Message::Subscribe(MsgType::THIRD_INITILIZED, Listener::Of(this, &PreloadWindow::OnThirdInitialized));
    ShowProgress();
    UITool::LoadUIPackage("Common", Callback::Of(this, &PreloadWindow::OnLoadUiResComplete), true, "");
    UITool::LoadUIPackage("Lobby", Callback::Of(this, &PreloadWindow::OnLoadUiResComplete), true, "");
}

void PreloadWindow::OnLoadUiResComplete() {
    ++loadCount;
    ShowProgress();
    if (loadCount > 1) LobbyUtils::GoToLobby();
}

void PreloadWindow::OnThirdInitialized(const Payload&) {
    // The ad layer says THIRD_INITILIZED too when it starts, maybe before the race scene is
    // in: only the race controller's word counts, and only its first.
    const GameControl* race = GameControl::inst();
    if (raceStarted_ || !race || !race->controllerStarted()) return;
    raceStarted_ = true;
    ShowProgress();
    if (Core* core = Core::inst()) core->StartCoroutine(FinishLater(engine::ui::UIRef<engine::ui::GObject>(this), kFinishDelay));
}

void PreloadWindow::OnLobbyShow(const Payload&) {
    BringToFront();
    TimeManager::Remove(timeOut_);
    timeOut_ = TimeManager::Add(kLobbyTimeOut, Callback::Of(this, &PreloadWindow::OnTimeOut), false, this);
}

void PreloadWindow::OnTimeOut() {
    timeOut_ = 0;
    PreloadFinish();
}

void PreloadWindow::PreloadFinish() {
    // Closing disposes the window: nothing of it is used after this line.
    Close();
    Message::Send(MsgType::PRELOAD_FINISH);
    WindowManager::Open(WindowId::RACING_WHEEL);
}

void PreloadWindow::OnUpdate() {
    WindowExtend::OnUpdate();
    ShowProgress();
}

void PreloadWindow::ShowProgress() {
    float now = kPackagesShare * static_cast<float>(std::min(loadCount, PRELOAD_COUNT)) / PRELOAD_COUNT;
    if (loadCount >= PRELOAD_COUNT) now += kSceneShare * std::clamp(LobbyUtils::sceneProgress(), 0.0f, 1.0f);
    if (raceStarted_) now = 1.0f;
    progress_ = std::max(progress_, now);
    const int percent = static_cast<int>(std::lround(progress_ * 100.0f));
    if (!_uiPanel || percent == shownPercent_) return;
    shownPercent_ = percent;
    if (_uiPanel->barFill) _uiPanel->barFill->SetWidth(std::round(barEmpty_ + (barFull_ - barEmpty_) * progress_));
    if (_uiPanel->txtLoading) _uiPanel->txtLoading->SetText(fmt::format("{} {}%", loadingText_, percent));
}

void PreloadWindow::Dispose() {
    TimeManager::Remove(timeOut_);
    timeOut_ = 0;
    onLobbyShow_ = {};
    onThirdInitialized_ = {};
    _uiPanel = nullptr;
    WindowExtend::Dispose();
}

}  // namespace game
