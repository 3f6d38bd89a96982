#pragma once
// GameControl: owns one race in the race scene. Builds the level's four-lane track, wheels,
// charge pickups, key and finish slots; starts the wheels on the start signal; follows the
// player with the camera rig and keeps the wheel list sorted by race position every physics
// step; rebuilds for the next level (NextLevel) or replays the same track (GameClose).
// Child 0 of its object marks the track start, child 1 is the finish root.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleCurves.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Skybox;
class Template;
class Transform;
}  // namespace engine

namespace game {

class EndCollider;
class WheelControl;
class WheelPlayer;

class GameControl : public engine::Behaviour {
public:
    static constexpr std::string_view WHEEL_PATH = "Prefabs/Wheel{0}";
    static constexpr std::string_view AI_DATA_PATH = "LevelData/Ai/{0}_{1}";
    static constexpr std::string_view RANKING_NAME = "RankingName/rankingName";

    // The live race controller, or null outside the race scene.
    static GameControl* inst() { return inst_; }

    GameControl();
    ~GameControl() override;

    // --- Scene set-up --------------------------------------------------------------------
    engine::Ref<engine::Transform> _cameraParent;  // camera rig: parent of the main camera
    engine::Ref<engine::Animator> cameraAnim;      // main camera's animator (bool "onMove")
    // Shapes the field-of-view tweens of the finish run: value 0-1 over time 0-1.
    engine::LifeCurve cameraAnimCur;
    engine::Ref<engine::Skybox> _skyBox;           // main camera's sky (its material is swapped per level)
    int _skyBoxNum = 0;                            // index of the next sky
    glm::vec3 _cameraPos{2.8f, 3.28f, -11.52f};    // home position of the camera rig

    // --- The race ------------------------------------------------------------------------
    WheelPlayer* _wheel = nullptr;                 // the player's wheel; null until created
    glm::vec3 _cameraToWheelDis{0.0f};             // rig minus player wheel at creation
    // All wheels: lane order after a build (0 = player), race order during a race (0 =
    // leader). This very object is the payload of UPDATE_RANKING / UPDATE_PROGRESS_BAR.
    std::vector<WheelControl*> _lstAllGamePlayer;
    std::vector<engine::Ref<engine::GameObject>> _lstAllRanKingName;  // name tags, lane order
    std::vector<engine::Ref<engine::GameObject>> _lstAerateEff;       // charge pickups
    std::vector<EndCollider*> _lstendPos;          // the ten finish slots
    bool endPosCreated = false;                    // _lstendPos has been built (it is "null" before)
    engine::Ref<engine::GameObject> _objKey;       // the level's key pickup
    float _keyPos = 0.0f;                          // z of the key
    bool onPass = true;              // no race running, or the player crossed the end line
    bool onSpeed = false;            // the player's final acceleration runs
    bool onUpdateProgressBar = false;// from the player's start until every wheel finished
    glm::vec3 _sceneStartPoint{0.0f};// world position of child 0
    int _levelNumber = 1;            // the player's level (CharModel::GetLevel)
    float _runWayLength = 0.0f;      // z of the end line
    float raceStartTime = 0.0f;      // Time::time() of the last start signal (for the race_end trace)
    int _useToolType = 0;            // skin id of the player's wheel
    int aerateNum = 0;               // charge pickups created for the level
    int aerateGet = 0;               // charge pickups the player collected this run
    glm::vec3 _CameraTargetPos{0.0f};// last camera target
    engine::Ref<engine::Transform> road;  // root of all track pieces
    std::vector<std::string> lstName;     // AI names not yet given out
    bool lstNameCreated = false;          // lstName has been filled once
    bool onBridge = false;                // the level has bridge pieces

    // False when the level could not be built (tuning data not loaded, or a level file with
    // no usable piece list): no wheels exist and nothing races. raceError() says why.
    bool raceReady() const { return raceReady_; }
    const std::string& raceError() const { return raceError_; }
    // The wheels of this build or replay have had their start signal.
    bool raceStarted() const { return raceStarted_; }
    // The controller has started and built its first race (it then sends THIRD_INITILIZED,
    // which the ad layer sends too when it starts).
    bool controllerStarted() const { return controllerStarted_; }

