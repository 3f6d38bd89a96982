#include "game/session/bot/RaceWindowHand.h"

#include "engine/ui/GObject.h"
#include "game/framework/WindowManager.h"
#include "game/hud/GameMainWindow.h"
#include "game/session/UiTarget.h"

namespace bot {
namespace {

game::GameMainWindow* RaceWindow() {
    return dynamic_cast<game::GameMainWindow*>(game::WindowManager::GetWindow(game::WindowId::RACING_WHEEL));
}

bool Tap(std::initializer_list<const char*> path, engine::ScriptedInput& input) {
    const session::UiTargetLookup found = session::FindUiTarget({path.begin(), path.end()});
    if (!found.object) return false;
    session::TapUiObject(*found.object, input);
    return true;
}

}  // namespace

std::optional<GaugeSight> SeeGauge() {
    const game::GameMainWindow* window = RaceWindow();
    if (!window) return std::nullopt;
    const session::UiTargetLookup needle = session::FindUiTarget({"GameMain", "accelerator", "rotate"});
    if (!needle.object) return std::nullopt;
    return GaugeSight{.armed = window->acceleratorShow(), .needle = needle.object->rotation()};
}

bool TapStart(engine::ScriptedInput& input) { return Tap({"GameMain", "clickRandom"}, input); }

bool TapUpgrade(Upgrade upgrade, engine::ScriptedInput& input) {
    return Tap({"GameMain", upgrade == Upgrade::Acceleration ? "btnAddSpeed" : "btnSpeed"}, input);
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
