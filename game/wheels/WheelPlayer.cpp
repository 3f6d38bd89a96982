#include "game/wheels/WheelPlayer.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Billboard.h"
#include "game/framework/Message.h"
#include "game/framework/SettingModel.h"
#include "game/framework/TimeManager.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ToolsModel.h"

namespace game {

namespace {

// Physics time (s) after the last contact within which the wheel counts as on the ground.
constexpr float kGroundTime = 0.11f;
// Lift (metres) before a growth step on the ground, so the growing model does not dig in.
constexpr float kGrowLift = 0.1f;
// The start boost stops adding once the z velocity is this many times the cap.
constexpr float kBoostCapFactor = 1.2f;
// Vibration is felt this long (s) after the jolt that caused it.
constexpr float kVibrationDelay = 0.15f;
// A hold longer than this (s) ends with a hop (WheelScaleNarrows).
constexpr float kLongHold = 2.0f;
// Peak downward force of the press-down in a finish slot, and its duration (s).
constexpr float kSlowDownForce = 500.0f;
constexpr float kSlowDownTime = 1.0f;
// Tween value after which the final acceleration's looping effects are told to stop.
constexpr float kEffCloseAt = 0.99f;

}  // namespace

WheelPlayer::WheelPlayer() = default;

void WheelPlayer::PlayerInit(const std::string& name, int runWayNumberValue, engine::GameObject* rankingName,
                             float endLinePosZ, float keyPosZ) {
    Init(PlayerState::PLAYER, name, runWayNumberValue, rankingName, endLinePosZ);
    // A wheel is put down on the road: it counts as touching it when it appears, however long
    // the game has run before this race was built.
    times = engine::Time::fixedTime();
    // The player's tag shows only lane colour and rank.
    if (rankingName && rankingName->transform().childCount() > 0) {
        rankingName->transform().GetChild(0)->gameObject().SetActive(false);
    }
    const GameControl* gc = GameControl::inst();
    onKey = ToolsModel::inst().OnGetKey(gc ? gc->_levelNumber : 1);
    _keyPosZ = keyPosZ;
    const RacingWheelModel& model = RacingWheelModel::inst();
    _initSpeed = model.GetInitSpeed(-1);
    _speedUp = model.GetSpeedUp(-1);
}

void WheelPlayer::StartGame(int power) {
    onAmplify = true;
    _beginSec = engine::Time::time();
    WheelScaleAmplify();  // the race begins with a growing wheel

    if (GameControl* gc = GameControl::inst()) {
        gc->onPass = false;
        gc->onUpdateProgressBar = true;
    }

    const RacingWheelModel& model = RacingWheelModel::inst();
    if (power < 0 || power >= static_cast<int>(model.gameStartWheelEffTime.size()) ||
        power >= static_cast<int>(model.gameStartPower.size())) {
        engine::Log::Warnf("WheelPlayer: no start boost for grade {}", power);
        return;
    }
    const float duration = model.gameStartWheelEffTime[static_cast<std::size_t>(power)];
    const float push = static_cast<float>(model.gameStartPower[static_cast<std::size_t>(power)]);
    boostTween_ = engine::Tweens::To(0.0f, 1.0f, duration).SetTarget(gameObject()).OnUpdate([this, push](float) {
        // The wheel may be gone while the boost runs.
        if (_rigidBody && _rigidBody->velocity().z < _speedUp * kBoostCapFactor) {
            _rigidBody->AddForce({0.0f, 0.0f, push}, engine::ForceMode::VelocityChange);
        }
    });
}

void WheelPlayer::Update() {
    if (onEndPos) return;  // before the start, or resting in the finish area
    const float z = transform().position().z;
    if (!onKey && !onGetKey && _keyPosZ <= z) {
        onGetKey = true;
        if (GameControl* gc = GameControl::inst()) gc->KeyAnimShow();
    }
    // Both edges in one frame: grow, then shrink (the shrink wins).
    if (engine::Input::GetMouseButtonDown(0)) WheelScaleAmplify();
    if (engine::Input::GetMouseButtonUp(0)) WheelScaleNarrow();
    UpdateSpeedEff();
}

void WheelPlayer::FixedUpdate() {
    if (!onendLine && _endLinePosZ <= transform().position().z) RankingPass();
    VibrationCheck();
    WheelControl::FixedUpdate();
}

void WheelPlayer::RankingPass() {
    onendLine = true;
    if (GameControl* gc = GameControl::inst()) gc->onPass = true;  // the ranking freezes
}

// --- Ground contact ---------------------------------------------------------------------------

void WheelPlayer::OnCollisionEnter(engine::Collision& /*collision*/) { times = engine::Time::fixedTime(); }

void WheelPlayer::OnCollisionStay(engine::Collision& /*collision*/) { times = engine::Time::fixedTime(); }

void WheelPlayer::CheckOnSky() {
    if (!_rigidBody || engine::Time::fixedTime() - times <= kGroundTime) return;
    const RacingWheelModel& model = RacingWheelModel::inst();
    const float pull = _wheelState == WheelState::MAX ? model.jumpSpeedAmplify : model.jumpSpeedNarrow;
    _rigidBody->AddForce({0.0f, -pull, 0.0f});
}

void WheelPlayer::CheckOnSkyPos() {
    if (engine::Time::fixedTime() - times > kGroundTime) return;
    transform().SetPosition(transform().position() + glm::vec3(0.0f, kGrowLift, 0.0f));
}

// --- Vibration --------------------------------------------------------------------------------

int WheelPlayer::VibrationFor(float previous, float now) {
    if (previous <= 1.0f) return 0;
    const float drop = previous - now;
    if (drop > 12.0f) return 10;
    if (drop > 8.0f) return 5;
    return 0;
}

void WheelPlayer::VibrationCheck() {
    if (!_rigidBody) return;
    const float v = _rigidBody->velocity().z;
    if (SettingModel::inst().VibrationOpen()) {
        const int ms = VibrationFor(_upSpeed, v);
        if (ms == 10) TimeManager::Add(kVibrationDelay, Callback::Of(this, &WheelPlayer::VibrateStrong), false, this);
        if (ms == 5) TimeManager::Add(kVibrationDelay, Callback::Of(this, &WheelPlayer::VibrateLight), false, this);
    }
    _upSpeed = v;
}

void WheelPlayer::VibrateStrong() { engine::Device::Vibrate(10); }

void WheelPlayer::VibrateLight() { engine::Device::Vibrate(5); }

// --- Charge pickups and the final run ---------------------------------------------------------

void WheelPlayer::GetAerate() {
    if (GameControl* gc = GameControl::inst()) gc->aerateGet += 1;
    Message::Send(MsgType::GET_AERATE);
}

void WheelPlayer::EndPosAcceleration() {
    if (onAcc) return;  // once per run (and never before the start)
    GameControl* gc = GameControl::inst();
    const std::vector<float> values =
        RacingWheelModel::inst().GetEndSpeed(gc ? gc->aerateNum : 0, gc ? gc->aerateGet : 0);
    if (values.size() >= 3) {
        maxForce = values[0];
        maxSpeed = values[1];
        timesAcceleration = values[2];
    }
    Message::Send(MsgType::USE_AERATE, timesAcceleration);
    TimeManager::CallLater(Callback::Of(this, &WheelControl::CameraFieldOfViewFar), this);

    const AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (assets && assets->endSpeedEff && _rankingName) {
        trail_ = engine::Object::Instantiate(assets->endSpeedEff, &_rankingName->transform());
        if (trail_) trail_->transform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (gc) gc->onSpeed = true;

    trailClosing_ = false;
    trailTween_ = engine::Tweens::To(0.0f, 1.0f, timesAcceleration)
                      .SetTarget(gameObject())
                      .OnUpdate([this](float t) {
                          if (!trailClosing_ && t > kEffCloseAt) {
                              trailClosing_ = true;
                              Message::Send(MsgType::END_EFF_CLOSE);
                          }
                      })
                      .OnComplete([this] {
                          if (trail_ && trail_->transform().childCount() > 0) {
                              trail_->transform().GetChild(0)->gameObject().SetActive(false);
                          }
                      });

    WheelControl::EndPosAcceleration();
}

void WheelPlayer::SlowDown() {
    slowDownTween_ = engine::Tweens::To(0.0f, kSlowDownForce, kSlowDownTime)
                         .SetTarget(gameObject())
                         .OnUpdate([this](float force) {
                             if (_rigidBody) _rigidBody->AddForce({0.0f, -force, 0.0f});
                         });
}

// --- Hold timing ------------------------------------------------------------------------------

void WheelPlayer::WheelScaleAmplifys() {
    onAmplify = true;
    _beginSec = engine::Time::time();
    WheelScaleAmplify();
}

void WheelPlayer::WheelScaleNarrows() {
    onAmplify = false;
    if (engine::Time::time() - _beginSec > kLongHold && _rigidBody) {
        _rigidBody->AddForce(glm::vec3(0.0f, 1.0f, 1.0f) * RacingWheelModel::inst().narrowSpeed,
                             engine::ForceMode::VelocityChange);
    }
    WheelScaleNarrow();
}

void WheelPlayer::OnDestroy() {
    TimeManager::Remove(this);
    boostTween_.Kill();
    trailTween_.Kill();
    slowDownTween_.Kill();
    WheelControl::OnDestroy();
}

}  // namespace game
