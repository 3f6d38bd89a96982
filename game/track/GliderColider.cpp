#include "game/track/GliderColider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/effects/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/framework/TimeManager.h"
#include "game/track/GliderFx.h"
#include "game/track/TrackTrace.h"
#include "game/wheels/WheelControl.h"

namespace game {

namespace {
constexpr const char* kElement = "GliderColider";
}  // namespace

void GliderColider::Awake() {
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &GliderColider::OnClickRetry));
    onReachEnd_ = Message::Subscribe(MsgType::REACH_END_ACCELERATE, Listener::Of(this, &GliderColider::OnGetInEnd));
}

void GliderColider::OnDestroy() {
    TimeManager::Remove(this);
    // The tweens are bound to this pickup and die with it. A body left mid-glide gets its
    // own constraints back rather than staying height-locked.
    if (heightLocked_ && _rigidbody) _rigidbody->constraints = _orginalConstraint;
    if (_glider) engine::Object::Destroy(_glider);
    if (_perfectEff) engine::Object::Destroy(_perfectEff);
}

void GliderColider::OnTriggerEnter(engine::Collider& other) {
    PickGlider();
    // Something that is no wheel (a loose board, a cube) hides the pickup but leaves the
    // launched wheel recorded: its glide still needs it.
    WheelControl* wheel = other.gameObject().GetComponentInParent<WheelControl>();
    if (!wheel) return;
    _wheel = wheel;
    if (!_jumping && _number == -1) {
        _number = _wheel->runWayNumber;
        Jump();
    }
}

void GliderColider::PickGlider() { ShowPickup(false); }

void GliderColider::ShowPickup(bool visible) {
    SetFirstRendererEnabled(gameObject(), visible);
    if (engine::GameObject* glow = FindDescendant(gameObject(), kGlowName)) glow->SetActive(visible);
}

void GliderColider::Jump() {
    if (!_wheel) return;
    _rigidbody = _wheel->GetComponent<engine::Rigidbody>();
    if (!_rigidbody) {
        engine::Log::Warnf("GliderColider: wheel {} has no rigid body; not launched", _wheel->gameObject().name());
        return;
    }
    _orginalConstraint = _rigidbody->constraints;
    _rigidbody->AddForce(glm::vec3(0.0f, springForce, 0.0f));
    _jumping = true;
    TrackTrace(kElement, "launch", _wheel.get());
}

void GliderColider::FixedUpdate() {
    Accelerate();
    if (!_jumping || !_rigidbody) return;
    if (_rigidbody->position().y <= height) return;
    if (!_glider) InitGlider();
    const float vy = _rigidbody->velocity().y;
    if (vy >= kGlideSpeed) {
        _rigidbody->AddForce(glm::vec3(0.0f, -kBrake * vy, 0.0f));
    } else {
        Gliding();
    }
}

void GliderColider::Accelerate() {
    if (!_initfxOver || !_rigidbody || _glidingOver || !_wheel) return;
    if (_rigidbody->velocity().z < _wheel->_speedUp * maxSpeedTimes) {
        _rigidbody->AddForce(glm::vec3(0.0f, 0.0f, _wheel->maxForce));
    }
}

void GliderColider::InitGlider() {
    if (!_wheel) return;
    engine::Transform* parent = nullptr;
    if (engine::GameObject* tag = _wheel->_rankingName.get()) {
        parent = &tag->transform();
    } else {
        engine::Log::Warnf("GliderColider: wheel {} has no name tag; the glider hangs on the wheel",
                           _wheel->gameObject().name());
        parent = &_wheel->transform();
    }
    _glider = MakeGlider(gliderTemplate_, kGliderPath, parent);
    if (!_glider) return;
    _glider->transform().SetLocalPosition(glm::vec3(0.0f));
    _glider->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    TimeManager::Add(kPushDelay, Callback::Of(this, &GliderColider::InitFX), false, this);
    TrackTrace(kElement, "glider", _wheel.get());
}

void GliderColider::InitFX() {
    _initfxOver = true;
    TrackTrace(kElement, "push", _wheel.get());
    if (!_perfectEff) _perfectEff = MakePlayerBoostEffect(_wheel.get(), kElement);
}

void GliderColider::Gliding() {
    if (_glidingOver || !_rigidbody) return;
    _jumping = false;
    // Wheels never have their height locked before a glide, so this adds the lock (4).
    _rigidbody->constraints = _orginalConstraint | engine::RigidbodyConstraints::FreezePositionY;
    heightLocked_ = true;
    const float y = _rigidbody->position().y;
    _tweenerIdle = engine::Tweens::To(y, y, continueTime)
                       .OnUpdate([this](float value) { HoldHeight(value); })
                       .OnComplete([this] { DestoryFx(); })
                       .SetTarget(*this);
    TrackTrace(kElement, "glide", _wheel.get(), {{"height", y}});
}

void GliderColider::HoldHeight(float y) {
    // Placed through the body, which stays dynamic: the height lock keeps it level and the
    // move only corrects any drift from before the lock took hold.
    if (!_rigidbody) return;
    const glm::vec3 p = _rigidbody->position();
    _rigidbody->MovePosition(glm::vec3(p.x, y, p.z));
}

void GliderColider::DestoryFx() {
    if (_glider) {
        if (_rigidbody) {
            _rigidbody->constraints = _orginalConstraint;
            heightLocked_ = false;
            glm::vec3 v = _rigidbody->velocity();
            v.y = 0.0f;
            _rigidbody->SetVelocity(v);
        }
        _tweenerDown.Kill();
        _tweenerDown = engine::Tweens::To(0.0f, downForce, _downTime)
                           .OnUpdate([this](float force) { PushDown(force); })
                           .SetTarget(*this);
        _glidingOver = true;
        // Ended also when the final acceleration cut the rise short: no new glider is hung
        // on a wheel still above `height`.
        _jumping = false;
        SetAnimatorBool(_glider.get(), "over");
        engine::Object::Destroy(_glider, kFxLinger);
        TrackTrace(kElement, "end", _wheel.get(), {{"down_force", downForce}});
    }
    if (_perfectEff) {
        SetAnimatorBool(_perfectEff.get(), "stop");
        engine::Object::Destroy(_perfectEff, kFxLinger);
    }
}

void GliderColider::PushDown(float force) {
    if (_rigidbody) _rigidbody->AddForce(glm::vec3(0.0f, -force, 0.0f));
}

void GliderColider::OnGetInEnd(const Payload& obj) {
    if (!_wheel || obj.Int(-1) != _wheel->runWayNumber) return;
    _glidingOver = true;
    _tweenerIdle.Kill();
    downForce = endForce;  // for good: a reset keeps it
    TrackTrace(kElement, "end_accelerate", _wheel.get(), {{"down_force", downForce}});
    DestoryFx();
}

void GliderColider::OnClickRetry(const Payload& /*obj*/) {
    _initfxOver = false;
    _jumping = false;
    _glidingOver = false;
    _number = -1;
    ShowPickup(true);
    if (_tweenerIdle.IsPlaying()) _tweenerIdle.Kill();
    _tweenerDown.Kill();
    // A pending start of the forward push belongs to the glide being thrown away.
    TimeManager::Remove(this);
    if (_glider) engine::Object::Destroy(_glider);
    if (_perfectEff) engine::Object::Destroy(_perfectEff);
    TrackTrace(kElement, "reset", _wheel.get());
}

}  // namespace game
