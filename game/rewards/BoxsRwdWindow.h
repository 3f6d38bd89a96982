#pragma once
// BoxsRwdWindow: the key chests (RACING_WHEEL_BOX, full screen over a 0.6 modal layer),
// opened by the finish window when the player holds three keys. Nine closed chests; one
// key opens one chest. The k-th chest opened holds the k-th prize drawn when the window
// opened (ChestPrizes): coins, and once the best prize (a skin, or 200 coins). When the
// keys run out with chests left, a rewarded video gives three more. Closing calls the
// opener's callback with true; unused keys stay in the profile.
//
// Opening a chest stores the key spent and its prize together at the tap (the coin burst
// and the reveal only show it), so a game killed at any moment has paid a chest once or
// not at all.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/framework/OcclusionFullWinExtend.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"
#include "game/rewards/ChestPrizes.h"

namespace game {

class UIBoxsRwdFrame;
class UIBoxRwdItem;
class UIBoxsRwdOpen;
class UIDiamondOutEftCom;

class BoxsRwdWindow : public OcclusionFullWinExtend {
public:
    static constexpr std::string_view kVideoScene = "scn_video_lotto";
    static constexpr std::string_view kHasOpenBoxKey = "has_open_box";
    static constexpr std::string_view kCollectSkinKey = "COLLECT_SKIN";
    static constexpr std::string_view kCoinEffect = "Prefabs/Diamond_FX1";
    static constexpr int kVideoKeys = 3;
    static constexpr float kFadeInStep = 0.0625f;  // seconds between two chests fading in
    static constexpr float kIdleAfter = 2.0f;      // seconds before the chests start to wiggle
    static constexpr float kEffectSeconds = 2.0f;  // coin burst and best-prize reveal

    // Frame pages ("ctrlState") and chest pages.
    enum FrameState { OPENING = 0, OUT_OF_KEYS = 1, ALL_OPEN = 2 };
    enum ChestState { HIDDEN = 0, FADING_IN = 1, CLOSED = 2, OPENED = 3 };

    // The window while it exists (set when built, cleared when disposed).
    static BoxsRwdWindow* inst;

    BoxsRwdWindow();
    ~BoxsRwdWindow() override;

    // The stored mark that the player has watched the key video once (has_open_box); a
    // damaged value is logged by key and stored back as not watched.
    static bool WatchedKeyVideo();

    // Opens the window with the callback its closing calls (with true). Null when refused.
    static BoxsRwdWindow* Open(std::function<void(bool)> onClose);
    void SetOnClose(std::function<void(bool)> onClose) { _onClose = std::move(onClose); }

    UIBoxsRwdFrame* view() const { return _frmRwd; }
    int frameState() const;
    int chestState(int chest) const;
    // The prize shown in chest `chest` once opened: coins, or -1 for a skin.
    int chestPrize(int chest) const { return prizes_[static_cast<std::size_t>(chest)].cntRwd; }
    // Prizes not drawn yet, in the order they will come.
    const std::vector<int>& prizesLeft() const { return _lstRwdCnt; }
    // The skin offered as the best prize; none when it is coins.
    std::optional<int> bestSkin() const { return skinGet; }

    // The player's actions, as the buttons call them.
    void OnTapChest(int chest);
    void OnClickVideoKeys();
    void OnClickClose();
    // The key video's answer (true: the reward was earned).
    void OnVideoResult(bool rewarded);

    void Dispose() override;
    void OnUpdate() override;

protected:
    void OnInit() override;

private:
    struct Chest {
        int cntRwd = 0;   // the prize drawn for it (coins, or -1 for the skin)
        int skinGet = 0;  // the skin, when the prize is one
    };

    void InitPrizes();
    void InitChests();
    void InitControls();
    void UnbindControls();
    void RefreshKeys(const Payload& = {});
    void RefreshKeysNow() { RefreshKeys(); }
    // The next chest starts fading in (kFadeInStep apart).
    void FadeInNext();
    void StartIdle() { idleStarted_ = true; }
    void DisposeOldestReveal();
    // Takes the next prize and spends a key (0: no key or no prize left); moves the frame on.
    int UseKey2OpenBox();
    void PlayCoinEffect(UIBoxRwdItem* chest);
    void ShowBestReveal(bool skin);
    UIBoxRwdItem* ChestAt(int chest) const;

    UIBoxsRwdFrame* _frmRwd = nullptr;
    std::vector<int> _lstRwdCnt;
    std::vector<UIBoxRwdItem*> lstItem;  // chests not tapped yet
    std::array<Chest, ChestPrizes::kChests> prizes_{};
    std::function<void(bool)> _onClose;
    std::optional<int> skinGet;
    bool idleStarted_ = false;
    int fadeNext_ = 0;  // the next chest to fade in
    bool closing_ = false;
    std::vector<engine::ui::UIRef<UIDiamondOutEftCom>> effectPool_;
    std::vector<engine::ui::UIRef<engine::ui::GObject>> reveals_;

    bool bound_ = false;
    std::array<int, ChestPrizes::kChests> clickChest_{};
    int clickVideo_ = 0, clickNoThanks_ = 0, clickNext_ = 0;
    Subscription onKeys_;
    std::shared_ptr<BoxsRwdWindow*> self_;
};

}  // namespace game
