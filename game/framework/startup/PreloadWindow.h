#pragma once
// PreloadWindow: the full-screen loading window of start-up. It loads the UI packages
// "Common" and "Lobby", then has the race scene loaded; once the race controller has
// started there (THIRD_INITILIZED) it waits a second, closes, sends PRELOAD_FINISH and
// opens the race window. Its bar and text show how far start-up has come.
#include <cstdint>
#include <string>

#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UIPreloadFrame;

class PreloadWindow : public WindowExtend {
public:
    static constexpr int PRELOAD_COUNT = 2;        // UI packages to load
    static constexpr float kFinishDelay = 1.0f;    // seconds from THIRD_INITILIZED to the race window
    static constexpr float kLobbyTimeOut = 10.0f;  // seconds a lobby window may keep it waiting

    PreloadWindow();

    int loadCount = 0;  // UI packages loaded so far

    // Closes the window, sends PRELOAD_FINISH and opens the race window.
    void PreloadFinish();
    // How far start-up has come, 0..1, as the bar shows it: the packages, then the race
    // scene's loading, then the race built.
    float progress() const { return progress_; }

    void Dispose() override;
    void OnUpdate() override;

protected:
    void OnInit() override;

private:
    void OnLoadUiResComplete();
    void OnLobbyShow(const Payload&);
    void OnThirdInitialized(const Payload&);
    void OnTimeOut();
    void ShowProgress();

    UIPreloadFrame* _uiPanel = nullptr;
    Subscription onLobbyShow_;
    Subscription onThirdInitialized_;
    std::uint32_t timeOut_ = 0;  // TimeManager id of the lobby time-out
    bool raceStarted_ = false;
    float progress_ = 0.0f;
    int shownPercent_ = -1;      // what the text says now
    float barFull_ = 0.0f;       // width of the bar's fill at 100 %
    float barEmpty_ = 0.0f;      // ... and at 0 %
    std::string loadingText_;    // the text as the package has it ("Loading...")
};

}  // namespace game
