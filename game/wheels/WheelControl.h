#pragma once
// WheelControl: what every wheel of a race does (player and AI alike): pushed along +z
// below its speed cap each physics step, grows (big: larger collider, stronger push) and
// shrinks on request, spins its model, carries its name tag, runs the final acceleration
// at the end accelerator and stops at the finish. WheelPlayer and WheelAi decide when to
// grow or shrink. Templates carry a plain WheelControl with the scales; the race controller
// swaps it for the specific kind.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Tweens.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class SphereCollider;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

enum class PlayerState { NONE = 0, PLAYER = 1, AI = 2 };
enum class WheelState { MIN = 0, MAX = 1 };

class WheelControl : public engine::Behaviour {
public:
    WheelControl();
    ~WheelControl() override;

    int runWayNumber = 0;                 // lane 0-3 (0 = player)
    std::string names;                    // display name
    engine::Ref<engine::Rigidbody> _rigidBody;
    engine::Ref<engine::SphereCollider> _collider;
    engine::Ref<engine::Transform> _lstAllFoot;  // the visual model whose scale is animated
    float _speed = 0;                     // current push (force along +z per physics step)
    float _initSpeed = 0;                 // push while small
    float _speedUp = 0;                   // speed cap: pushed only while velocity z is below it (m/s)
    float _biggerSpeed = 0;               // extra push while big
    glm::vec3 minScale{1.0f};             // model scale when small
    glm::vec3 maxScale{1.0f};             // model scale when big
    float colliderMin = 0.48f;            // collider radius at minScale.y (metres)
    float colliderMax = 1.8f;             // collider radius at maxScale.y (metres)
    PlayerState playerState = PlayerState::PLAYER;
    WheelState _wheelState = WheelState::MIN;
    bool onEndPos = true;                 // before the start, and after touching the finish
    float _endLinePosZ = 0;               // z of the end line
    bool onendLine = false;               // crossed the end line (set by the player's wheel)
    bool onAmplify = false;               // held (player's grow/release)
    engine::Ref<engine::GameObject> _rankingName;           // the wheel's name tag
    engine::Ref<engine::SpriteRenderer> _rankingSprite;     // name-tag child 2 (rank)
    engine::Tween _tweenerEndPos1;        // final acceleration
    engine::Tween _tweenerEndPos3;        // zoom out
    engine::Tween _tweenerEndPos4;        // zoom in
    bool onAcc = true;                    // no push, gravity or spin (before start, after final acc)
    engine::RoutineHandle core;           // the running grow or shrink routine
    int stateup = 0;                      // speed-line state 0, 1 or 2
    float maxCameraDis = 80;              // field of view at the end of the zoom-out (degrees)
    float maxForce = 500;                 // peak force of the final acceleration
    float maxSpeed = 60;                  // speed below which the final acceleration pushes (m/s)
    float timesAcceleration = 2;          // seconds of the final acceleration

    // --- Operations ----------------------------------------------------------------------
    // Takes the body, collider and model, stores lane, name, tag and end line; the body
    // sleeps until the start. Called once by the subclass's own initialiser.
    virtual void Init(PlayerState state, const std::string& name, int runWayNumber,
                      engine::GameObject* rankingName, float endLinePosZ);
    // The start signal (grade 0-2, 0 best): racing from now on, then StartGame.
    void GameStart(int power);
    virtual void StartGame(int power);
    virtual void CheckOnSky() {}
    virtual void CheckOnSkyPos() {}
    // Grow / shrink: each cancels the one in progress and goes on from the current scale.
    virtual void WheelScaleAmplify();
    virtual void WheelScaleNarrow();
    // Speed lines under the camera, switched only when the state changes.
    virtual void UpdateSpeedEff();
    // The final run at the end accelerator: once per run, never before the start. The
    // subclasses set maxForce, maxSpeed and timesAcceleration first.
    virtual void EndPosAcceleration();
    // Zoom-out over 2 s (final run) and zoom-in over 1 s (at rest), shaped by
    // GameControl::cameraAnimCur.
    virtual void CameraFieldOfViewFar();
    virtual void CameraFieldOfViewNear();
    virtual void GetAerate() {}
    // The finish ground was touched: the wheel's routines stop; the player's wheel waits
    // until it is slower than 6 m/s and then stops the race (StopMove). Repeats are ignored.
    void OnEnePos();
    // Shows rank `rankNum` (0 = leading) on the name tag.
    void UpRanking(int rankNum);
    // After a speed upgrade: push and cap from the stored levels (both / push / cap).
    void EditorUpdateWheelSpeed();
    void AddWheelSpeed();
    void MaxWheelSpeed();
    // Collider radius for model height y (linear from colliderMin to colliderMax).
    float ColliderRadiusFor(float y) const;
    // Finish slot index of a wheel resting at z: trunc(z - endLinePosZ) / 20, both steps
    // truncating towards zero. A rest outside the ten slots pays the nearest one (0 or 9).
    static int EndSlotFor(float z, float endLinePosZ);
    // Speed-line state for a speed (m/s): 0 up to 9, 1 above 9 and below 12, 2 from 12.
    static int SpeedLineState(float speed);
    // Field of view (degrees) of the zoom-out and the zoom-in for a curve value 0-1.
    float FarFieldOfView(float curveValue) const;
    float NearFieldOfView(float curveValue) const;
    // Loads the effect template at `paths`, shows it at `pos` and destroys it after 3 s.
    static void ShowEndPosEff(std::string_view paths, const glm::vec3& pos);

    // --- Engine callbacks ----------------------------------------------------------------
    void FixedUpdate() override;  // the base physics-step handler
    void OnDestroy() override;

protected:
    // The player's wheel at rest in a finish slot: coins, trace, finish window, the finish
    // interstitial rule (AdTool::PlayAd), zoom-in.
    void StopMove();
    // Sets the model's scale and the collider radius that goes with its height.
    void ApplyScale(const glm::vec3& scale);

private:
    engine::Routine GrowRoutine();
    engine::Routine ShrinkRoutine();
    engine::Routine CheckStop();
    // Whether scenery tagged "scene" on this wheel's lane (or layer 0) is within the sphere
    // the model would fill at height `nextHeight`.
    bool BlockedByScene(float nextHeight);
    void WriteRaceEndTrace(int slot, int coins) const;

    // Reused result buffer of the blocking query (no allocation per grow step).
    std::vector<engine::Collider*> overlap_;
};

}  // namespace game
