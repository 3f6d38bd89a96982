#pragma once
// GameOpenWindow: the full-screen notice that a game has been opened (GAME_OPEN), with one
// button: "txtContent" says "<name> is open now!" (GameText::COMMON_19) for the name it is
// opened with, or keeps the designed greeting when it has none; "btnOk" and the back key
// close it. This game opens no other games: nothing in its flow opens the window.
#include <string>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UIGameOpenFrame;

class GameOpenWindow : public WindowExtend {
public:
    // values: {gameName (text)} (optional).
    explicit GameOpenWindow(const std::vector<Payload>& values);

    const std::string& gameName() const { return gameName_; }
    UIGameOpenFrame* view() const { return view_; }

protected:
    void OnInit() override;

private:
    std::string gameName_;
    UIGameOpenFrame* view_ = nullptr;
};

}  // namespace game
