/*
 * Slows a wheel in the sand by rewriting its body's drag, and keeps a spray object moving with it.
 * OnTriggerEnter records the wheel, its body and its size state, which SlowDown and MoveFx then
 * read. OnTriggerStay repeats both while the contact lasts, and OnTriggerExit puts the model's
 * drag back. The spray is created when first needed, hidden between visits, and destroyed on
 * either message or with this object.
 */
#include "game/track/SandCollider.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Billboard.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/race/RacingWheelModel.h"
#include "game/track/TrackTrace.h"

namespace game {
namespace {

constexpr const char* kSprayPath = "Fx/SandFX";
constexpr const char* kSurfacePath = "Sand/shazi";
constexpr float kOffLine = 0.05f;      // metres off x = 0 beyond which the sand is hidden
constexpr float kSprayHeight = 0.5f;   // spray height above the piece (m)
constexpr float kTextureTilesX = 4.0f; // texture repeats across the sand

// Looks up one renderer type at a time; the `true` includes inactive objects, so one activated
// later has the right setting already.
template <class R>
void SetEnabled(engine::GameObject& root, bool enabled) {
    std::vector<R*> renderers;
    root.GetComponentsInChildren(renderers, true);
    for (R* r : renderers) r->enabled = enabled;
}

// Every kind of renderer in `root` and below it, inactive objects included.
void SetRenderersEnabled(engine::GameObject& root, bool enabled) {
    SetEnabled<engine::MeshRenderer>(root, enabled);
    SetEnabled<engine::ParticleSystemRenderer>(root, enabled);
    SetEnabled<engine::SpriteRenderer>(root, enabled);
    SetEnabled<engine::TextMesh>(root, enabled);
}

}  // namespace

void SandCollider::Awake() {
    onReachEnd_ = Message::Subscribe(MsgType::REACH_END_ACCELERATE, Listener::Of(this, &SandCollider::OnGetInEnd));
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &SandCollider::OnClickRetry));
    InitView();
}

void SandCollider::OnDestroy() {
    DestroyFx();
}

void SandCollider::InitView() {
    // Only renderers are switched off here; the trigger is left alone, so a piece at x = 3 is
    // unseen but still brakes.
    if (std::abs(transform().position().x) > kOffLine) {
        SetRenderersEnabled(gameObject(), false);
        return;
    }
    engine::Transform* surface = transform().Find(kSurfacePath);
    engine::MeshRenderer* renderer = surface ? surface->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) {
        engine::Log::Warnf("SandCollider \"{}\": no MeshRenderer at \"{}\"; the sand texture is not tiled",
                           gameObject().name(), kSurfacePath);
        return;
    }
    // The repeats along the piece follow its z scale, so long pieces don't stretch the texture: a
    // z scale of 20 gives 4 x 20 tiles.
    renderer->material().SetTextureScale("_MainTex", {kTextureTilesX, transform().localScale().z});
}

void SandCollider::OnTriggerEnter(engine::Collider& other) {
    WheelControl* wheel = other.gameObject().GetComponentInParent<WheelControl>();
    if (!wheel) return;
    _wheel = wheel;
    _rigidbody = wheel->GetComponent<engine::Rigidbody>();
    if (_rigidbody) {
        _rigidbody->AddForce(glm::vec3(0.0f, -static_cast<float>(_downForce), 0.0f), engine::ForceMode::Impulse);
    }
    // Must be read before SlowDown, which picks its factor from this copy and not from the wheel.
    _wheelState = wheel->_wheelState;
    SlowDown();
    ShowFx();
    TrackTrace("SandCollider", "enter", wheel, {{"drag", _rigidbody ? _rigidbody->drag : 0.0f}});
}

void SandCollider::OnTriggerStay(engine::Collider& /*other*/) {
    MoveFx();
    if (!_wheel) return;
    // The wheel may change size while in the sand, so the state is read again and the drag follows
    // it.
    _wheelState = _wheel->_wheelState;
    SlowDown();
}

void SandCollider::OnTriggerExit(engine::Collider& /*other*/) {
    if (_rigidbody) _rigidbody->drag = RacingWheelModel::inst().wheelDrag;
    // The spray is only hidden, so the next entry can show the same instance again through ShowFx.
    SetFxVisible(false);
    TrackTrace("SandCollider", "exit", _wheel.get(), {{"drag", _rigidbody ? _rigidbody->drag : 0.0f}});
}

void SandCollider::SlowDown() {
    if (!_rigidbody) return;
    // A small wheel is braked harder: with wheelDrag 0.5 it gets 0.5 x 3 = 1.5, any other state
    // 0.5 x 2 = 1.0. The product starts from wheelDrag and not from the body's current drag, so
    // the repeated calls from OnTriggerStay don't compound.
    const float factor = _wheelState == WheelState::MIN ? dragMin : dragMax;
    _rigidbody->drag = RacingWheelModel::inst().wheelDrag * factor;
}

void SandCollider::ShowFx() {
    if (_sandFx) {
        SetFxVisible(true);
        MoveFx();
        return;
    }
    auto spray = engine::Template::Load(kSprayPath);
    if (!spray) {
        engine::Log::Warnf("SandCollider: the sand spray \"{}\" does not load; no spray", kSprayPath);
        return;
    }
    _sandFx = engine::Object::Instantiate(spray);
    MoveFx();
}

void SandCollider::MoveFx() {
    if (!_sandFx || !_rigidbody) return;
    const glm::vec3 body = _rigidbody->position();
    // The height comes from the piece, not the body, so the spray stays at the sand when the wheel
    // bounces: a piece at y = 2 puts it at 2.5.
    _sandFx->transform().SetPosition({body.x, transform().position().y + kSprayHeight, body.z});
}

void SandCollider::SetFxVisible(bool visible) {
    if (_sandFx) SetRenderersEnabled(*_sandFx, visible);
}

void SandCollider::DestroyFx() {
    if (_sandFx) engine::Object::Destroy(_sandFx);
    // Cleared so that the next ShowFx creates a new spray instead of reusing the destroyed one.
    _sandFx = nullptr;
}

void SandCollider::OnGetInEnd(const Payload& /*obj*/) { DestroyFx(); }

void SandCollider::OnClickRetry(const Payload& /*obj*/) { DestroyFx(); }

}  // namespace game