    // --- Operations ----------------------------------------------------------------------
    // Tears the race down and builds the profile's current level; the next sky follows.
    void NextLevel();
    // Replays the same track: finish slots reset, pickups shown again, new wheels.
    void GameClose();
    // RACING_WHEEL_GAME_START: starts every wheel with the start grade (boxed int 0-2), once
    // per set of wheels (a build or a replay makes new ones); later signals are ignored.
    void GameStart(const Payload& obj);
    // The next AI display name from the pool (refilled when two or fewer are left).
    std::string GetAiName();
    // Opens OFF_LINE_COIN with the coins earned while away, when there are any.
    void CheckOffLineCoin();
    // Hands the key object to the open race window's fly-in (nothing when none is open).
    void KeyAnimShow();
    // Coins of finish slot `num` (0 outside the slots).
    int GetEndPosCoin(int num) const;
    // Called by each bridge piece when it starts: the replay rebuilds the bridges.
    void SetBridge();
    // VESKOR_TOOL_CHANGE: replaces the player's wheel with skin (boxed int) unless it is the
    // skin in use. The new wheel is named "wheel0" and put, with its colliders, on layer 9.
    void onWheelSkinChangd(const Payload& obj);
    // Forwards to the player's wheel after a speed upgrade.
    void EditorUpdateWheelSpeed();
    void AddWheelSpeed();
    void MaxWheelSpeed();

    // Track assembly.
    void CreateScene(int num);                      // single-piece level from roadList[num]
    void CreateScene(const std::vector<int>& length);  // multi-piece level from lstAllRoad
    void CreateWheel();                             // four wheels and name tags, lane order
    void UpdateEndPos(bool onNext);                 // finish root to the end line; slots made or reset
    void CreateEndPos();                            // the ten slots, once per scene
    void InitEndPosNow();                           // what the InitEndPos routine does
    void CreateAerate(const glm::vec3& pos);        // one charge pickup at a world position
    void UpdateAerate(bool onDes);                  // true: destroy all; false: show all again
    void ResetBridge(const std::vector<int>& length);  // bridge pieces of every lane anew
    void ChangeSkyBox();                            // next sky, fog colour and road colours
    // Tints one mesh through its renderer's property block ("_Color"); the material is shared.
    static void SetColor(engine::GameObject& obj, const glm::vec4& newColor);

    // --- Engine callbacks ----------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Init(bool onNext);
    void DestroyScene();
    void DestroyWheel();
    void InitAiName();
    void UpdateRanking();
    // Checks a level's piece list against the scene's catalogue; false (and raceError_ set,
    // logged) when it cannot be built. `chosen`: the list is RacingWheelModel::chosenTrack,
    // always pieces (never a whole-track template, even when it has one entry).
    bool CheckPieces(const std::vector<int>& pieces, int assetLevel, bool chosen);
    // The key pickup of this build, at `marker`'s world position, unless the level has none.
    void PlaceKey(engine::Transform& marker);
    // Wheel object for `lane` from `original`, with the generic WheelControl swapped for the
    // player's or the AI's behaviour (scales copied).
    WheelControl* MakeWheel(const std::shared_ptr<const engine::Template>& original, int lane, bool player);
    void NotReady(std::string problem);
    static engine::Routine InitEndPos(GameControl* self);

    bool raceReady_ = false;
    bool raceStarted_ = false;               // the wheels of this build have had their start
    bool controllerStarted_ = false;         // Start has run
    std::string raceError_;
    Subscription onGameStart_;               // RACING_WHEEL_GAME_START
    Subscription onSkinChange_;              // VESKOR_TOOL_CHANGE
    std::vector<int> levelPieces_;           // piece list of the level on the track (for bridge replays)
    std::shared_ptr<const engine::Template> keyTemplate_;      // "Prefabs/Key"
    std::shared_ptr<const engine::Template> nameTagTemplate_;  // "RankingName/rankingName"

    static inline GameControl* inst_ = nullptr;
};

}  // namespace game
