#pragma once
// AskWindow: the two-button question (ASK, modal): "txtContent" shows a rich text; "btnOk"
// answers yes, "btnCancel" and the frame's close button answer no. The window then closes.
// Exactly one answer's callback runs, once, however often the buttons are tapped.
//
// Open it with AskWindow::Open, which hands the window its two owning callbacks;
// WindowManager::Open(WindowId::ASK, {text}) opens one without.
#include <functional>
#include <string>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UIAskWindow;

class AskWindow : public WindowExtend {
public:
    using AnswerCallback = std::function<void()>;

    // values: {ubbContent (text)}.
    explicit AskWindow(const std::vector<Payload>& values);

    // Opens ASK with `ubbContent`; `okCallback` runs when the player says yes,
    // `cancelCallback` when they say no or close the question. Returns the window, or null
    // when the manager refused (one is still opening or closing; logged): the callbacks
    // are dropped then.
    static AskWindow* Open(std::string ubbContent, AnswerCallback okCallback, AnswerCallback cancelCallback = {});

    void SetCallbacks(AnswerCallback okCallback, AnswerCallback cancelCallback);
    const std::string& ubbContent() const { return ubbContent_; }
    UIAskWindow* view() const { return view_; }

    // What the buttons do: the answer's callback (only for the first answer), then close.
    void Answer(bool ok);

    void OnCloseBtnClick(engine::ui::EventContext& context) override;

protected:
    void OnInit() override;

private:
    std::string ubbContent_;
    AnswerCallback okCallback_;
    AnswerCallback cancelCallback_;
    UIAskWindow* view_ = nullptr;
    bool answered_ = false;
};

}  // namespace game
