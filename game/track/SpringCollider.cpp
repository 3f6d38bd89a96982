/*
 * Throws an entering wheel up, and later presses it down when its lane begins the final
 * acceleration. OnTriggerEnter stores the wheel and body that OnGetInEnd needs, so the message
 * does nothing before a first entry. A later wheel replaces the stored one.
 */
#include "game/track/SpringCollider.h"

#include "engine/core/GameObject.h"
#include "engine/effects/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/track/TrackTrace.h"
#include "game/wheels/WheelControl.h"

namespace game {

void SpringCollider::Awake() {
    onReachEnd_ = Message::Subscribe(MsgType::REACH_END_ACCELERATE, Listener::Of(this, &SpringCollider::OnGetInEnd));
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &SpringCollider::OnClickRetry));
}

void SpringCollider::OnDestroy() {
    _downTweener.Kill();
}

void SpringCollider::OnTriggerEnter(engine::Collider& other) {
    WheelControl* wheel = other.gameObject().GetComponentInParent<WheelControl>();
    if (!wheel) return;
    _wheel = wheel;
    _rigidbody = wheel->GetComponent<engine::Rigidbody>();
    if (_rigidbody) _rigidbody->AddForce(glm::vec3(0.0f, springForce, 0.0f));
    _anim = gameObject().GetComponentInChildren<engine::Animator>();
    if (_anim) _anim->Play("Open");
    TrackTrace("SpringCollider", "launch", wheel, {{"force", springForce}});
}

void SpringCollider::OnGetInEnd(const Payload& obj) {
    if (!_wheel || !_rigidbody) return;
    if (obj.Int(-1) != _wheel->runWayNumber) return;
    glm::vec3 velocity = _rigidbody->velocity();
    // Removing the vertical speed first means the push-down doesn't have to use up a remaining
    // rise.
    velocity.y = 0.0f;
    _rigidbody->SetVelocity(velocity);
    _downTweener.Kill();
    // The force builds up from 0 to endForce over _downTime instead of hitting at once; a repeated
    // message restarts it from 0.
    _downTweener = engine::Tweens::To(0.0f, endForce, _downTime)
                       .OnUpdate([this](float force) { PushDown(force); })
                       .SetTarget(*this);
    TrackTrace("SpringCollider", "push_down", _wheel.get(), {{"force", endForce}});
}

void SpringCollider::PushDown(float force) {
    if (_rigidbody) _rigidbody->AddForce(glm::vec3(0.0f, -force, 0.0f));
}

void SpringCollider::OnClickRetry(const Payload& /*obj*/) {
    // _anim is looked up on entry, so a spring not yet touched has nothing to close.
    if (_anim) _anim->Play("Idle");
    _downTweener.Kill();
}

}  // namespace game
