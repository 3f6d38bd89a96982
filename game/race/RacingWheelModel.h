#pragma once
// RacingWheelModel: the race's tuning data (wheel speeds and upgrade steps, prices,
// offline-coin rates, AI difficulty, final-acceleration tables, lane layout) loaded once
// from "cfg/RacingWheelModelData", "bundle/levelLoop" and "cfg/aiLevelData", plus the speed
// formulas and the lookup of a level's piece list. Process-wide: reached through inst().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/framework/ModelBase.h"
#include "game/framework/Singleton.h"

namespace engine {
class Material;
class Texture;
struct AudioClip;
}  // namespace engine

namespace game {

class DataFile;

// How the last race ended for the player.
enum class WheelGameState { NONE = 0, WIN = 1, FAILL = 2 };

// One row of "cfg/aiLevelData": the AI's upgrade-level offsets [rangeMin, rangeMax] for
// race levels levelMin..levelMax (inclusive).
struct AiLevelData {
    int levelMin = 0;
    int levelMax = 0;
    int rangeMin = 0;
    int rangeMax = 0;
};

class RacingWheelModel : public ModelBase, public Singleton<RacingWheelModel> {
public:
    // Effect and template resource paths.
    static constexpr std::string_view PREFECT_PATH = "FX/FXPerfect";
    static constexpr std::string_view End_POS_PATH = "FX/GetCoin";
    static constexpr std::string_view ADD_SPEED_PATH = "FX/FXAddSpeed";
    static constexpr std::string_view MAX_SPEED_PATH = "FX/FXMaxSpeed";
    static constexpr std::string_view KEY_PATH = "Prefabs/Key";
    static constexpr std::string_view END_SPEED_EFF = "Prefabs/QuickenTrail";

    // Stored upgrade levels of the player (written by the upgrade panel).
    static constexpr std::string_view kAddSpeedLevelKey = "RACING_WHEEL_ADD_SPEED_LEVEL";
    static constexpr std::string_view kMaxSpeedLevelKey = "RACING_WHEEL_MAX_SPEED_LEVEL";
    // A bought offline-income level. The offline level follows the top-speed level too (it
    // is never below it), so buying top speed also raises the offline income.
    static constexpr std::string_view kOffLineLevelKey = "RACING_WHEEL_OFF_LINE_LEVEL";

    // The highest upgrade level a tuning file may give (30 ship), and the widest AI band
    // offset: the AI's level draws stay far inside an int.
    static constexpr int kMaxUpgradeLevel = 1000;

    // The upgrade level stored under `key`, read with its kind and within 0 to
    // kMaxUpgradeLevel (a damaged value is logged and replaced). The tuning's own highest
    // levels are applied where the upgrades are shown, never written back, so a lowered
    // cap does not take away what was bought.
    static int StoredUpgradeLevel(std::string_view key);
    // The offline-income level everyone uses (the race window, the offline coins): the
    // higher of the stored top-speed and offline levels, limited by maxOffLineLevel.
    int OffLineLevel() const;
    // Offline coins per hour at offline level `level`.
    float OffLineCoinPerHour(int level) const;

    // Created by inst() on first use: sets the defaults, then reads the configuration.
    explicit RacingWheelModel(CreateKey);

    // False when a configuration file was missing or malformed; the error was logged
    // naming the file and the key or position, and the race must not be built.
    bool loaded() const { return loaded_; }
    // The first load problem ("data/cfg/aiLevelData.json: [2].levelMax: expects an int"),
    // empty when loaded.
    const std::string& loadError() const { return loadError_; }

    // Push strength (force per physics step along +z) for an acceleration-upgrade level;
    // a negative level means the player's stored level.
    float GetInitSpeed(int levels) const;
    // Forward-velocity cap for a top-speed-upgrade level; negative = the stored level.
    float GetSpeedUp(int levels) const;
    // [force, speed cap, duration] of the final acceleration of a wheel that collected
    // `num` of `max` charge pickups; max <= 0 counts as everything collected.
    std::vector<float> GetEndSpeed(int max, int num) const;
    // The piece indices of level asset number `level` ("LevelData/level/<level>", key
    // "allAi"). Empty, with the file and problem logged, when the file is missing or bad.
    std::vector<int> GetLevelJson(int level) const;
    // Takes the two speed-line effects (children 0 and 1 of the main camera).
    void InitEff();
    // Recolours the two shared road materials for sky `num` from the scene's colour lists.
    void ChangeRoadsMat(int num);

