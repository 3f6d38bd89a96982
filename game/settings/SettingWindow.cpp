/*
 * Connects the settings view's controls to the sound, vibration, rating, invite and language
 * services. OnInit finds the typed view, binds the handlers and then fills in the bars, while each
 * click goes straight to a service or opens another window. UnbindControls undoes the binding,
 * from Dispose or from the destructor, whichever comes first. Work that finishes later, the
 * version request and the closing animation, reaches the window through the shared token self_ and
 * is dropped if the window has gone.
 */
#include "game/settings/SettingWindow.h"

#include <string>

#include <fmt/format.h>

#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/Transition.h"
#include "game/framework/Listener.h"
#include "game/framework/LoadLater.h"
#include "game/framework/Message.h"
#include "game/framework/SettingModel.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/small/Game.h"
#include "game/settings/UILoginBar.h"
#include "game/framework/sound/SoundTool.h"
#include "game/framework/text/LangueDef.h"
#include "game/framework/text/LangueModel.h"
#include "game/services/GameAnalytics.h"
#include "game/services/ThirdSDK.h"
#include "game/ui/generated/UIBtn4.h"
#include "game/ui/generated/UIBtnInvite.h"
#include "game/ui/generated/UIInviteBar.h"
#include "game/ui/generated/UILangueBar.h"
#include "game/ui/generated/UILobbyTitleCom.h"
#include "game/ui/generated/UIRateBar.h"
#include "game/ui/generated/UISettingBtnFrame.h"
#include "game/ui/generated/UISettingWindow.h"
#include "game/ui/generated/UISoundBar.h"
#include "game/ui/generated/UIVibrationBar.h"

