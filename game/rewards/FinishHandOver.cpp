/*
 * Plain functions that open reward, message and rating windows, with the chest window's end
 * reported through a callback.
 */
#include "game/rewards/FinishHandOver.h"

#include <memory>

#include "game/framework/WindowExtend.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/rewards/BoxsRwdWindow.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/rewards/small/Game.h"

namespace game {

void OpenKeyChestWindow(std::function<void()> onClosed) {
    // Once, whether the window's own close or its disposal calls back first.
    auto once = std::make_shared<std::function<void()>>(std::move(onClosed));
    auto run = [once] {
        if (!*once) return;
        // Moved out and cleared before the call, so a second run, even from inside f, finds
        // nothing to call.
        std::function<void()> f = std::move(*once);
        *once = nullptr;
        f();
    };
    BoxsRwdWindow* box = BoxsRwdWindow::Open([run](bool) { run(); });
    // With no window neither route would call back, so the caller is released here.
    if (!box) {
        run();
        return;
    }
    box->onClosed.Add(run);
}

bool OpenDoubledCoins(int coins, ObtainType why) { return CoinAchieveWindow::Open(coins, why) != nullptr; }

void ShowNoVideo() { Game::ShowConfirmWindow(GameText::COMMON_6()); }

void AskForRating() { Game::ShowScoreWindow(true); }

}  // namespace game
