#pragma once
// UIGameLobbyFrame: the lobby's host frame ("GameLobbyFrame" of the package "Lobby"). When
// built it sets the frame rate, starts the ad layer (at once when the SDK start-up has
// answered, else when it does) and shows the lobby state; it follows LB_CHANGE_STATE, and
// two back-key presses less than CLOSE_IVT apart quit the game (one press does nothing).
#include <memory>

#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"
#include "game/ui/generated/UIGameLobbyFrameBase.h"

namespace game {

class UIGameLobbyFrame : public UIGameLobbyFrameBase {
public:
    static constexpr double CLOSE_IVT = 0.3;  // seconds between the two presses that quit
    // The lobby state the frame starts on (page of ctrlState): this game has the home one.
    static constexpr int kLobbyType = 0;

    static std::unique_ptr<UIGameLobbyFrame> CreateInstance();
    void ConstructFromResource() override;
    void Dispose() override;

private:
    void OnDependencesOver();
    void OnChangeState(const Payload& state);
    void OnBackMenu();

    Subscription onDependencesOver_, onChangeState_, onBackMenu_;
    double lastBackPress_ = -1.0;  // engine time of the last press; below 0: none yet
};

}  // namespace game
