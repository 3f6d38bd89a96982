#pragma once
// GlidingCollider: the glide ramp, a trigger volume that flings every wheel entering it
// upwards. Above `height` a glider follows the wheel, which then holds its height for
// `continueTime` seconds under a forward push growing to the wheel's maxForce, and finally
// drops with `downSpeed`. There is no guard: every entry launches again.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace engine {
class GameObject;
class Rigidbody;
class Template;
}  // namespace engine

namespace game {

class WheelControl;

class GlidingCollider : public engine::Behaviour {
public:
    // Template of the glider model that follows the wheel.
    static constexpr const char* kGliderPath = "Prefabs/Glider/Glider0";
    // The player's boost effect shows only this far (m) above `height`.
    static constexpr float kFxMargin = 3.0f;
    // Seconds the glider and the boost effect stay after the glide ended.
    static constexpr float kFxLinger = 1.0f;
    // The rise is braked with -kBrake x vertical velocity (newtons per m/s) while the
    // vertical velocity is at least kGlideSpeed (m/s); below that the glide starts.
    static constexpr float kBrake = 5.0f;
    static constexpr float kGlideSpeed = 0.5f;

    // --- Set in the track piece -------------------------------------------------------
    float springForce = 8000.0f;  // upward force of the launch (newtons, one step)
    float height = 10.0f;         // world height (m) above which the glider is shown
    float continueTime = 3.0f;    // seconds of holding the height; also the ramp time of the push
    float maxSpeedTimes = 1.5f;   // forward push only while velocity z < the wheel's _speedUp x this
    float downSpeed = 0.0f;       // downward speed (m/s) given to the wheel when the glide ends

    // --- Run-time state ---------------------------------------------------------------
    engine::Ref<WheelControl> _wheel;             // the wheel that entered last
    engine::Ref<engine::Rigidbody> _rigidbody;    // its body
    bool _flying = false;                         // launched, not yet gliding
    bool _glidingOver = false;                    // a glide has ended (never cleared)
    engine::Tween _tweenerUp;                     // the forward-push ramp, 0 -> maxForce
    engine::Ref<engine::GameObject> _perfectEff;  // boost effect on the player's wheel
    engine::Ref<engine::GameObject> _glider;      // the glider model, a free object following the body

    void Jump();
    void InitGlider();
    void InitFX();
    void Gliding();
    void DestoryFx();
    // RACING_WHEEL_GAME_RESET: only the glider model goes.
    void OnClickRetry(const Payload& obj);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void GlideUpdate(float y);    // height tween update: body, glider and name tag
    void PushForward(float force);
    void FollowBody();            // glider to the body's position

    engine::Tween tweenerHeight_;  // the running height hold
    float glideHeight_ = 0.0f;     // h: the height held by the running glide (m)
    std::shared_ptr<const engine::Template> gliderTemplate_;  // loaded at the first glider
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
};

}  // namespace game
