/*
 * Restarts the race through the race window's close button if it can be found, otherwise by making
 * the restart calls directly.
 */
#include "game/session/RaceRestart.h"

#include "game/framework/Message.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/session/UiTarget.h"

namespace session {

std::string RestartRace() {
    game::GameControl* gc = game::GameControl::inst();
    if (!gc) return "no race to restart (the scene has no race controller)";
    // Tested before the button lookup, so the refusal covers both routes and no click is sent
    // either.
    if (gc->onSpeed) return "refused while the final acceleration runs";
    if (const UiTargetLookup button = FindUiTarget({"GameMain", "btnClose"}); button.object) {
        ClickUiObject(*button.object);
        return {};
    }
    game::Message::Send(game::MsgType::RACING_WHEEL_GAME_RESET);
    gc->GameClose();
    for (const auto& effect : game::RacingWheelModel::inst().lstSpeedEff) {
        // Entries of the list may be null and are skipped.
        if (effect) effect->SetActive(false);
    }
    return {};
}

}  // namespace session
