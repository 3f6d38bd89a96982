#pragma once
// RaceWindowHand: what the bots see of the race window and how they touch it, as a player
// does: the start gauge (armed or not, and the needle's rotation as it is drawn) and taps
// with the pointer on the play area and the upgrade buttons, found by their names in the
// window (UiTarget), so a tap reaches whatever is on top there, as a finger's would. All of
// it is nothing without an open race window (a run of the race scene alone).
#include <optional>

#include "game/session/bot/UpgradeChoice.h"

namespace engine {
class ScriptedInput;
}

namespace bot {

struct GaugeSight {
    bool armed = false;   // the next tap on the play area starts the race
    float needle = 0.0f;  // the needle's rotation, degrees
};

// The race window's gauge; nothing when no race window is open or its gauge is not shown.
std::optional<GaugeSight> SeeGauge();

// A tap on the play area (GameMain/clickRandom) or on an upgrade's button (btnAddSpeed,
// btnSpeed); false when the window does not show it. The next frame reads the tap.
bool TapStart(engine::ScriptedInput& input);
bool TapUpgrade(Upgrade upgrade, engine::ScriptedInput& input);

// After a race's rebuild, the race window made ready for the next race as the finish window
// does: GameInit, then FiverLevelUpAnim after a win (the level strip steps on) or
// FiverLevelDownAnim, both of which arm the gauge. Nothing without a race window.
void ReadyRaceWindow(bool won);

}  // namespace bot
