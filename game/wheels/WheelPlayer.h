#pragma once
// WheelPlayer: the player's wheel in lane 0. Holding the screen grows it, releasing shrinks
// it; adds the start boost by start grade, the airborne pull, the key pickup, the charge
// pickups that strengthen its final run, the end-line crossing that freezes the ranking,
// vibration on sudden speed loss and the press-down in a finish slot.
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/wheels/WheelControl.h"

namespace game {

class WheelPlayer : public WheelControl {
public:
    WheelPlayer();

    bool onKey = false;     // this level has no key to collect
    bool onGetKey = false;  // the key of this run was picked up
    float _keyPosZ = 0;     // z of the key
    float _upSpeed = 0;     // velocity z in the previous physics step (m/s)
    float times = 0;        // physics time of the last contact with any collider (or of its creation)
    float _beginSec = 0;    // time the current hold began

    // Init for lane 0: name hidden, key state of the level, push and cap from the stored
    // upgrade levels.
    void PlayerInit(const std::string& name, int runWayNumber, engine::GameObject* rankingName,
                    float endLinePosZ, float keyPosZ);
    // Grows, starts the ranking and the start boost of grade `power` (0 best).
    void StartGame(int power) override;
    // Pulls the wheel down when it has touched nothing for more than 0.11 s.
    void CheckOnSky() override;
    // Lifts the wheel by 0.1 before a growth step while it is on the ground.
    void CheckOnSkyPos() override;
    // A charge pickup was taken: counted on the race controller, GET_AERATE sent.
    void GetAerate() override;
    // The final run from the pickups collected: trail, zoom-out, USE_AERATE, END_EFF_CLOSE.
    void EndPosAcceleration() override;
    // The end line was crossed: the ranking freezes.
    void RankingPass();
    // A finish slot presses the wheel down (0 -> 500 N over 1 s).
    void SlowDown();
    // Grow and release with hold timing: a hold of more than 2 s ends with a hop.
    void WheelScaleAmplifys();
    void WheelScaleNarrows();

    // Milliseconds of vibration for a drop of z velocity from `previous` to `now` (m/s):
    // 10 for a drop of more than 12, 5 for more than 8, else 0; never when `previous` <= 1.
    static int VibrationFor(float previous, float now);

    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionStay(engine::Collision& collision) override;
    void OnDestroy() override;

private:
    void VibrationCheck();
    void VibrateStrong();
    void VibrateLight();

    engine::Tween boostTween_;     // start boost
    engine::Tween trailTween_;     // lifetime of the final-acceleration trail
    engine::Tween slowDownTween_;  // press-down in a finish slot
    engine::Ref<engine::GameObject> trail_;  // final-acceleration trail under the name tag
    bool trailClosing_ = false;    // END_EFF_CLOSE was sent for this run
};

}  // namespace game
