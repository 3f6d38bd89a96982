#pragma once
// RacingWheelFinishWindow: the result screen of a race (FINISH, full screen, opened with the
// coins of the finish slot). It shows the final places, pays the coins (or twice as many
// after a rewarded video), hands over to the key chests at three keys, asks for a rating
// once, moves the skin collection bar on after a win and gives the skin at 100 %; then it
// builds the next race and makes the race window ready for it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Tweens.h"
#include "game/framework/OcclusionFullWinExtend.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"
#include "game/rewards/FinishRules.h"

namespace game {

class GameMainWindow;
class UIFinishFrane;

class RacingWheelFinishWindow : public OcclusionFullWinExtend {
public:
    static constexpr std::string_view kCollectSkinKey = "COLLECT_SKIN";
    static constexpr std::string_view kCollectProgressKey = "COLLECT_SKIN_PROGRESS";
    static constexpr std::string_view kScoredKey = "isScored";
    // The delay given to analytics with the race's end (the window's show moment).
    static constexpr float kShowDelay = 1.25f;
    // Pauses of the flow, in seconds.
    static constexpr float kAfterDoubleCoins = 1.5f;
    static constexpr float kBeforeSkinPage = 1.0f;
    static constexpr float kBeforeSkinGrant = 1.0f;
    static constexpr float kSkinBarSeconds = 0.5f;

    RacingWheelFinishWindow();
    ~RacingWheelFinishWindow() override;

    UIFinishFrane* view() const { return _frmMain; }
    int score() const { return _score; }
    int rank() const { return _rank; }
    int onWatchVideoGetCoin() const { return _onWatchVideoGetCoin; }
    bool noWatchVideoGetSkin() const { return _noWatchVideoGetSkin; }
    // A video was asked for and has not answered yet.
    bool videoPending() const { return videoPending_; }
    // The video button's mode (FinishVideoMode), or -1 without content.
    int videoMode() const;

    // --- The buttons -----------------------------------------------------------------------
    // The plain option: the coins (and the key chests at three keys), or on the skin page
    // on to the next race (with the completed skin).
    void OnClickNext();
    // The video offer of the button's mode.
    void OnClickVideoCoin();
    // The answer of a rewarded video: true when it earned its reward.
    void OnVideoResult(bool rwd);

    // --- The flow --------------------------------------------------------------------------
    // After the coin step (and the key chests, which hand back with true): the rating
    // prompt, then the skin page after a win with skins left, else the next race. Runs once.
    void CallBackBoxWindowClose(bool box);
    // GET_COIN_CLOSE while the doubled coins' window is open.
    void CheckCoin(const Payload& obj);
    // Gives the skin being collected and picks the next one.
    void GetSkin();
    // Moves the bar on by `jindus` percent; with `onClose` the window then closes.
    void SetSkinCollect(int jindus, bool onClose);

    void Dispose() override;

protected:
    void OnInit() override;

private:
    void InitView();
    void InitRanking();
    void InitControl();
    void UnbindControl();
    void LevelResult();
    void PrepareSkinCard();
    void SetBar(int percent);
    void SetTouchable(bool touchable);
    void OpenKeyChests();
    void ShowSkinPage();
    void OnSkinBarDone(const FinishRules::SkinStep& step, bool onClose);
    // "Out1" or "Out2" (null: at once), then the next race.
    void PlayOutThenNext(bool skinPage);
    // The next race: NextLevel, GameInit, close.
    void CloseAndNext();
    // `callback` after `seconds`, unless the window has gone.
    void After(float seconds, std::function<void()> callback);
    std::function<void()> Guarded(std::function<void(RacingWheelFinishWindow&)> callback) const;

    UIFinishFrane* _frmMain = nullptr;
    GameMainWindow* mainWindow = nullptr;
    int _score = 0;
    int _rank = 0;
    int _onWatchVideoGetCoin = 0;
    bool _noWatchVideoGetSkin = false;

    bool bound_ = false;
    bool continued_ = false;  // CallBackBoxWindowClose has run
    bool nextDone_ = false;   // the next race has been asked for
    bool videoPending_ = false;
    // The pane takes no input (between a choice and the next page or the close); a click
    // that comes anyway, like a second tap in the same frame, does nothing.
    bool inputBlocked_ = false;
    int nextClick_ = 0, videoClick_ = 0;
    Subscription onCoinClose_;
    std::vector<engine::Tween> tweens_;
    // Held by callbacks that may come after the window is gone (videos, other windows).
    std::shared_ptr<RacingWheelFinishWindow*> self_;
};

}  // namespace game
