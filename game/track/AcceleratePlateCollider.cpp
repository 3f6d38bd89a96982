/*
 * Turns a wheel's entry into a forward force that fades out, plus a boost effect if it is the
 * wheel GameControl holds. OnTriggerEnter stores the wheel, and Accelerate ends this plate's
 * earlier push before InitFx and SpeedUp start anew. The effect is stopped and then removed by two
 * timers in a row. Two messages cut this short: a game reset, and the start of a final
 * acceleration, which can also start a downward push.
 */
#include "game/track/AcceleratePlateCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/effects/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/framework/TimeManager.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game {

void AcceleratePlateCollider::ResetClassState() {
    _isAccelerating = false;
    // Static members outlive the plates, so they are cleared by hand. The kill comes first,
    // because an emptied handle could no longer stop the tween.
    _tweenerDown.Kill();
    _tweenerDown = {};
}

void AcceleratePlateCollider::Awake() {
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET,
                                  Listener::Of(this, &AcceleratePlateCollider::OnClickRetry));
    onReachEnd_ = Message::Subscribe(MsgType::REACH_END_ACCELERATE,
                                     Listener::Of(this, &AcceleratePlateCollider::OnGetInEnd));
}

void AcceleratePlateCollider::OnDestroy() {
    // The effect timers are registered under this plate; left in place, they would call into a
    // destroyed object.
    TimeManager::Remove(this);
    // The tweens are bound to this plate and die with it. A push cut short this way never
    // completes, so clear the shared flag that its completion would have cleared.
    if (_pushing) _isAccelerating = false;
    // Clears _pushing, so the test above has to come before it.
    StopPush();
    if (_perfectEff) engine::Object::Destroy(_perfectEff);
}

void AcceleratePlateCollider::OnTriggerEnter(engine::Collider& other) {
    // Searches upwards, so a collider on a child part of the wheel counts as the wheel.
    _wheel = other.gameObject().GetComponentInParent<WheelControl>();
    if (_wheel) Accelerate();
}

void AcceleratePlateCollider::Accelerate() {
    if (!_wheel) return;
    _rigidbody = _wheel->GetComponent<engine::Rigidbody>();
    // SpeedUp overwrites the tween handle. An earlier push left running would add its force on top
    // of the new one.
    StopPush();
    InitFx();
    SpeedUp();
}

void AcceleratePlateCollider::InitFx() {
    GameControl* control = GameControl::inst();
    // Other wheels leave here before the shared flag is touched; they get the push without the
    // effect.
    if (!control || !_wheel || control->_wheel == nullptr ||
        static_cast<WheelControl*>(control->_wheel) != _wheel.get()) {
        return;
    }
    if (_isAccelerating) return;
    // Raised before the lookups below, so a missing template or name tag is not reported again by
    // each plate while the flag stays up.
    _isAccelerating = true;

    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!assets || !assets->perfectWheelEff) {
        engine::Log::Warn("AcceleratePlateCollider: no perfectWheelEff template in the AssetPrefabsManager; no boost effect");
        return;
    }
    engine::GameObject* tag = _wheel->_rankingName.get();
    if (!tag) {
        engine::Log::Warn("AcceleratePlateCollider: the player's wheel has no name tag to carry the boost effect");
        return;
    }
    engine::GameObject* eff = engine::Object::Instantiate(assets->perfectWheelEff, &tag->transform());
    if (!eff) return;
    eff->transform().SetLocalPosition(glm::vec3(0.0f));
    _perfectEff = eff;
    // Queued even when no animator is found, so that each timer takes off exactly the entry made
    // with it.
    _stopQueue.emplace_back(eff->GetComponentInChildren<engine::Animator>(true));
    TimeManager::Add(accelerateTime, Callback::Of(this, &AcceleratePlateCollider::StopFx), false, this);
}

void AcceleratePlateCollider::StopFx() {
    if (!_stopQueue.empty()) {
        engine::Ref<engine::Animator> animator = _stopQueue.front();
        _stopQueue.pop_front();
        if (animator) animator->SetBool("stop", true);
    }
    // The effect outlives its "stop" by one second, leaving the animator time to react. With
    // accelerateTime 2 it is removed about 3 seconds after it appeared.
    TimeManager::Add(1.0f, Callback::Of(this, &AcceleratePlateCollider::DestroyFx), false, this);
}

void AcceleratePlateCollider::DestroyFx() {
    if (_perfectEff) engine::Object::Destroy(_perfectEff);
}

void AcceleratePlateCollider::SpeedUp() {
    if (!_wheel) return;
    _pushing = true;
    // The starting force is read once, here: a maxForce of 400 falls from 400 to 0 in _downTime,
    // even if the wheel's value changes meanwhile.
    _tweenerUp = engine::Tweens::To(_wheel->maxForce, 0.0f, _downTime)
                     .OnUpdate([this](float force) { PushForward(force); })
                     .OnComplete([this] {
                         _pushing = false;
                         _isAccelerating = false;
                     })
                     .SetTarget(*this);
}

void AcceleratePlateCollider::StopPush() {
    // A killed tween does not reach OnComplete, so _isAccelerating keeps its value. Accelerate
    // relies on this when a wheel enters again mid-push; the message handlers clear the flag
    // themselves.
    _tweenerUp.Kill();
    _pushing = false;
}

void AcceleratePlateCollider::PushForward(float force) {
    // Reads the current wheel every time: the push acts on whichever wheel entered last.
    if (!_rigidbody || !_wheel) return;
    // With _speedUp 20 and speedTimes 2, force is added only below 40 along z. At 40 the tween
    // runs on without pushing, and it pushes again if the wheel slows down.
    if (_rigidbody->velocity().z < _wheel->_speedUp * speedTimes) {
        _rigidbody->AddForce(glm::vec3(0.0f, 0.0f, force));
    }
}

void AcceleratePlateCollider::OnGetInEnd(const Payload& obj) {
    _isAccelerating = false;
    if (!_rigidbody) return;
    _tweenerDown.Kill();
    StopPush();
    if (_perfectEff) engine::Object::Destroy(_perfectEff);
    // If lane 2 is announced and this plate's wheel runs in lane 1, its push and effect have ended
    // above but no push-down starts. A payload without a number counts as -1.
    if (!_wheel || obj.Int(-1) != _wheel->runWayNumber) return;

    glm::vec3 velocity = _rigidbody->velocity();
    // Upward speed would work against the push-down, so vertical motion is removed while forward
    // and sideways speed stay.
    velocity.y = 0.0f;
    _rigidbody->SetVelocity(velocity);
    // Grows where the forward push fades: from 0 to endForce, which PushDown applies with a minus
    // sign, ending at -500 along y by default.
    _tweenerDown = engine::Tweens::To(0.0f, endForce, _downTime)
                       .OnUpdate([this](float force) { PushDown(force); })
                       .SetTarget(*this);
}

void AcceleratePlateCollider::PushDown(float force) {
    if (_rigidbody) _rigidbody->AddForce(glm::vec3(0.0f, -force, 0.0f));
}

void AcceleratePlateCollider::OnClickRetry(const Payload& /*obj*/) {
    // The push killed next will not complete, so the flag is cleared here; otherwise it could
    // block the effect in the new run.
    _isAccelerating = false;
    StopPush();
    _tweenerDown.Kill();
    if (_perfectEff) engine::Object::Destroy(_perfectEff);
}

}  // namespace game
