/*
 * Reduces the open finish window to a text key of its instance, page and video mode, and taps only
 * after that key has held still for the pause. The same key marks the offer whose video was
 * already asked for. A tap restarts the pause, which spaces repeated taps on an unchanged window.
 */
#include "game/session/bot/FinishWindowHand.h"

#include "engine/ui/Controller.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/FinishRules.h"
#include "game/rewards/RacingWheelFinishWindow.h"
#include "game/session/UiTarget.h"
#include "game/ui/generated/UIBtn8.h"
#include "game/ui/generated/UIFinishFrane.h"
#include "game/ui/generated/UIInputMask.h"
#include "game/ui/generated/UIbtn5.h"

namespace bot {
namespace {

bool Shown(const engine::ui::GObject* o) { return o && o->visible() && o->parent(); }

}  // namespace

bool FinishWindowHand::BeforeFrame(double now, engine::ScriptedInput& input) {
    auto* window =
        dynamic_cast<game::RacingWheelFinishWindow*>(game::WindowManager::GetWindow(game::WindowId::FINISH));
    game::UIFinishFrane* frame = window ? window->view() : nullptr;
    if (!frame || window->IsOnClosing() || !window->isTopWindow() || window->videoPending()) {
        // Forgetting the key makes the window count as new when it can be answered again, so the
        // full pause runs once more; triedVideo_ is kept.
        seen_.clear();
        return false;
    }
    const int page = frame->state ? frame->state->selectedIndex() : 0;
    const int mode = window->videoMode();
    const std::string seen = window->uuid + "/" + std::to_string(page) + "/" + std::to_string(mode);
    if (seen != seen_) {
        seen_ = seen;
        seenAt_ = now;
        return false;
    }
    if (now + 1e-9 < seenAt_ + pause_) return false;
    if (!frame->touchable() || (frame->mark && frame->mark->visible())) return false;

    const bool free = mode == static_cast<int>(game::FinishVideoMode::SkinFree);
    // A SkinFree offer ignores triedVideo_ and may be tapped again after each pause.
    const bool wantVideo = free || (ads_ == AdsChoice::Watch && triedVideo_ != seen);
    engine::ui::GObject* target = nullptr;
    if (wantVideo && Shown(frame->watchVideoBtn)) {
        target = frame->watchVideoBtn;
        triedVideo_ = seen;
    } else if (Shown(frame->noAdBtn)) {
        target = frame->noAdBtn;
    }
    if (!target) return false;
    session::TapUiObject(*target, input);
    seenAt_ = now;
    return true;
}

}  // namespace bot