    // --- Prices and content ------------------------------------------------------------
    std::vector<int> ADD_SPEED_COIN;      // coins of acceleration upgrade n (index = current level)
    std::vector<int> ADD_MAX_SPEED_COIN;  // coins of top-speed upgrade n
    std::vector<int> offLineCoin;         // coins of offline-income upgrade n
    std::vector<AiLevelData> aiLevelData; // file order
    int SKIN_GET = 0;                     // coins to unlock a skin
    int SHOW_AD_COIN = 0;                 // coins granted by a rewarded video

    // The player's upgrade levels, copied in before each build for the AI draws.
    int aiLevelRandmRangeSpeed = 0;
    int aiLevelRandmRangeSpeedUp = 0;

    // A piece list (ids into the scene's AssetPrefabsManager::lstAllRoad, the End piece
    // last) that every build races instead of the level file's list; empty = the level
    // files. Set before the race scene starts, e.g. by the harness's --track.
    std::vector<int> chosenTrack;

    int levelLoopMin = 6;
    int levelLoopMax = 50;

    WheelGameState gameState = WheelGameState::NONE;
    float runWayLength = 0.0f;    // z of the current level's end line (metres)
    float runWsyNum = 4.0f;       // lanes, which is also the number of wheels
    float runWayInterval = 1.4f;  // metres between lanes along x; lane k sits at -k * 1.4

    // Name-tag pieces: rank number sprites by rank 0-3, lane colour sprites by lane 0-3.
    std::vector<std::shared_ptr<const engine::Texture>> lstRankingSprite;
    std::vector<std::shared_ptr<const engine::Texture>> lstRankingSpriteColor;
    // The two shared road materials recoloured per sky.
    std::shared_ptr<engine::Material> roads_3;
    std::shared_ptr<engine::Material> roads_4;
    // Speed lines under the main camera: [0] light lines, [1] strong lines.
    std::vector<engine::Ref<engine::GameObject>> lstSpeedEff;

    // --- Wheel tuning (metres, seconds, newtons) ---------------------------------------
    float initSpeed = 35;          // base push per physics step while small
    float biggerSpeed = 10;        // extra push while big
    float wheelMass = 3;           // kg
    float wheelDrag = 0.5f;        // linear drag per second (restored after sand)
    float addMaxSpeedM = 10;       // speed cap added per top-speed level (m/s)
    float maxSpeed = 100;          // base forward-velocity cap (m/s)
    float initOffLineCoin = 10;    // offline coins per hour at offline level 0
    float addOffLineCoin = 10;     // offline coins per hour added per level
    float addInitSpeed = 10;       // percent of initSpeed added per acceleration level
    float narrowSpeed = 0;         // hop after a long hold (velocity change)
    float jumpSpeedAmplify = 3;    // airborne downward force while big
    float jumpSpeedNarrow = 1;     // airborne downward force while small
    float wheelRotate = 5;         // spin-rate multiplier of the model

    int addSpeedLevel = 0;         // highest acceleration level
    int maxSpeedLevel = 0;         // highest top-speed level (file key "maxSpeedLevet")
    int maxOffLineLevel = 0;       // highest offline-income level
    std::vector<int> gameStartPower;           // start-boost velocity change by grade 0-2
    std::vector<float> gameStartWheelEffTime;  // start-boost seconds by grade 0-2
    float scaleSpeed = 0;          // grow/shrink rate of the model scale per second
    float gravity = 0;             // extra force along +y each physics step (negative pulls down)

    // --- AI ------------------------------------------------------------------------------
    float aiDisFor = 20;               // lead in z over the player beyond which an AI slows
    float aiSlowDown = 20;             // percent cut of the AI's push per slow-down
    float aiReduceUpperLimit = 20;     // percent cut of the AI's cap per slow-down (working value)
    float aiCheckPosTimes = 5;         // seconds between two slow-downs
    float initAiReduceUpperLimit = 0;  // the configured aiReduceUpperLimit, restored after a win

    // Final acceleration [with no pickups, with all pickups].
    std::vector<float> endMaxForce;
    std::vector<float> endMaxSpeed;
    std::vector<float> endTime;

    bool onVideoNextLevel = false;  // skip the next interstitial once after a rewarded video
    std::shared_ptr<const engine::AudioClip> bgAudioClip;  // "Sound/bg"

private:
    void Load();
    void ReadTuning();     // "cfg/RacingWheelModelData"
    void ReadLevelLoop();  // "bundle/levelLoop"
    void ReadAiLevels();   // "cfg/aiLevelData"
    // Marks the model unusable when `file` had a problem; the first one becomes loadError().
    void Fail(const DataFile& file);

    bool loaded_ = false;
    std::string loadError_;
};

}  // namespace game
