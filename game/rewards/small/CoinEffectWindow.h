#pragma once
// CoinEffectWindow: the coin-flight effect (COIN_MOVE, full screen, no arguments): coins fly
// to the coin counter ("endpos") with the coin sound, then the window closes itself. It
// pays nothing (the coin reward window has paid already).
#include "game/framework/WindowExtend.h"

namespace game {

class UICoinMoveFrame;

class CoinEffectWindow : public WindowExtend {
public:
    CoinEffectWindow();

    UICoinMoveFrame* view() const { return view_; }

protected:
    void OnInit() override;
    void OnShown() override;

private:
    UICoinMoveFrame* view_ = nullptr;
};

}  // namespace game
