#pragma once
// WheelAi: an opponent wheel in lanes 1-3 that plays back a recorded run (grow/shrink at
// track positions), with push and cap drawn around the player's upgrade levels, a rubber
// band that slows it when it leads the player by too much, and a watchdog for when it is
// stuck.
#include "game/wheels/AiData.h"
#include "game/wheels/WheelControl.h"

namespace game {

class WheelAi : public WheelControl {
public:
    WheelAi();

    AiData _aiData;          // the path being played
    bool onCheckPos = false; // rubber band active (start until the end accelerator)
    int rangeMin = 0;        // difficulty offsets of the current level
    int rangeMax = 0;
    bool onMax = false;      // pending grow request
    bool onMin = false;      // pending shrink request
    // Push as drawn at creation: the floor reference of the slow-down. It hides the base
    // class's working push of the same name, which is WheelControl::_initSpeed here.
    float _initSpeed = 0;
    float disFor = 20;       // lead over the player (metres) that triggers a slow-down
    float slowDown = 20;     // percent cut of the push per slow-down
    float reduceUpperLimit = 20;  // percent cut of the cap per slow-down
    float times = 5;         // seconds between two slow-downs
    int slowDownLevel = 0;   // slow-downs applied so far
    float timeStop = 0;      // time of the last slow-down
    bool onDown = false;     // no further slow-downs

    // Init for an AI lane: name shown, path kept, difficulty band of the level, push and cap
    // drawn around the player's upgrade levels. `playerWheel` is not used.
    void AiInit(const std::string& name, int runWayNumber, engine::GameObject* rankingName, float endLinePosZ,
                engine::Transform* playerWheel, const AiData& data);
    // Starts the path routine and the rubber band; `power` is ignored.
    void StartGame(int power) override;
    // The full final run (every pickup counted), a quarter less per rank behind the leader.
    void EndPosAcceleration() override;

    // The weakest acceleration level a draw may give: 5 % of level 0's push is left.
    static constexpr int kLowestPushLevel = -19;

    // The upgrade-level bounds drawn from for a player level P with the band: lo = rangeMin + P,
    // hi = top if P + rangeMax > top, else P; the bounds swapped when lo > hi, then both kept
    // within [lowestLevel, top]. Drawn uniformly from them with the engine's seeded Random.
    static int DrawLevel(int playerLevel, int bandMin, int bandMax, int topLevel, int lowestLevel);
    // The weakest top-speed level a draw may give to an AI whose push is `push`: the last
    // level below zero whose cap stays above zero (never below kLowestPushLevel).
    static int LowestCapLevel(float push);
    // Push for a drawn acceleration level: below zero, 5 % of level 0's push less per level.
    static float PushForLevel(int level);
    // Speed cap for a drawn top-speed level: below zero, level 0's cap less 5 % of `push`
    // per level.
    static float CapForLevel(int level, float push);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // Slows the AI once when it leads the player by more than disFor.
    void CheckPos();
    // Serves one pending size request, a grow before a shrink.
    void ServeRequest();
    engine::Routine PathRoutine();
    float PosZ() const;
};

}  // namespace game