namespace game {
namespace {

// The version file's text without the line end an editor leaves.
std::string Trimmed(std::string text) {
    // "1.2.0\r\n" becomes "1.2.0", and a text of nothing but spaces becomes empty, which BuildView
    // shows as kUnknownVersion.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(text.begin());
    return text;
}

// A bar without the controller stays on the page it was designed with.
void SetPage(engine::ui::Controller* controller, int page) {
    if (controller) controller->SetSelectedIndex(page);
}

}  // namespace

// The token holds a pointer back to this window. Callbacks keep it weakly, so they neither prolong
// the window's life nor touch it after its end.
SettingWindow::SettingWindow() : self_(std::make_shared<SettingWindow*>(this)) { fitType = FitScreen::FullScreen; }

// The token is emptied first, so a callback that still manages to lock it finds null. After a
// Dispose, UnbindControls has nothing left to do.
SettingWindow::~SettingWindow() {
    *self_ = nullptr;
    UnbindControls();
}

void SettingWindow::OnInit() {
    WindowExtend::OnInit();
    // Null when the content pane is of another type. The steps below accept that: the service
    // listeners are still added, but no click is bound and no bar is set.
    view_ = dynamic_cast<UISettingWindow*>(contentPane());
    InitControls();
    BuildView();
}

void SettingWindow::InitControls() {
    // Set before the early return below, so that UnbindControls removes the service listeners even
    // when the view has no button frame.
    bound_ = true;
    SoundTool::inst().AddListener(SoundEvent::MUTE_UPDATE, Listener::Of(this, &SettingWindow::OnMuteUpdate));
    SettingModel::inst().AddListener(SettingEvent::VIBRATION_OPEN_STATE_CHANGE,
                                     Listener::Of(this, &SettingWindow::OnVibrationChange));
    Message::AddListener(MsgType::IS_SCORED, Listener::Of(this, &SettingWindow::OnScored));
    Message::AddListener(MsgType::NOTIFICATION_SWITCH, Listener::Of(this, &SettingWindow::OnNotificationSwitch));

    // Every control is optional. One that is absent is skipped here and again in UnbindControls,
    // and its handler id stays 0.
    UISettingBtnFrame* frame = view_ ? view_->frmBtn : nullptr;
    if (!frame) return;
    if (frame->barSound) soundClick_ = frame->barSound->onClick.Add([this] { OnSoundClick(); });
    if (frame->barVibration) vibrationClick_ = frame->barVibration->onClick.Add([this] { OnVibrationClick(); });
    if (frame->barRate) rateClick_ = frame->barRate->onClick.Add([this] { OnRateClick(); });
    if (frame->barInvite && frame->barInvite->btnInvite)
        inviteClick_ = frame->barInvite->btnInvite->onClick.Add([this] { OnInviteClick(); });
    if (frame->barLangue) langueClick_ = frame->barLangue->onClick.Add([this] { OnLangueClick(); });
    if (frame->bg && frame->bg->btnClose) closeClick_ = frame->bg->btnClose->onClick.Add([this] { OnCloseClick(); });
}

void SettingWindow::UnbindControls() {
    // Dispose and the destructor both call this; the flag lets only the first call after a binding
    // do the work.
    if (!bound_) return;
    bound_ = false;
    // The services may have been reset (a new session) before the window goes.
    if (SoundTool* sound = SoundTool::existing())
        sound->RemoveListener(SoundEvent::MUTE_UPDATE, Listener::Of(this, &SettingWindow::OnMuteUpdate));
    if (SettingModel* settings = SettingModel::existing())
        settings->RemoveListener(SettingEvent::VIBRATION_OPEN_STATE_CHANGE,
                                 Listener::Of(this, &SettingWindow::OnVibrationChange));
    Message::RemoveListener(MsgType::IS_SCORED, Listener::Of(this, &SettingWindow::OnScored));
    Message::RemoveListener(MsgType::NOTIFICATION_SWITCH, Listener::Of(this, &SettingWindow::OnNotificationSwitch));

    // The click handlers live on the view's own controls, so they are removed only while the view
    // is not disposed. The service listeners above are removed in either case, because they point
    // at this window.
    UISettingBtnFrame* frame = view_ && !view_->isDisposed() ? view_->frmBtn : nullptr;
    if (!frame) return;
    if (frame->barSound) frame->barSound->onClick.Remove(soundClick_);
    if (frame->barVibration) frame->barVibration->onClick.Remove(vibrationClick_);
    if (frame->barRate) frame->barRate->onClick.Remove(rateClick_);
    if (frame->barInvite && frame->barInvite->btnInvite) frame->barInvite->btnInvite->onClick.Remove(inviteClick_);
    if (frame->barLangue) frame->barLangue->onClick.Remove(langueClick_);
    if (frame->bg && frame->bg->btnClose) frame->bg->btnClose->onClick.Remove(closeClick_);
}

void SettingWindow::Dispose() {
    if (isDisposed()) return;
    // Must come before view_ is cleared, since the click handlers are reached through it, and
    // before the base class disposes of the window.
    UnbindControls();
    view_ = nullptr;
    WindowExtend::Dispose();
}

void SettingWindow::BuildView() {
    // The version text may arrive at any later time, so the request gets a weak copy of the token
    // instead of a bare `this`.
    std::weak_ptr<SettingWindow*> self = self_;
    LoadResourceLater<engine::TextAsset>(std::string(kVersionResource),
                                         [self](std::shared_ptr<const engine::TextAsset> version) {
                                             auto alive = self.lock();
                                             if (!alive || !*alive) return;
                                             SettingWindow& w = **alive;
                                             // A window that was disposed of but not yet deleted
                                             // still has a live token; its null view_ ends the
                                             // callback here.
                                             if (!w.view_ || !w.view_->frmBtn || !w.view_->frmBtn->txtUuid) return;
                                             std::string text = version ? Trimmed(version->text) : std::string();
                                             if (text.empty()) text = kUnknownVersion;
                                             w.view_->frmBtn->txtUuid->SetText(fmt::format("version: {}", text));
                                         });

    UISettingBtnFrame* frame = view_ ? view_->frmBtn : nullptr;
    if (!frame) return;
    if (frame->barLangue && frame->barLangue->txtLangue)
        frame->barLangue->txtLangue->SetText(LangueDef::GetLangueName(LangueModel::inst().langueCode()));

    const SoundTool& sound = SoundTool::inst();
    // Page 1 means that at least one of music and effects can be heard: with music muted and
    // effects on it is 1, with both muted it is 0.
    if (frame->barSound) SetPage(frame->barSound->ctrlState, !sound.musicMute() || !sound.sfxMute() ? 1 : 0);
    if (frame->barVibration) SetPage(frame->barVibration->ctrlState, SettingModel::inst().VibrationOpen() ? 1 : 0);
    // A key that was never stored reads as 0 and gives page 0; only a stored 1 selects page 1.
    if (frame->barRate) SetPage(frame->barRate->ctrlState, engine::Prefs::GetInt(kScoredKey, 0) == 1 ? 1 : 0);
}

void SettingWindow::OnSoundClick() {
    SoundTool& sound = SoundTool::inst();
    // Each switch flips on its own: music off with effects on becomes music on, effects off.
    sound.SetSfxMute(!sound.sfxMute());
    sound.SetMusicMute(!sound.musicMute());
    // The click is heard only when both switches end up on, as when both were muted before; a
    // mixed state just swaps and stays silent.
    if (!sound.musicMute() && !sound.sfxMute()) sound.PlaySoundEffect(kClickSound, false);
}

void SettingWindow::OnVibrationClick() {
    SettingModel& settings = SettingModel::inst();
    settings.SetVibrationOpen(!settings.VibrationOpen());
}

void SettingWindow::OnRateClick() {
    Game::ShowScoreWindow(false);
}

void SettingWindow::OnInviteClick() {
    ThirdSDK::inst().Invite(kInviteText);
    GameAnalytics::inst().CollectUIEvent("invite");
}

void SettingWindow::OnLangueClick() { WindowManager::Open(WindowId::LANGUE); }

void SettingWindow::OnCloseClick() {
    // The flag is not reset, so a second tap during the closing animation neither restarts it nor
    // closes the window twice.
    if (closing_) return;
    closing_ = true;
    engine::ui::Transition* outs = view_ ? view_->outs : nullptr;
    // Without a closing animation no completion would ever arrive, so the window closes at once.
    if (!outs) {
        Close();
        return;
    }
    // The window can be destroyed by other means while the animation plays; the completion then
    // finds the token expired or empty and does nothing.
    std::weak_ptr<SettingWindow*> self = self_;
    outs->Play([self] {
        if (auto alive = self.lock(); alive && *alive) (*alive)->Close();
    });
}

}  // namespace game
