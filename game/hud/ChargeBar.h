#pragma once
// ChargeBar: the race window's charge bar. Each charge pickup the player collects raises
// the target at once (the light fill) and, 0.8 s later, the gold fill in eight frame steps;
// the final acceleration drains the gold fill over its duration and hides the bar.
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/Tweens.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace game {

class UIAerateProgressBar;

class ChargeBar {
public:
    static constexpr float kFillDelay = 0.8f;
    static constexpr int kFillSteps = 8;

    ChargeBar();
    ~ChargeBar();
    ChargeBar(const ChargeBar&) = delete;
    ChargeBar& operator=(const ChargeBar&) = delete;

    // Listens to GET_AERATE and USE_AERATE for `bar` (may be null: nothing is shown).
    void Bind(UIAerateProgressBar* bar);
    // Stops listening, filling and draining.
    void Unbind();

    // Both fills to 0 (a race starts).
    void Clear();
    // Stops filling and draining and hides the bar (the window is reset).
    void Hide();

    // GET_AERATE: the player collected a charge pickup.
    void GetAerate(const Payload& obj);
    // USE_AERATE: the final acceleration lasts the payload's seconds.
    void UseAerate(const Payload& obj);

    // Target fill after the last pickup.
    float ends() const { return ends_; }
    // A fill routine runs.
    bool filling() const { return _coro && _coro.IsRunning(); }

private:
    // Waits kFillDelay, then steps the gold fill from `start` to `end`; the fills of an
    // earlier `epoch` (before a drain or reset) stop.
    static engine::Routine progressBarShow(std::weak_ptr<ChargeBar*> self, float start, float end, int epoch, int id);
    void StopFills();

    UIAerateProgressBar* bar_ = nullptr;
    Subscription onGet_, onUse_;
    engine::RoutineHandle _coro;
    int coroId_ = 0;  // the routine _coro holds
    int epoch_ = 0;
    float ends_ = 0;
    engine::Tweener<float> drain_;
    std::shared_ptr<ChargeBar*> self_;
};

}  // namespace game
