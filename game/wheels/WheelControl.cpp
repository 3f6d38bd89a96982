/*
 * Drives a racing wheel from lane set-up to its finish. Init has to come first, since it fetches
 * the body, collider and model that the other methods use; GameStart then clears the two finish
 * flags. FixedUpdate pushes the wheel with _speed, which the grow and shrink requests set while
 * one coroutine, held in core, resizes the model and collider. EndPosAcceleration replaces that
 * push with a tweened force, and OnEnePos ends the coroutines and lets the player's wheel wait for
 * rest, after which StopMove pays out and opens the finish window.
 */
#include "game/wheels/WheelControl.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/effects/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "game/framework/Message.h"
#include "game/framework/WindowId.h"
#include "game/framework/WindowManager.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/services/GamePlayMonitor.h"
#include "game/services/ads/AdLabor.h"

namespace game {

namespace {

// The blocking sphere of a growth step sits a little above and behind the wheel's centre.
constexpr glm::vec3 kBlockingOffset{0.0f, 0.2f, -0.2f};
// Scale difference below which the model counts as back at its small size.
constexpr float kScaleEpsilon = 0.00001f;
// Speed (m/s) below which a wheel in the finish area counts as resting.
constexpr float kRestSpeed = 6.0f;
// Length of one finish slot along z (metres) and the number of slots.
constexpr int kSlotLength = 20;
constexpr int kSlotCount = 10;
// Seconds a finish effect lives.
constexpr float kEffectLifetime = 3.0f;

// Gives null for a missing parent, too few children or an absent component, so callers need a
// single test.
template <class T>
T* Child(engine::GameObject* parent, std::size_t index) {
    if (!parent || parent->transform().childCount() <= index) return nullptr;
    return parent->transform().GetChild(index)->gameObject().GetComponent<T>();
}

}  // namespace

WheelControl::WheelControl() = default;

WheelControl::~WheelControl() = default;

// A missing body or model is logged and set-up goes on; later code therefore tests _rigidBody and
// _lstAllFoot before using them. In rankingName, child 1 takes the lane's colour and child 2 shows
// the rank. _rankingSprite has to be set before UpRanking is called at the end, or the first rank
// would not appear.
void WheelControl::Init(PlayerState state, const std::string& name, int runWayNumberValue,
                        engine::GameObject* rankingName, float endLinePosZ) {
    RacingWheelModel& model = RacingWheelModel::inst();
    _rigidBody = GetComponent<engine::Rigidbody>();
    if (_rigidBody) {
        _rigidBody->mass = model.wheelMass;
        _rigidBody->drag = model.wheelDrag;
    } else {
        engine::Log::Errorf("WheelControl: wheel \"{}\" has no Rigidbody", gameObject().name());
    }
    _biggerSpeed = model.biggerSpeed;

    _collider = GetComponent<engine::SphereCollider>();
    if (_rigidBody) _rigidBody->Sleep();

    engine::Transform& self = transform();
    if (self.childCount() > 0 && self.GetChild(0)->childCount() > 0) {
        _lstAllFoot = self.GetChild(0)->GetChild(0);
    } else {
        engine::Log::Errorf("WheelControl: wheel \"{}\" has no model at child 0/0", gameObject().name());
    }

    playerState = state;
    _endLinePosZ = endLinePosZ;
    runWayNumber = runWayNumberValue;
    names = name;
    _rankingName = rankingName;

    _rankingSprite = Child<engine::SpriteRenderer>(rankingName, 2);
    if (auto* colour = Child<engine::SpriteRenderer>(rankingName, 1)) {
        if (runWayNumber >= 0 && runWayNumber < static_cast<int>(model.lstRankingSpriteColor.size())) {
            colour->sprite = model.lstRankingSpriteColor[static_cast<std::size_t>(runWayNumber)];
        }
    }
    // Before the first ranking the rank shown is the lane.
    UpRanking(runWayNumber);
}

// The flags are cleared before StartGame, so that the final acceleration and the finish can each
// run once more and FixedUpdate resumes its push.
void WheelControl::GameStart(int power) {
    onAcc = false;
    onEndPos = false;
    StartGame(power);
}

void WheelControl::StartGame(int /*power*/) {}

void WheelControl::FixedUpdate() {
    CheckOnSky();
    if (_rankingName) _rankingName->transform().SetPosition(transform().position());
    // The label above still follows the wheel during the final acceleration, but the push, the
    // gravity and the spin end here, leaving the forward force to the tween.
    if (onAcc || !_rigidBody) return;

    engine::Rigidbody& body = *_rigidBody;
    // The cap looks at the z speed alone and is tested before the force is added, so a step that
    // starts just below _speedUp can end slightly above it.
    if (body.velocity().z < _speedUp) body.AddForce(glm::vec3(0.0f, 0.0f, 1.0f) * _speed);
    const RacingWheelModel& model = RacingWheelModel::inst();
    // The force points along +y, so it takes a negative model.gravity to pull the wheel down.
    body.AddForce(glm::vec3(0.0f, 1.0f, 0.0f) * model.gravity);

    // Spin about the wheel's own x axis (degrees per step).
    const float degrees = 50.0f * engine::Time::deltaTime() * model.wheelRotate;
    const glm::quat increment(glm::radians(glm::vec3(degrees, 0.0f, 0.0f)));
    // Multiplying on the right turns the wheel in its own frame; on the left, the increment would
    // act about the world x axis.
    body.MoveRotation(body.rotation() * increment);
}

// --- Growing and shrinking ------------------------------------------------------------------

void WheelControl::WheelScaleAmplify() {
    // The running size routine is stopped first, otherwise a grow and a shrink would both write
    // the scale. The extra push applies at once, even while scenery holds the growth back. _speed
    // is a copy, so a later change to _initSpeed, such as WheelAi's slow-down, does not alter it
    // by itself.
    if (core) StopCoroutine(core);
    _speed = _initSpeed + _biggerSpeed;
    core = StartCoroutine(GrowRoutine());
}

void WheelControl::WheelScaleNarrow() {
    if (core) StopCoroutine(core);
    _speed = _initSpeed;
    core = StartCoroutine(ShrinkRoutine());
}

// _wheelState tells which size is being aimed for, not which is reached: it is set before the
// first step. Growth ends on the y scale alone, while each axis is clamped to its own maximum.
engine::Routine WheelControl::GrowRoutine() {
    _wheelState = WheelState::MAX;
    while (_lstAllFoot) {
        const glm::vec3 scale = _lstAllFoot->localScale();
        if (scale.y >= maxScale.y) co_return;
        const float d = engine::Time::deltaTime() * RacingWheelModel::inst().scaleSpeed;
        const glm::vec3 next{std::min(scale.x + d, maxScale.x), std::min(scale.y + d, maxScale.y),
                             std::min(scale.z + d, maxScale.z)};
        // Scenery this close would be dug into: try again next frame.
        if (!BlockedByScene(scale.y + d)) {
            CheckOnSkyPos();
            ApplyScale(next);
        }
        co_await engine::NextFrame();
    }
}

engine::Routine WheelControl::ShrinkRoutine() {
    _wheelState = WheelState::MIN;
    while (_lstAllFoot) {
        const glm::vec3 scale = _lstAllFoot->localScale();
        // The clamped steps below land exactly on minScale, so a later pass ends here, with model
        // and collider both set to the small size. Shrinking needs no scenery test, as it only
        // draws the wheel in.
        if (glm::length(scale - minScale) < kScaleEpsilon) {
            ApplyScale(minScale);
            co_return;
        }
        const float d = engine::Time::deltaTime() * RacingWheelModel::inst().scaleSpeed;
        ApplyScale({std::max(scale.x - d, minScale.x), std::max(scale.y - d, minScale.y),
                    std::max(scale.z - d, minScale.z)});
        co_await engine::NextFrame();
    }
}

bool WheelControl::BlockedByScene(float nextHeight) {
    // Only this lane's scenery and the shared layer 0: the bars of another lane are not in
    // this wheel's way. The lanes are copies side by side, so a neighbour's fixed bar is
    // never nearer than this lane's own; but a neighbour's loose bar, knocked about by its
    // wheel, can lie within a grown wheel's reach and must not hold this one back.
    const engine::LayerMask mask = engine::LayerBit(gameObject().layer()) | engine::LayerBit(0);
    const glm::vec3 centre = transform().position() + kBlockingOffset;
    // A next height of 1.2 probes a radius of about 1.88. The height passed in is not clamped to
    // maxScale, so the last step may probe a little beyond the final size.
    const float radius = nextHeight * 3.14f * 0.5f;
    // The buffer is a member reused between calls, so old hits must be cleared before the query.
    overlap_.clear();
    engine::Physics::OverlapSphere(centre, radius, overlap_, mask);
    for (engine::Collider* collider : overlap_) {
        if (collider && collider->gameObject().CompareTag("scene")) return true;
    }
    return false;
}

// Both size routines go through here, so that the visible model and the collider change together.
void WheelControl::ApplyScale(const glm::vec3& scale) {
    if (_lstAllFoot) _lstAllFoot->SetLocalScale(scale);
    if (_collider) _collider->radius = ColliderRadiusFor(scale.y);
}

// Maps the y scale linearly onto the collider range. With scales 1 to 3 and radii 0.5 to 1.5, y =
// 2 gives 0.5 + 0.5 * 1 = 1. Equal scale limits would divide by zero, hence the early return.
float WheelControl::ColliderRadiusFor(float y) const {
    const float span = maxScale.y - minScale.y;
    if (span == 0.0f) return colliderMin;
    return colliderMin + (y - minScale.y) / span * (colliderMax - colliderMin);
}

// --- Speed lines ------------------------------------------------------------------------------

int WheelControl::SpeedLineState(float speed) {
    // The bounds differ in kind: exactly 9 still gives 0, while exactly 12 already gives 2.
    if (speed <= 9.0f) return 0;
    if (speed < 12.0f) return 1;
    return 2;
}

void WheelControl::UpdateSpeedEff() {
    if (!_rigidBody) return;
    const int state = SpeedLineState(glm::length(_rigidBody->velocity()));
    // The effects are switched only when the state changes, not on each call. The first one stays
    // on in states 1 and 2, the second is added in state 2.
    if (state == stateup) return;
    stateup = state;
    const auto& effects = RacingWheelModel::inst().lstSpeedEff;
    if (effects.size() > 0 && effects[0]) effects[0]->SetActive(state >= 1);
    if (effects.size() > 1 && effects[1]) effects[1]->SetActive(state == 2);
}

// --- Final acceleration and the finish ------------------------------------------------------

void WheelControl::EndPosAcceleration() {
    // WheelAi sets maxForce, maxSpeed and timesAcceleration before calling this, because the tween
    // takes its target and duration when it is created. The force climbs linearly: with maxForce
    // 200 it is 100 at half time.
    if (onAcc) return;
    onAcc = true;
    Message::Send(MsgType::REACH_END_ACCELERATE, runWayNumber);
    _tweenerEndPos1 = engine::Tweens::To(0.0f, maxForce, timesAcceleration)
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(gameObject())
                          .OnUpdate([this](float force) {
                              // The ramp goes on while the wheel is at maxSpeed or above; only the
                              // force is withheld, and it returns at its current strength once the
                              // wheel slows.
                              if (_rigidBody && glm::length(_rigidBody->velocity()) < maxSpeed) {
                                  _rigidBody->AddForce(glm::vec3(0.0f, 0.0f, 1.0f) * force);
                              }
                          });
}

void WheelControl::OnEnePos() {
    if (onEndPos) return;
    onEndPos = true;
    // This ends the size routines and an AI's path routine. CheckStop has to be started
    // afterwards, or it would be stopped with them.
    StopAllCoroutines();
    core = {};
    if (playerState == PlayerState::PLAYER) StartCoroutine(CheckStop());
}

engine::Routine WheelControl::CheckStop() {
    while (_rigidBody) {
        // Updated before the rest test so that the speed lines follow the falling speed; anything
        // below kRestSpeed is state 0, so they are off when StopMove runs.
        UpdateSpeedEff();
        if (glm::length(_rigidBody->velocity()) < kRestSpeed) {
            StopMove();
            co_await engine::NextFrame();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// Whole slots past the line, kept within 0 to 9: z = 145 with the line at 100 gives 45 / 20 = 2,
// 250 metres past gives 12, cut to 9, and a wheel short of the line gets 0. A NaN or infinite
// distance also gives 0.
int WheelControl::EndSlotFor(float z, float endLinePosZ) {
    const float past = z - endLinePosZ;
    if (!std::isfinite(past)) return 0;
    // Clamped before the cast so that a far-off value never overflows the int.
    const int metres = static_cast<int>(std::clamp(past, -1000.0f, 1000.0f));
    return std::clamp(metres / kSlotLength, 0, kSlotCount - 1);
}

void WheelControl::StopMove() {
    ShowEndPosEff(RacingWheelModel::End_POS_PATH, transform().position());
    GamePlayMonitor::EndPos();
    GameControl* gc = GameControl::inst();
    if (gc) gc->onSpeed = false;
    // The slot and coins are worked out once, so the trace and the finish window report the same
    // result. Without a GameControl the window still opens, with 0 coins.
    const int slot = EndSlotFor(transform().position().z, _endLinePosZ);
    const int coins = gc ? gc->GetEndPosCoin(slot) : 0;
    WriteRaceEndTrace(slot, coins);
    WindowManager::Open(WindowId::FINISH, {coins});
    AdTool::PlayAd();
    CameraFieldOfViewNear();
}

// --- Camera zoom ------------------------------------------------------------------------------

namespace {

// Without a GameControl the zoom falls back to a linear one.
float CurveValue(float t) {
    const GameControl* gc = GameControl::inst();
    return gc ? gc->cameraAnimCur.Evaluate(t) : t;
}

}  // namespace

// Runs from 60 at curve value 0 to maxCameraDis at 1; with maxCameraDis 80, a value of 0.5 gives
// 70. NearFieldOfView is the same path reversed.
float WheelControl::FarFieldOfView(float curveValue) const { return curveValue * (maxCameraDis - 60.0f) + 60.0f; }

float WheelControl::NearFieldOfView(float curveValue) const {
    return maxCameraDis - curveValue * (maxCameraDis - 60.0f);
}

void WheelControl::CameraFieldOfViewFar() {
    GameControl* gc = GameControl::inst();
    if (gc && gc->cameraAnim) gc->cameraAnim->SetBool("onMove", true);
    // The camera is looked up once: the lookup walks the scene, too much for every frame.
    const engine::Ref<engine::Camera> camera = engine::Camera::main();
    _tweenerEndPos3 = engine::Tweens::To(0.0f, 1.0f, 2.0f)
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(gameObject())
                          .OnUpdate([this, camera](float t) {
                              if (camera) camera->fieldOfView = FarFieldOfView(CurveValue(t));
                          });
}

void WheelControl::CameraFieldOfViewNear() {
    const engine::Ref<engine::Camera> camera = engine::Camera::main();
    // For a curve starting at 0 this begins at maxCameraDis, which is where a completed
    // CameraFieldOfViewFar ends, so the two join without a jump.
    _tweenerEndPos4 = engine::Tweens::To(0.0f, 1.0f, 1.0f)
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(gameObject())
                          .OnUpdate([this, camera](float t) {
                              if (camera) camera->fieldOfView = NearFieldOfView(CurveValue(t));
                          });
}

// --- Ranking and upgrades -------------------------------------------------------------------

void WheelControl::UpRanking(int rankNum) {
    const auto& sprites = RacingWheelModel::inst().lstRankingSprite;
    // Ranks count from 0; one without a sprite leaves the shown rank as it was.
    if (!_rankingSprite || rankNum < 0 || rankNum >= static_cast<int>(sprites.size())) return;
    _rankingSprite->sprite = sprites[static_cast<std::size_t>(rankNum)];
}

void WheelControl::EditorUpdateWheelSpeed() {
    const RacingWheelModel& model = RacingWheelModel::inst();
    _initSpeed = model.GetInitSpeed(-1);
    _speedUp = model.GetSpeedUp(-1);
}

void WheelControl::AddWheelSpeed() {
    // The new push is felt from the next grow or shrink request, which copies _initSpeed into
    // _speed; the cap set by MaxWheelSpeed is read directly in FixedUpdate.
    _initSpeed = RacingWheelModel::inst().GetInitSpeed(-1);
    ShowEndPosEff(RacingWheelModel::ADD_SPEED_PATH, transform().position());
}

void WheelControl::MaxWheelSpeed() {
    _speedUp = RacingWheelModel::inst().GetSpeedUp(-1);
    ShowEndPosEff(RacingWheelModel::MAX_SPEED_PATH, transform().position());
}

void WheelControl::ShowEndPosEff(std::string_view paths, const glm::vec3& pos) {
    const auto effect = engine::Template::Load(paths);
    if (!effect) return;  // the loader logged the missing file
    // The effect is created with no rotation and is not attached to the wheel, so it stays at pos
    // while the wheel moves on.
    engine::GameObject* obj = engine::Object::Instantiate(effect, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!obj) return;
    obj->transform().SetLocalScale(glm::vec3(1.0f));
    engine::Object::Destroy(obj, kEffectLifetime);
}

void WheelControl::OnDestroy() {
    StopAllCoroutines();
    // The tween callbacks capture this, so they must not outlive the wheel.
    _tweenerEndPos1.Kill();
    _tweenerEndPos3.Kill();
    _tweenerEndPos4.Kill();
}

}  // namespace game
