/*
 * Looks up objects of the race window by path and reads or taps them; a path that finds nothing
 * gives an empty sight or false.
 */
#include "game/session/bot/RaceWindowHand.h"

#include <string>
#include <vector>

#include "engine/ui/GObject.h"
#include "game/framework/WindowManager.h"
#include "game/hud/GameMainWindow.h"
#include "game/session/UiTarget.h"

namespace bot {
namespace {

// The paths of what the bots look at and touch, made once: a bot looks every frame.
const std::vector<std::string> kNeedle{"GameMain", "accelerator", "rotate"};
const std::vector<std::string> kPlayArea{"GameMain", "clickRandom"};
const std::vector<std::string> kAccelerationButton{"GameMain", "btnAddSpeed"};
const std::vector<std::string> kTopSpeedButton{"GameMain", "btnSpeed"};

game::GameMainWindow* RaceWindow() {
    return dynamic_cast<game::GameMainWindow*>(game::WindowManager::GetWindow(game::WindowId::RACING_WHEEL));
}

// The object is looked up again for each tap, so no pointer to it is kept between frames.
bool Tap(const std::vector<std::string>& path, engine::ScriptedInput& input) {
    const session::UiTargetLookup found = session::FindUiTarget(path);
    if (!found.object) return false;
    session::TapUiObject(*found.object, input);
    return true;
}

}  // namespace

// The window tells whether the gauge is armed and the drawn object gives the angle; if either is
// missing there is no sight at all, so a default angle of 0 is not mistaken for a reading.
std::optional<GaugeSight> SeeGauge() {
    const game::GameMainWindow* window = RaceWindow();
    if (!window) return std::nullopt;
    const session::UiTargetLookup needle = session::FindUiTarget(kNeedle);
    if (!needle.object) return std::nullopt;
    return GaugeSight{.armed = window->acceleratorShow(), .needle = needle.object->rotation()};
}

// True means that the tap was given, not that the race started: that also needs an armed gauge.
bool TapStart(engine::ScriptedInput& input) { return Tap(kPlayArea, input); }

bool TapUpgrade(Upgrade upgrade, engine::ScriptedInput& input) {
    return Tap(upgrade == Upgrade::Acceleration ? kAccelerationButton : kTopSpeedButton, input);
}

void ReadyRaceWindow(bool won) {
    game::GameMainWindow* window = RaceWindow();
    if (!window) return;
    window->GameInit();
    if (won) {
        window->FiverLevelUpAnim();
    } else {
        window->FiverLevelDownAnim();
    }
}

}  // namespace bot
