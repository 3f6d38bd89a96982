#pragma once
// GliderColider: the glider pickup, a trigger volume with a visible pickup. The first wheel
// that rolls in is flung up; above `height` a glider is attached to it, it is pushed forward
// and glides level for `continueTime` seconds, then it is pressed back onto the road. The
// pickup serves that one wheel until the race is reset; the wheel's final acceleration ends
// the glide early with the harder `endForce` push-down.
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

class GliderColider : public engine::Behaviour {
public:
    // Template of the glider model hung under the wheel's name tag.
    static constexpr const char* kGliderPath = "Prefabs/Glider/Glider5";
    // Name of the pickup's glow, deactivated while the pickup is taken.
    static constexpr const char* kGlowName = "GlowCircle";
    // Seconds from attaching the glider to the start of the forward push.
    static constexpr float kPushDelay = 0.3f;
    // Seconds the glider and the boost effect stay after the glide ended (their "over" /
    // "stop" animation).
    static constexpr float kFxLinger = 1.0f;
    // The rise is braked with -kBrake x vertical velocity (newtons per m/s) while the
    // vertical velocity is at least kGlideSpeed (m/s); below that the level glide starts.
    static constexpr float kBrake = 5.0f;
    static constexpr float kGlideSpeed = 0.5f;

    // --- Set in the track piece -------------------------------------------------------
    float springForce = 8000.0f;  // upward force of the launch (newtons, one step)
    float height = 10.0f;         // world height (m) above which the glider is attached and the glide may begin
    float continueTime = 3.0f;    // seconds of level gliding
    float maxSpeedTimes = 1.5f;   // forward push only while velocity z < the wheel's _speedUp x this
    float downForce = 200.0f;     // final strength of the push-down after the glide (newtons)
    float endForce = 500.0f;      // push-down used instead once the final acceleration ended a glide

    // --- Run-time state ---------------------------------------------------------------
    engine::Ref<WheelControl> _wheel;             // the wheel that entered last
    engine::Ref<engine::Rigidbody> _rigidbody;    // body of the launched wheel
    bool _jumping = false;                        // launched, still rising or coasting above the road
    bool _glidingOver = false;                    // the glide has ended: no more forward push
    bool _initfxOver = false;                     // the glider is on: the forward push is active
    engine::Ref<engine::GameObject> _perfectEff;  // boost effect on the player's wheel
    engine::Ref<engine::GameObject> _glider;      // the glider model on the wheel's name tag
    engine::Tween _tweenerIdle;                   // the level glide (holds the height)
    engine::Tween _tweenerDown;                   // the push-down after the glide
    int _number = -1;                             // lane this pickup serves; -1 while free
    int _orginalConstraint = 0;                   // the body's constraints before the launch
    static constexpr float _downTime = 0.5f;      // seconds of the push-down tween

    // Hides the pickup: its first renderer is disabled and its glow deactivated.
    void PickGlider();
    void Jump();
    void Accelerate();
    void InitGlider();
    void InitFX();
    void Gliding();
    void DestoryFx();
    // REACH_END_ACCELERATE: the payload is the lane (runWayNumber) of the wheel that began
    // its final acceleration.
    void OnGetInEnd(const Payload& obj);
    // RACING_WHEEL_GAME_RESET: the pickup is free and visible again, nothing of a glide is left.
    void OnClickRetry(const Payload& obj);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ShowPickup(bool visible);
    void HoldHeight(float y);   // level-glide tween update
    void PushDown(float force); // push-down tween update

    std::shared_ptr<const engine::Template> gliderTemplate_;  // loaded at the first glider
    bool heightLocked_ = false;  // Gliding locked the body's height and nothing restored it yet
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
    Subscription onReachEnd_;  // REACH_END_ACCELERATE
};

}  // namespace game
