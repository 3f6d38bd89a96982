/*
 * Launches a wheel that enters the trigger and takes it through a glide. OnTriggerEnter records
 * the wheel, and Jump pushes its body up and sets _flying. FixedUpdate then watches the body's
 * height and vertical speed, brings in the glider and the effect, brakes the rise and hands over
 * to Gliding. From there two tweens drive the body until the height tween completes and DestoryFx
 * ends the glide. All of these steps work on the one _wheel and _rigidbody recorded last.
 */
#include "game/track/GlidingCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Message.h"
#include "game/track/GliderFx.h"
#include "game/track/TrackTrace.h"
#include "game/wheels/WheelControl.h"

namespace game {

namespace {
constexpr const char* kElement = "GlidingCollider";
}  // namespace

void GlidingCollider::Awake() {
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &GlidingCollider::OnClickRetry));
}

void GlidingCollider::OnDestroy() {
    // The tweens are bound to this ramp and die with it; so do its glider and effect.
    if (_glider) engine::Object::Destroy(_glider);
    if (_perfectEff) engine::Object::Destroy(_perfectEff);
}

void GlidingCollider::OnTriggerEnter(engine::Collider& other) {
    // Something that is no wheel leaves the wheel of a running glide recorded.
    WheelControl* wheel = other.gameObject().GetComponentInParent<WheelControl>();
    if (!wheel) return;
    _wheel = wheel;
    Jump();
}

void GlidingCollider::Jump() {
    if (!_wheel) return;
    _rigidbody = _wheel->GetComponent<engine::Rigidbody>();
    if (!_rigidbody) {
        engine::Log::Warnf("GlidingCollider: wheel {} has no rigid body; not launched", _wheel->gameObject().name());
        return;
    }
    _rigidbody->AddForce(glm::vec3(0.0f, springForce, 0.0f));
    _flying = true;
    TrackTrace(kElement, "launch", _wheel.get());
}

void GlidingCollider::FixedUpdate() {
    if (_flying && _rigidbody) {
        const float y = _rigidbody->position().y;
        if (y > height) {
            InitGlider();
            if (y > height + kFxMargin) InitFX();
            const float vy = _rigidbody->velocity().y;
            // The brake weakens with the rise: at 8 m/s it is -5 x 8 = -40 N, at 1 m/s only -5 N.
            // Below 0.5 m/s, which includes a wheel already falling, the glide starts in this same
            // step.
            if (vy >= kGlideSpeed) {
                _rigidbody->AddForce(glm::vec3(0.0f, -kBrake * vy, 0.0f));
                return;
            }
            Gliding();
        }
    }
    // Keeps the glider on the body while it lingers after the glide, when GlideUpdate no longer
    // moves it.
    if (_glidingOver) FollowBody();
}

void GlidingCollider::InitGlider() {
    if (_glider) {
        FollowBody();
        return;
    }
    if (!_rigidbody) return;
    _glider = MakeGlider(gliderTemplate_, kGliderPath, nullptr, _rigidbody->position());
    if (_glider) TrackTrace(kElement, "glider", _wheel.get());
}

void GlidingCollider::InitFX() {
    if (!_perfectEff) _perfectEff = MakePlayerBoostEffect(_wheel.get(), kElement);
}

void GlidingCollider::Gliding() {
    if (!_rigidbody || !_wheel) return;
    // The height held is the one reached now, not `height`: a wheel that slows down at 12.4 m
    // glides at 12.4 m.
    glideHeight_ = _rigidbody->position().y;
    _flying = false;
    tweenerHeight_.Kill();
    // Start and end are the same height, so this tween acts as a timer: for continueTime seconds
    // it feeds GlideUpdate a constant, then calls DestoryFx. The old tween is killed first so that
    // two holds don't move the body after another launch.
    tweenerHeight_ = engine::Tweens::To(glideHeight_, glideHeight_, continueTime)
                         .OnUpdate([this](float y) { GlideUpdate(y); })
                         .OnComplete([this] { DestoryFx(); })
                         .SetTarget(*this);
    _tweenerUp.Kill();
    _tweenerUp = engine::Tweens::To(0.0f, _wheel->maxForce, continueTime)
                     .SetEase(engine::Ease::Linear)
                     .OnUpdate([this](float force) { PushForward(force); })
                     .SetTarget(*this);
    TrackTrace(kElement, "glide", _wheel.get(), {{"height", glideHeight_}});
}

void GlidingCollider::GlideUpdate(float y) {
    if (!_rigidbody) return;
    // Placed through the body, which stays dynamic (contacts and forces still act on it).
    // Held at the glide height: the fall speed gravity built up since the last update is
    // dropped too, or the wheel would sag further below the height every step.
    const glm::vec3 p = _rigidbody->position();
    _rigidbody->MovePosition(glm::vec3(p.x, y, p.z));
    glm::vec3 v = _rigidbody->velocity();
    v.y = 0.0f;
    _rigidbody->SetVelocity(v);
    FollowBody();
    if (_wheel) {
        if (engine::GameObject* tag = _wheel->_rankingName.get()) {
            tag->transform().SetPosition(glm::vec3(p.x, glideHeight_, p.z));
        }
    }
}

void GlidingCollider::PushForward(float force) {
    if (!_rigidbody || !_wheel) return;
    // The limit withholds the push but does not brake: with _speedUp 20 and maxSpeedTimes 1.5, a
    // wheel at z speed 30 or more simply gets no force.
    if (_rigidbody->velocity().z < _wheel->_speedUp * maxSpeedTimes) {
        _rigidbody->AddForce(glm::vec3(0.0f, 0.0f, force));
    }
}

void GlidingCollider::FollowBody() {
    if (_glider && _rigidbody) _glider->transform().SetPosition(_rigidbody->position());
}

void GlidingCollider::DestoryFx() {
    if (_rigidbody) {
        glm::vec3 v = _rigidbody->velocity();
        // Only the vertical speed is replaced, so the forward speed gained in the glide stays.
        // With the default downSpeed of 0 the wheel starts its drop from vertical rest.
        v.y = -downSpeed;
        _rigidbody->SetVelocity(v);
    }
    _glidingOver = true;
    SetAnimatorBool(_glider.get(), "over");
    SetAnimatorBool(_perfectEff.get(), "stop");
    if (_glider) engine::Object::Destroy(_glider, kFxLinger);
    if (_perfectEff) engine::Object::Destroy(_perfectEff, kFxLinger);
    TrackTrace(kElement, "end", _wheel.get());
}

void GlidingCollider::OnClickRetry(const Payload& /*obj*/) {
    if (_glider) engine::Object::Destroy(_glider);
}

}  // namespace game
