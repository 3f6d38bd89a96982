#pragma once
// GameMainWindow: the race window (RACING_WHEEL, full screen, open for the whole run). Before
// a race: the level, the five-stage strip, the upgrades, the skin and settings buttons and
// the swinging start gauge, whose needle gives the start grade when the player taps the
// play area. During a race: the ranking board, the progress icons, the charge bar and the
// restart button. The finish window calls GameInit and then FiverLevelUpAnim (after a win)
// or FiverLevelDownAnim to make it ready for the next race.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/framework/OcclusionFullWinExtend.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"
#include "game/hud/ChargeBar.h"
#include "game/hud/KeyFlyIn.h"
#include "game/hud/RaceBoard.h"
#include "game/hud/SpeedUpgrades.h"
#include "game/race/KeyAnimTarget.h"

namespace engine {
class GameObject;
}

namespace game {

class RacingWheelModel;
class UIGameMain;

class GameMainWindow : public OcclusionFullWinExtend, public KeyAnimTarget {
public:
    // How long the perfect-start effect stays, and the scale of its template in the UI.
    static constexpr float kPerfectEffSeconds = 3.0f;
    static constexpr float kPerfectEffScale = 100.0f;
    // After a start the gauge hides this much later, while the race runs.
    static constexpr float kHideGaugeSeconds = 1.0f;
    // The gauge swings this long after it is armed.
    static constexpr float kSwingDelay = 0.1f;
    // The wheel's start effect goes this long after it was told to stop.
    static constexpr float kWheelEffLinger = 2.0f;
    // Stored first-show flags and the start hint's flag.
    static constexpr std::string_view kFirstBtnShowKey = "FIRST_BTN_SHOW";
    static constexpr std::string_view kFirstSkinShowKey = "FIRST_SKIN_SHOW";
    static constexpr std::string_view kOnClickStartKey = "ON_CLICK_START";
    // Above this profile level the start hint is no longer needed.
    static constexpr int kStartHintLevels = 9;

    GameMainWindow();
    ~GameMainWindow() override;

    UIGameMain* view() const { return _frmMain; }

    // --- Called from outside -----------------------------------------------------------
    // Ready for a new race: charge bar hidden, level re-read, page 0, first-show rules and
    // start hint, icons back to the start, upgrade arrows refreshed.
    void GameInit();
    // After a won race: the level strip steps on, then the gauge is armed.
    void FiverLevelUpAnim();
    // After any other race: the gauge is armed.
    void FiverLevelDownAnim();
    // The key pickup: flies the key to the next free key slot and counts it on arrival.
    void KeyMove(engine::GameObject* completeEffect) override;
    // Builds the profile's level anew (the tuning panel's level change).
    void OnClickChangdLevel();

    // --- The player's actions ------------------------------------------------------------
    // A touch beginning on the play area: starts the race with the needle's grade (only
    // while the gauge is armed).
    void GameStart();
    // The restart button: replays the same track (not during the final acceleration).
    void OnClickClose();
    // Shows and arms the gauge; it swings kSwingDelay later.
    void ShowAccelerator();

    bool acceleratorShow() const { return _acceleratorShow; }
    int levelNumber() const { return _levelNumber; }
    SpeedUpgrades& upgrades() { return upgrades_; }
    const RaceBoard& board() const { return board_; }
    ChargeBar& chargeBar() { return chargeBar_; }
    // The key slot the next key flies to, in the window content's coordinates.
    engine::ui::Vec2 GetKeyMovePos() const;
    // The stage the strip's step for level `level` goes to: (level - 1) mod 5.
    static int StripStage(int level);

    void Dispose() override;

protected:
    void OnInit() override;

private:
    void InitModel();
    void InitView();
    void InitControl();
    void UnbindControl();

    void CheckFirstShow();
    void CheckStartTextShow();
    void UpdateBox();
    void ShowPerfectEff();
    void ShowGameStartWheelEff(int grade);
    void StopWheelEff();
    void DestroyWheelEff();
    void DisposePerfectEff();
    void HideAcceleratorIfRacing();
    void PlaySwing();
    void SetLevelText();

    // RACING_WHEEL_GAME_START sent by someone else (a script's start step): the race runs,
    // so the gauge is no longer armed and the racing page shows.
    void OnRaceStarted(const Payload& obj);
    void Disarm();
    void UpdateRanking(const Payload& obj);
    void UpdateRunWay(const Payload& obj);
    void OnToolChange(const Payload& obj);

    UIGameMain* _frmMain = nullptr;
    int _levelNumber = 1;
    bool _acceleratorShow = true;
    RacingWheelModel* _model = nullptr;
    SpeedUpgrades upgrades_;
    RaceBoard board_;
    ChargeBar chargeBar_;
    KeyFlyIn keyFlyIn_;

    bool bound_ = false;
    Subscription onRanking_, onProgress_, onToolChange_, onRaceStart_;
    int touchStart_ = 0, clickClose_ = 0, clickSkin_ = 0, clickSet_ = 0;
    std::uint32_t hideTimer_ = 0;
    // The perfect-start effect's holder in prefectEffPos, and the start effect on the wheel.
    engine::ui::UIRef<engine::ui::GObject> perfectHolder_;
    engine::Ref<engine::GameObject> wheelEff_;
};

}  // namespace game
