/*
 * Opens the notice and the rate prompt for other code, and keeps the rated flag in the stored
 * preferences and in memory.
 */
#include "game/rewards/small/Game.h"

#include <utility>

#include "engine/storage/Prefs.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/small/ConfirmWindow.h"

namespace game {

void Game::ShowConfirmWindow(std::string ubbContent, std::function<void()> confirmCallback) {
    ConfirmWindow::Open(std::move(ubbContent), std::move(confirmCallback));
}

void Game::ShowScoreWindow(bool bDelayShow) {
    WindowManager::Open(WindowId::RATE_US, {Payload(bDelayShow)});
    engine::Prefs::SetInt(kScoredKey, 1);
    isScored_ = true;
    // Sent last, so a listener that reads isScored() already gets true.
    Message::Send(MsgType::IS_SCORED, true);
}

void Game::InitScored() { isScored_ = engine::Prefs::GetInt(kScoredKey, 0) == 1; }

}  // namespace game
