#pragma once
// CoinAchieveWindow: the coin reward window (COIN_ACHIEVE, modal). Shows "+count"; the
// player dismisses it with "btnReceive" (or the frame's close button): the window closes,
// the close callback runs and GET_COIN_CLOSE goes out. The coins are paid when the window
// is disposed, so a window that goes by any path pays its amount exactly once:
// CharModel::AddGold(count), the "obtain_gold" event unless the type is NONE, and the
// coin-flight effect (COIN_MOVE) when it was closed in the normal way.
//
// Open it with CoinAchieveWindow::Open, which hands the window an owning close callback;
// WindowManager::Open(WindowId::COIN_ACHIEVE, {count, int(type)}) opens one without.
#include <functional>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowExtend.h"
#include "game/services/ObtainType.h"

namespace game {

class UICoinAchieveFrame;

class CoinAchieveWindow : public WindowExtend {
public:
    using CloseCallback = std::function<void()>;

    // values: {count (int), type (int, an ObtainType; NONE when left out)}.
    explicit CoinAchieveWindow(const std::vector<Payload>& values);

    // Opens COIN_ACHIEVE for `count` coins obtained for `type`. `closeCallback` runs once
    // when the player dismisses the window, after it closed and after the coins were
    // stored. Returns the window, or null when the manager refused (a coin window is still
    // opening or closing; logged): nothing is paid then, so callers that chain rewards
    // open the next one from the close callback.
    static CoinAchieveWindow* Open(int count, ObtainType type, CloseCallback closeCallback = {});

    void SetCloseCallback(CloseCallback closeCallback) { closeCallback_ = std::move(closeCallback); }
    int count() const { return count_; }
    ObtainType type() const { return type_; }
    bool paid() const { return paid_; }
    UICoinAchieveFrame* view() const { return view_; }

    // What "btnReceive" does: close, the close callback, GET_COIN_CLOSE (once).
    void Dismiss();

    void Dispose() override;

protected:
    void OnInit() override;
    void OnHide() override;
    void OnCloseBtnClick(engine::ui::EventContext& context) override;

private:
    void Pay();

    int count_ = 0;
    ObtainType type_ = ObtainType::NONE;
    CloseCallback closeCallback_;
    UICoinAchieveFrame* view_ = nullptr;
    bool dismissed_ = false;
    bool hidden_ = false;  // taken off the screen by a close (not torn down with the UI)
    bool paid_ = false;
};

}  // namespace game
