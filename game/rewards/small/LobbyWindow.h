#pragma once
// LobbyWindow: the lobby (LOBBY, full screen, no arguments), a see-through host for the
// lobby frame over the race screen. It sends LOBBY_SHOW when shown and stops taking
// touches once the lobby fades out for a race (LB_PLAY_GAME_FADE_OUT).
#include "game/framework/Subscription.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UIGameLobbyFrame;

class LobbyWindow : public WindowExtend {
public:
    LobbyWindow();

    UIGameLobbyFrame* view() const { return view_; }

    void Dispose() override;

protected:
    void OnInit() override;
    void OnShown() override;

private:
    void OnPlayGameFadeOut();

    UIGameLobbyFrame* view_ = nullptr;
    Subscription onFadeOut_;
};

}  // namespace game
