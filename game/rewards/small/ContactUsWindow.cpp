/*
 * Wires the contact button of a modal window to a handler that passes a freshly built support mail
 * link to the device and closes the window.
 */
#include "game/rewards/small/ContactUsWindow.h"

#include "engine/device/Device.h"
#include "game/rewards/small/SupportMail.h"
#include "game/ui/generated/UIBtnContactUs.h"
#include "game/ui/generated/UIContactUsFrame.h"

namespace game {

ContactUsWindow::ContactUsWindow() {
    useModal = true;
    modalAlpha = 0.0f;  // the frame dims the screen itself; the layer only blocks touches
    fitType = FitScreen::FullScreen;
}

void ContactUsWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UIContactUsFrame*>(contentPane());
    // The cast gives null for a pane of another type, hence the test before attaching.
    if (view_ && view_->btnContactUs) view_->btnContactUs->onClick.Add([this] { OnContactClick(); });
}

void ContactUsWindow::OnContactClick() {
    engine::Device::OpenURL(SupportMail::ForThisDevice().Link());
    Close();
}

}  // namespace game
