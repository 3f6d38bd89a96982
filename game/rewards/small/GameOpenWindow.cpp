/*
 * Takes an optional name at construction, writes it into the message once the content pane is
 * there, and closes on the button.
 */
#include "game/rewards/small/GameOpenWindow.h"

#include <array>

#include "engine/ui/GTextField.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/ui/generated/UIBtnOk.h"
#include "game/ui/generated/UIGameOpenFrame.h"

namespace game {

GameOpenWindow::GameOpenWindow(const std::vector<Payload>& values) {
    fitType = FitScreen::FullScreen;
    closeWhenEscape = true;
    // Copied into an own string, because OnInit needs the name after the constructor's arguments
    // may be gone.
    if (!values.empty()) gameName_ = std::string(values[0].Text());
}

void GameOpenWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UIGameOpenFrame*>(contentPane());
    // Without the expected frame there is nothing to fill or wire.
    if (!view_) return;
    if (view_->txtContent && !gameName_.empty()) {
        view_->txtContent->SetUBBEnabled(true);  // the message breaks its line with [br]
        view_->txtContent->SetText(FormatText(GameText::COMMON_19(), std::array{gameName_}));
    }
    if (view_->btnOk) view_->btnOk->onClick.Add([this] {
        if (!WindowManager::IsClosing(WindowId::GAME_OPEN)) Close();  // a second tap while it fades
    });
}

}  // namespace game
