/*
 * Runs two one-shot timers in a row, the second started by the first, and drops whichever is
 * pending when the window goes away.
 */
#include "game/services/ads/ui/AdBreakWindow.h"

#include "game/framework/Callback.h"
#include "game/framework/TimeManager.h"
#include "game/services/ads/AdLabor.h"

namespace game {

AdBreakWindow::AdBreakWindow(const std::vector<Payload>& values)
    : scene_(values.empty() ? std::string() : std::string(values.front().Text())) {
    fitType = FitScreen::FullScreen;
    modal = true;
}

AdBreakWindow::~AdBreakWindow() { CancelTimers(); }

void AdBreakWindow::DoShowAnimation() {
    WindowExtend::DoShowAnimation();
    // Shown again after a hide-only close: the break runs once per window.
    if (started_) return;
    started_ = true;
    showTimer_ = TimeManager::Add(kShowDelay, Callback::Of(this, &AdBreakWindow::OnShowAd), false, this);
}

void AdBreakWindow::OnShowAd() {
    // A timer that has fired is forgotten, so CancelTimers does not remove an id that is no longer
    // its own.
    showTimer_ = 0;
    // Counted from here, not from opening, so the window closes 1 + 2 = 3 seconds after it opens,
    // with or without an ad.
    closeTimer_ = TimeManager::Add(kCloseDelay, Callback::Of(this, &AdBreakWindow::OnCloseSelf), false, this);
    AdLabor::ShowInterAd(scene_, false);
}

void AdBreakWindow::OnCloseSelf() {
    closeTimer_ = 0;
    Close();
}

void AdBreakWindow::CancelTimers() {
    if (showTimer_) TimeManager::Remove(showTimer_);
    if (closeTimer_) TimeManager::Remove(closeTimer_);
    showTimer_ = closeTimer_ = 0;
}

void AdBreakWindow::Dispose() {
    if (isDisposed()) return;
    CancelTimers();
    WindowExtend::Dispose();
}

}  // namespace game
