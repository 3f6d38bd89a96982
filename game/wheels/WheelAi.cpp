#include "game/wheels/WheelAi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Billboard.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/wheels/WheelPlayer.h"

namespace game {

namespace {

// The path routine looks at the wheel this often (s).
constexpr float kCheckInterval = 0.1f;
// Advance (metres) per watchdog window below which an AI counts as stuck.
constexpr float kStuckDistance = 0.1f;
// Checks per watchdog window (the window fires when the counter exceeds this).
constexpr int kChecksPerWindow = 2;
// Pauses (s) after the watchdog changed the size: shrunk, grown, and after the last step.
constexpr float kPauseAfterShrink = 2.0f;
constexpr float kPauseAfterGrow = 4.0f;
constexpr float kPauseAfterHop = 1.1f;
// Upward force of the hop of a stuck AI after its last path step.
constexpr float kHopForce = 300.0f;
// Weakening per drawn level below zero.
constexpr float kBelowZeroStep = 0.05f;
// The rubber band stops once the push is below this share of the drawn push.
constexpr float kSlowDownFloor = 0.6f;
// Share of the final-acceleration values lost per rank behind the leader.
constexpr float kRankStep = 0.25f;

}  // namespace

WheelAi::WheelAi() = default;

void WheelAi::Awake() {
    // Copied once per AI wheel, so a change of the model applies to the next build.
    const RacingWheelModel& model = RacingWheelModel::inst();
    disFor = model.aiDisFor;
    slowDown = model.aiSlowDown;
    reduceUpperLimit = model.aiReduceUpperLimit;
    times = model.aiCheckPosTimes;
}

int WheelAi::DrawLevel(int playerLevel, int bandMin, int bandMax, int topLevel, int lowestLevel) {
    // Summed in 64 bits: the stored level and the band offsets each fit an int, their sum
    // need not.
    const std::int64_t player = playerLevel;
    std::int64_t lo = player + bandMin;
    std::int64_t hi = player + bandMax > topLevel ? topLevel : player;
    if (lo > hi) std::swap(lo, hi);
    // A band reaching past the top upgrade (or below the weakest level) is cut there, so no
    // opponent is faster than a fully upgraded wheel; the draw stays uniform over what is left.
    const std::int64_t top = std::max(topLevel, lowestLevel);
    lo = std::clamp<std::int64_t>(lo, lowestLevel, top);
    hi = std::clamp<std::int64_t>(hi, lowestLevel, top);
    // Range's end is exclusive; the tuning file keeps the top level far below INT32_MAX.
    const std::int64_t end = std::min<std::int64_t>(hi + 1, INT32_MAX);
    return engine::Random::Range(static_cast<int>(lo), static_cast<int>(end));
}

int WheelAi::LowestCapLevel(float push) {
    // The cap of a level below zero is level 0's cap less 5 % of the push per level; the
    // lowest level allowed is the last one that leaves a cap above zero.
    const RacingWheelModel& model = RacingWheelModel::inst();
    const float perLevel = kBelowZeroStep * push;
    if (perLevel <= 0.0f) return kLowestPushLevel;
    const float levels = std::ceil(model.GetSpeedUp(0) / perLevel) - 1.0f;
    if (!(levels >= 0.0f)) return 0;
    return std::max(kLowestPushLevel, -static_cast<int>(std::min(levels, 1000.0f)));
}

float WheelAi::PushForLevel(int level) {
    const RacingWheelModel& model = RacingWheelModel::inst();
    if (level < 0) return model.GetInitSpeed(0) * (1.0f - kBelowZeroStep * static_cast<float>(std::abs(level)));
    return model.GetInitSpeed(level);
}

float WheelAi::CapForLevel(int level, float push) {
    const RacingWheelModel& model = RacingWheelModel::inst();
    if (level < 0) return model.GetSpeedUp(0) - kBelowZeroStep * static_cast<float>(std::abs(level)) * push;
    return model.GetSpeedUp(level);
}

void WheelAi::AiInit(const std::string& name, int runWayNumberValue, engine::GameObject* rankingName,
                     float endLinePosZ, engine::Transform* /*playerWheel*/, const AiData& data) {
    if (rankingName && rankingName->transform().childCount() > 0) {
        if (auto* text = rankingName->transform().GetChild(0)->gameObject().GetComponent<engine::TextMesh>()) {
            text->text = name;
        }
    }
    _aiData = data;
    Init(PlayerState::AI, name, runWayNumberValue, rankingName, endLinePosZ);
    const RacingWheelModel& model = RacingWheelModel::inst();
    if (_rigidBody) {
        _rigidBody->mass = model.wheelMass;
        _rigidBody->drag = model.wheelDrag;
    }

    // Difficulty band of the current level: the first matching entry, else 0/0.
    rangeMin = 0;
    rangeMax = 0;
    const GameControl* gc = GameControl::inst();
    const int level = gc ? gc->_levelNumber : 1;
    for (const AiLevelData& entry : model.aiLevelData) {
        if (entry.levelMin <= level && level <= entry.levelMax) {
            rangeMin = entry.rangeMin;
            rangeMax = entry.rangeMax;
            break;
        }
    }

    const int pushLevel =
        DrawLevel(model.aiLevelRandmRangeSpeed, rangeMin, rangeMax, model.addSpeedLevel, kLowestPushLevel);
    const float push = PushForLevel(pushLevel);
    _initSpeed = push;
    WheelControl::_initSpeed = push;

    const int capLevel =
        DrawLevel(model.aiLevelRandmRangeSpeedUp, rangeMin, rangeMax, model.maxSpeedLevel, LowestCapLevel(push));
    _speedUp = CapForLevel(capLevel, push);
}

void WheelAi::StartGame(int /*power*/) {
    StartCoroutine(PathRoutine());
    onCheckPos = true;
}

void WheelAi::Update() {
    if (!onCheckPos) return;
    if (slowDownLevel == 0 || engine::Time::time() - timeStop > times) CheckPos();
    ServeRequest();
}

void WheelAi::FixedUpdate() {
    WheelControl::FixedUpdate();
    ServeRequest();
}

void WheelAi::ServeRequest() {
    if (onMax) {
        onMax = false;
        WheelScaleAmplify();
    } else if (onMin) {
        onMin = false;
        WheelScaleNarrow();
    }
}

void WheelAi::CheckPos() {
    const GameControl* gc = GameControl::inst();
    if (!gc || !gc->_wheel || onDown) return;
    const float playerZ = gc->_wheel->transform().position().z;
    if (!(PosZ() - disFor > playerZ)) return;  // strictly more than disFor ahead
    slowDownLevel += 1;
    WheelControl::_initSpeed -= WheelControl::_initSpeed / 100.0f * slowDown;
    _speedUp -= _speedUp / 100.0f * reduceUpperLimit;
    timeStop = engine::Time::time();
    if (WheelControl::_initSpeed < kSlowDownFloor * _initSpeed) onDown = true;
}

float WheelAi::PosZ() const { return transform().position().z; }

engine::Routine WheelAi::PathRoutine() {
    WheelState desired = WheelState::MAX;  // an AI grows right after the start
    float reference = PosZ();
    int checks = 0;
    for (std::size_t i = 0; i < _aiData.lstAllStep.size(); ++i) {
        const AiStep step = _aiData.lstAllStep[i];
        while (true) {
            if (PosZ() >= step.posZ) {
                if (step.scaleType == 0) {
                    desired = WheelState::MAX;
                    _wheelState = WheelState::MAX;
                    onMax = true;
                } else {
                    desired = WheelState::MIN;
                    _wheelState = WheelState::MIN;
                    onMin = true;
                }
                co_await engine::WaitForSeconds(kCheckInterval);
                co_await engine::NextFrame();
                break;
            }
            if (desired == WheelState::MIN && _wheelState == WheelState::MAX) {
                onMin = true;  // the watchdog changed the size: restore the desired one
            } else if (desired == WheelState::MAX && _wheelState == WheelState::MIN) {
                onMax = true;
            } else if (++checks > kChecksPerWindow) {
                checks = 0;
                const bool stuck = PosZ() <= reference + kStuckDistance;
                reference = PosZ();
                if (stuck) {
                    if (_wheelState != WheelState::MIN) {
                        onMin = true;
                        co_await engine::WaitForSeconds(kPauseAfterShrink);
                    } else {
                        onMax = true;
                        co_await engine::WaitForSeconds(kPauseAfterGrow);
                    }
                }
            }
            co_await engine::WaitForSeconds(kCheckInterval);
        }
    }
    // After the last step: only the watchdog, with a hop when a small wheel is stuck.
    while (true) {
        co_await engine::WaitForSeconds(kCheckInterval);
        if (++checks <= kChecksPerWindow) continue;
        checks = 0;
        if (PosZ() <= reference + kStuckDistance) {
            if (_wheelState != WheelState::MIN) {
                onMin = true;
            } else {
                onMax = true;
                if (_rigidBody) _rigidBody->AddForce({0.0f, kHopForce, 0.0f});
            }
            co_await engine::WaitForSeconds(kPauseAfterHop);
        }
        reference = PosZ();
    }
}

void WheelAi::EndPosAcceleration() {
    if (onAcc) return;  // once per run (and never before the start)
    onCheckPos = false;
    const GameControl* gc = GameControl::inst();
    int rank = 0;
    if (gc) {
        const auto& wheels = gc->_lstAllGamePlayer;
        const auto it = std::find(wheels.begin(), wheels.end(), static_cast<WheelControl*>(this));
        if (it != wheels.end()) rank = static_cast<int>(it - wheels.begin());
    }
    const int pickups = gc ? gc->aerateNum : 0;
    const std::vector<float> values = RacingWheelModel::inst().GetEndSpeed(pickups, pickups);
    const float share = 1.0f - kRankStep * static_cast<float>(rank);
    if (values.size() >= 3) {
        maxForce = values[0] * share;
        maxSpeed = values[1] * share;
        timesAcceleration = values[2] * share;
    }
    WheelControl::EndPosAcceleration();
}

}  // namespace game
