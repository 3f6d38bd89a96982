/*
 * Hosts the lobby frame, announces itself when shown and blocks touches on a fade-out message.
 */
#include "game/rewards/small/LobbyWindow.h"

#include "game/framework/Message.h"
#include "game/rewards/small/UIGameLobbyFrame.h"

namespace game {

LobbyWindow::LobbyWindow() { fitType = FitScreen::FullScreen; }

void LobbyWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UIGameLobbyFrame*>(contentPane());
    onFadeOut_ = Message::Subscribe(MsgType::LB_PLAY_GAME_FADE_OUT, Listener::Of(this, &LobbyWindow::OnPlayGameFadeOut));
}

void LobbyWindow::OnShown() {
    WindowExtend::OnShown();
    Message::Send(MsgType::LOBBY_SHOW);
}

void LobbyWindow::Dispose() {
    // Dropped before view_ is cleared and the base is disposed, so no fade-out message reaches a
    // window that is being torn down.
    onFadeOut_.Reset();
    view_ = nullptr;
    WindowExtend::Dispose();
}

void LobbyWindow::OnPlayGameFadeOut() {
    if (view_) view_->SetTouchable(false);
}

}  // namespace game
