#pragma once
// ContactUsWindow: the contact window (CONTACT_US, modal, no arguments) the rate prompt
// opens after a rating of four stars or fewer. "btnContactUs" opens the device's mail
// application on a mail to support (SupportMail) and closes the window.
#include "game/framework/WindowExtend.h"

namespace game {

class UIContactUsFrame;

class ContactUsWindow : public WindowExtend {
public:
    ContactUsWindow();

    UIContactUsFrame* view() const { return view_; }

protected:
    void OnInit() override;

private:
    void OnContactClick();

    UIContactUsFrame* view_ = nullptr;
};

}  // namespace game
