/*
 * Animates a two-layer bar in answer to two messages: a pickup starts a delayed coroutine that
 * raises the front fill, and the final acceleration replaces it with a tween down to zero. Several
 * fill routines can overlap, but _coro holds just the latest, so epoch_ is what ends the others.
 * self_ is a shared box around this object's address that lets a suspended routine notice that its
 * owner is gone.
 */
#include "game/hud/ChargeBar.h"

#include "engine/ui/GImage.h"
#include "game/framework/Core.h"
#include "game/framework/Listener.h"
#include "game/framework/Message.h"
#include "game/race/GameControl.h"
#include "game/ui/generated/UIAerateProgressBar.h"

namespace game {
namespace {

void SetFill(engine::ui::GImage* image, float amount) {
    if (image) image->SetFillAmount(amount);
}

}  // namespace

ChargeBar::ChargeBar() : self_(std::make_shared<ChargeBar*>(this)) {}

// The box is emptied before anything else, so a routine that wakes later finds no owner.
ChargeBar::~ChargeBar() {
    *self_ = nullptr;
    Unbind();
}

void ChargeBar::Bind(UIAerateProgressBar* bar) {
    bar_ = bar;
    onGet_ = Message::Subscribe(MsgType::GET_AERATE, Listener::Of(this, &ChargeBar::GetAerate));
    onUse_ = Message::Subscribe(MsgType::USE_AERATE, Listener::Of(this, &ChargeBar::UseAerate));
}

void ChargeBar::Unbind() {
    onGet_.Reset();
    onUse_.Reset();
    StopFills();
    drain_.Kill();
    bar_ = nullptr;
}

void ChargeBar::StopFills() {
    // Fills whose handle was replaced cannot be reached through _coro; the new epoch makes them
    // end when they next wake.
    ++epoch_;
    if (_coro) {
        if (Core* core = Core::inst()) core->StopCoroutine(_coro);
        _coro = {};
    }
}

void ChargeBar::Clear() {
    if (!bar_) return;
    SetFill(bar_->progressBarBG, 0);
    SetFill(bar_->progressBar, 0);
}

void ChargeBar::Hide() {
    StopFills();
    drain_.Kill();
    if (bar_) bar_->SetVisible(false);
}

void ChargeBar::GetAerate(const Payload&) {
    if (!bar_) return;
    if (!bar_->visible()) bar_->SetVisible(true);
    const float start = bar_->progressBar ? bar_->progressBar->fillAmount() : 0.0f;
    const GameControl* race = GameControl::inst();
    // With 3 of 12 pickups the target is 0.25. Without a race, or with a total of zero, the bar
    // counts as full, which also avoids the division by zero.
    ends_ = race && race->aerateNum > 0 ? static_cast<float>(race->aerateGet) / static_cast<float>(race->aerateNum)
                                        : 1.0f;
    SetFill(bar_->progressBarBG, ends_);
    Core* core = Core::inst();
    if (!core) {
        SetFill(bar_->progressBar, ends_);
        return;
    }
    // An earlier fill still under way goes on; only the handle is taken over.
    _coro = core->StartCoroutine(progressBarShow(self_, start, ends_, epoch_, ++coroId_));
}

// Static, with its arguments by value, because the coroutine outlives the call and may outlive the
// bar.
engine::Routine ChargeBar::progressBarShow(std::weak_ptr<ChargeBar*> self, float start, float end, int epoch, int id) {
    // The bar, while this fill still belongs to it.
    auto bar = [&self, epoch]() -> ChargeBar* {
        auto alive = self.lock();
        ChargeBar* owner = alive ? *alive : nullptr;
        return owner && owner->epoch_ == epoch && owner->bar_ ? owner : nullptr;
    };
    co_await engine::WaitForSeconds(kFillDelay);
    for (int i = 1; i <= kFillSteps; ++i) {
        // Asked again after each wait, since the bar may have been unbound, drained or destroyed
        // meanwhile.
        ChargeBar* owner = bar();
        if (!owner) co_return;
        // From 0.25 to 0.5 the first step gives 0.28125 and the eighth gives 0.5.
        SetFill(owner->bar_->progressBar, start + (end - start) * (1.0f / kFillSteps) * static_cast<float>(i));
        if (i < kFillSteps) co_await engine::NextFrame();
    }
    // An older overlapping fill must not clear the handle of a newer one, or filling() would
    // report false too early.
    if (ChargeBar* owner = bar(); owner && owner->coroId_ == id) owner->_coro = {};
}

void ChargeBar::UseAerate(const Payload& obj) {
    if (!bar_) return;
    if (filling()) {
        StopFills();
        // The interrupted fill jumps to its target first, because the drain below starts from the
        // fill it reads there.
        SetFill(bar_->progressBar, ends_);
    } else {
        ++epoch_;  // an earlier fill whose handle was taken over stops too
    }
    SetFill(bar_->progressBarBG, 0);
    const float duration = obj.Float(0.0f);
    const float from = bar_->progressBar ? bar_->progressBar->fillAmount() : 0.0f;
    // A drain still running would write the same fill as the new one.
    drain_.Kill();
    drain_ = engine::Tweens::To(from, 0.0f, duration)
                 .SetEase(engine::Ease::Linear)
                 .OnUpdate([this](float fill) {
                     if (bar_) SetFill(bar_->progressBar, fill);
                 })
                 .OnComplete([this] {
                     if (bar_) bar_->SetVisible(false);
                 });
}

}  // namespace game
