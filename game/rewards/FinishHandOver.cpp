#include "game/rewards/FinishHandOver.h"

#include <memory>

#include "engine/storage/Prefs.h"
#include "game/framework/Message.h"
#include "game/framework/WindowExtend.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"

namespace game {

void OpenKeyChestWindow(std::function<void()> onClosed) {
    auto once = std::make_shared<std::function<void()>>(std::move(onClosed));
    auto run = [once] {
        if (!*once) return;
        std::function<void()> f = std::move(*once);
        *once = nullptr;
        f();
    };
    WindowExtend* box = WindowManager::Open(WindowId::RACING_WHEEL_BOX);
    if (!box) {
        run();
        return;
    }
    box->onClosed.Add(run);
}

bool OpenDoubledCoins(int coins, ObtainType why) {
    return WindowManager::Open(WindowId::COIN_ACHIEVE, {coins, static_cast<int>(why)}) != nullptr;
}

void ShowNoVideo() { WindowManager::Open(WindowId::CONFIRM, {GameText::COMMON_6()}); }

void AskForRating() {
    WindowManager::Open(WindowId::RATE_US, {Payload(false)});
    engine::Prefs::SetInt("isScored", 1);
    Message::Send(MsgType::IS_SCORED, true);
}

}  // namespace game
