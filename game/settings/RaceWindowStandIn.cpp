/*
 * Starts the race music and shows the settings button once preloading has finished. Awake claims
 * the single instance and subscribes to PRELOAD_FINISH, whose handler does both jobs, and
 * OnDestroy takes back the subscription and the button.
 */
#include "game/settings/RaceWindowStandIn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/GRoot.h"
#include "game/framework/Listener.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/framework/sound/SoundTool.h"
#include "game/race/RacingWheelModel.h"
#include "game/ui/generated/UIBtnSetting.h"

namespace game {

void RaceWindowStandIn::Awake() {
    // The duplicate leaves before it subscribes or claims inst_, so its own OnDestroy finds
    // nothing to undo.
    if (inst_ && inst_ != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    inst_ = this;
    engine::Object::DontDestroyOnLoad(&gameObject());
    Message::AddListener(MsgType::PRELOAD_FINISH, Listener::Of(this, &RaceWindowStandIn::OnPreloadFinish));
    listening_ = true;
}

void RaceWindowStandIn::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the instance that goes on.
    if (inst_ == this) inst_ = nullptr;
    if (listening_) {
        Message::RemoveListener(MsgType::PRELOAD_FINISH, Listener::Of(this, &RaceWindowStandIn::OnPreloadFinish));
    }
    listening_ = false;
    if (UIBtnSetting* button = button_.get()) button->Dispose();
}

void RaceWindowStandIn::OnPreloadFinish() {
    // The race window hands the race model's music to the sound service when it opens.
    SoundTool::inst().PlayBGM(RacingWheelModel::inst().bgAudioClip, 1.0f);
    ShowSettingButton();
}

void RaceWindowStandIn::ShowSettingButton() {
    if (button_) return;  // a later preload (a language change) keeps the one shown
    std::unique_ptr<UIBtnSetting> button = UIBtnSetting::CreateInstance();
    if (!button) return;  // the Lobby package is not loaded: logged by the package
    engine::ui::GRoot& root = engine::ui::GRoot::inst();
    button->name = "BtnSetting";
    // On a root 1080 wide, a button 100 wide lands at x = 1080 - 100 - 24 = 956.
    button->SetXY(root.width() - button->width() - kMargin, kMargin);
    button->onClick.Add([] { WindowManager::Open(WindowId::SETTING); });
    // Ownership passes to the root and the local pointer is empty afterwards, so the lines below
    // use the returned one.
    UIBtnSetting* shown = root.AddChild(std::move(button));
    // The position is computed just once; this relation keeps the right margin when the root's
    // width changes.
    shown->AddRelation(&root, engine::ui::RelationType::RightRight);
    button_ = shown;
}

void RegisterRaceWindowStandIn(engine::ComponentRegistry& registry) {
    registry.Register<RaceWindowStandIn>("RaceWindowStandIn");
}

}  // namespace game
