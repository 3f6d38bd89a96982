#pragma once
// UseTipEffectWindow: a short notice that shows and goes by itself (USE_TIP_EFFECT, full
// screen; touches around the notice reach what is beneath): "txtContent" shows the text it
// is opened with (the designed text when none), the transition "t0" fades it in and out,
// then the window closes.
// This game has no hints to announce: nothing in the game's flow opens it.
#include <string>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UIUseTipEffectFrame;

class UseTipEffectWindow : public WindowExtend {
public:
    // values: {text} (optional).
    explicit UseTipEffectWindow(const std::vector<Payload>& values);

    const std::string& notice() const { return notice_; }
    UIUseTipEffectFrame* view() const { return view_; }

protected:
    void OnInit() override;
    void OnShown() override;

private:
    std::string notice_;
    UIUseTipEffectFrame* view_ = nullptr;
};

}  // namespace game
