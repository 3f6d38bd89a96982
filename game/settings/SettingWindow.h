#pragma once
// SettingWindow: the settings window (SETTING, full screen, opened without arguments).
// The player switches sound and vibration, rates the game, invites friends, picks the
// language and signs in for a one-time coin reward; the window shows the build version.
// The bars' pages are set when the window is built; after a click a bar's look follows the
// UI package's own button behaviour.
#include <memory>
#include <string_view>

#include "game/framework/WindowExtend.h"

namespace game {

class UISettingWindow;

class SettingWindow : public WindowExtend {
public:
    static constexpr std::string_view kVersionResource = "version";
    static constexpr std::string_view kUnknownVersion = "0.0.0.0";
    static constexpr std::string_view kScoredKey = "isScored";
    static constexpr std::string_view kInviteText = "funny game for play!";
    static constexpr std::string_view kClickSound = "Sound/button_click";

    SettingWindow();
    ~SettingWindow() override;

    UISettingWindow* view() const { return view_; }

    void Dispose() override;

protected:
    void OnInit() override;

private:
    void InitControls();
    void BuildView();
    void UnbindControls();

    void OnSoundClick();
    void OnVibrationClick();
    void OnRateClick();
    void OnInviteClick();
    void OnLangueClick();
    void OnCloseClick();
    // The window listens to these and does nothing with them.
    void OnMuteUpdate() {}
    void OnVibrationChange() {}
    void OnScored() {}
    void OnNotificationSwitch() {}

    UISettingWindow* view_ = nullptr;
    bool bound_ = false;
    bool closing_ = false;
    // Click handler ids on the bars, in the order they are bound.
    int soundClick_ = 0, vibrationClick_ = 0, rateClick_ = 0, inviteClick_ = 0, langueClick_ = 0, closeClick_ = 0;
    // Held by the version request: an answer after the window is gone is dropped.
    std::shared_ptr<SettingWindow*> self_;
};

}  // namespace game
