#include "game/rewards/small/CoinAchieveWindow.h"

#include <string>
#include <utility>

#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/services/GameAnalytics.h"
#include "game/ui/generated/UIBtnCommon.h"
#include "game/ui/generated/UICoinAchieveFrame.h"

namespace game {

CoinAchieveWindow::CoinAchieveWindow(const std::vector<Payload>& values) {
    useModal = true;
    if (!values.empty()) count_ = static_cast<int>(values[0].Int());
    if (values.size() > 1) type_ = static_cast<ObtainType>(values[1].Int(static_cast<int>(ObtainType::NONE)));
}

CoinAchieveWindow* CoinAchieveWindow::Open(int count, ObtainType type, CloseCallback closeCallback) {
    auto* window = dynamic_cast<CoinAchieveWindow*>(
        WindowManager::Open(WindowId::COIN_ACHIEVE, {Payload(count), Payload(static_cast<int>(type))}));
    if (window) window->SetCloseCallback(std::move(closeCallback));
    return window;
}

void CoinAchieveWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UICoinAchieveFrame*>(contentPane());
    if (!view_) return;
    if (view_->txtContent) view_->txtContent->SetText("+" + std::to_string(count_));
    if (view_->btnReceive) view_->btnReceive->onClick.Add([this] { Dismiss(); });
}

void CoinAchieveWindow::OnCloseBtnClick(engine::ui::EventContext&) { Dismiss(); }

void CoinAchieveWindow::Dismiss() {
    // Before it has finished opening the manager would refuse the close: nothing happens yet.
    if (dismissed_ || WindowManager::IsOpening(WindowId::COIN_ACHIEVE)) return;
    dismissed_ = true;
    // Closing disposes the window (and pays) at once; keep what is needed afterwards off it.
    CloseCallback callback = std::move(closeCallback_);
    Close();
    if (callback) callback();
    Message::Send(MsgType::GET_COIN_CLOSE);
}

void CoinAchieveWindow::OnHide() {
    hidden_ = true;
    WindowExtend::OnHide();
}

void CoinAchieveWindow::Dispose() {
    if (isDisposed()) return;
    if (!paid_) {
        paid_ = true;
        Pay();
    }
    WindowExtend::Dispose();
}

void CoinAchieveWindow::Pay() {
    CharModel::inst().AddGold(count_);
    if (type_ != ObtainType::NONE) GameAnalytics::inst().SendObtainGoldEvent(type_, count_, 1);
    // The flight effect only after a close, not while the UI itself is being torn down, and
    // not twice at once: coins still flying from an earlier reward carry this one too.
    if (hidden_ && !WindowManager::GetWindow(WindowId::COIN_MOVE)) WindowManager::Open(WindowId::COIN_MOVE);
}

}  // namespace game
