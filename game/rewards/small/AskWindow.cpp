/*
 * Asks a yes-or-no question and runs the callback that belongs to the answer. Open creates the
 * window and then hands it the callbacks; both buttons and the frame's close button lead to
 * Answer, which runs one callback and closes the window.
 */
#include "game/rewards/small/AskWindow.h"

#include <utility>

#include "engine/ui/GTextField.h"
#include "game/framework/WindowManager.h"
#include "game/ui/generated/UIAskWindow.h"
#include "game/ui/generated/UIBtnCommon.h"

namespace game {

AskWindow::AskWindow(const std::vector<Payload>& values) {
    useModal = true;
    if (!values.empty()) ubbContent_ = std::string(values[0].Text());
}

AskWindow* AskWindow::Open(std::string ubbContent, AnswerCallback okCallback, AnswerCallback cancelCallback) {
    auto* window = dynamic_cast<AskWindow*>(WindowManager::Open(WindowId::ASK, {Payload(std::move(ubbContent))}));
    // The payload carries only the text. Setting the callbacks after OnInit does no harm, because
    // the button handlers look them up only when tapped.
    if (window) window->SetCallbacks(std::move(okCallback), std::move(cancelCallback));
    return window;
}

void AskWindow::SetCallbacks(AnswerCallback okCallback, AnswerCallback cancelCallback) {
    okCallback_ = std::move(okCallback);
    cancelCallback_ = std::move(cancelCallback);
}

void AskWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UIAskWindow*>(contentPane());
    if (!view_) return;
    if (view_->txtContent) view_->txtContent->SetText(ubbContent_);
    if (view_->btnOk) view_->btnOk->onClick.Add([this] { Answer(true); });
    if (view_->btnCancel) view_->btnCancel->onClick.Add([this] { Answer(false); });
}

void AskWindow::OnCloseBtnClick(engine::ui::EventContext& context) {
    (void)context;
    // Goes through Answer instead of closing directly, so that the cancel callback runs.
    Answer(false);
}

void AskWindow::Answer(bool ok) {
    if (answered_) return;
    answered_ = true;
    // The callback may open windows or close this one: take it out of the window and
    // check the window is still there afterwards.
    AnswerCallback callback = std::move(ok ? okCallback_ : cancelCallback_);
    // Both are emptied, so whatever the unused callback captured is released now and not when the
    // window goes.
    okCallback_ = {};
    cancelCallback_ = {};
    engine::ui::UIRef<WindowExtend> self(this);
    if (callback) callback();
    if (WindowExtend* window = self.get(); window && !WindowManager::IsClosing(WindowId::ASK)) window->Close();
}

}  // namespace game
