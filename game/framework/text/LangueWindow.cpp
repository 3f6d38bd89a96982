#include "game/framework/text/LangueWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/GList.h"
#include "game/framework/startup/LobbyUtils.h"
#include "game/framework/text/LangueDef.h"
#include "game/framework/text/LangueModel.h"

namespace game {

LangueWindow::LangueWindow() {
    fitType = FitScreen::FullScreen;
    closeWhenEscape = true;
}

void LangueWindow::OnInit() {
    WindowExtend::OnInit();
    _langueModel = &LangueModel::inst();
    _lstLangueCode = LangueModel::lstLangueCode;
    _uiPanel = contentPane();
    list_ = _uiPanel ? dynamic_cast<engine::ui::GList*>(_uiPanel->GetChild("lstLangue")) : nullptr;
    if (!list_) {
        engine::Log::Warn("@LangueWindow the window has no language list \"lstLangue\"");
        return;
    }
    list_->itemRenderer = [this](int index, engine::ui::GObject* item) { RenderItem(index, item); };
    list_->onClickItem.Add([this](engine::ui::EventContext& context) { OnClickItem(context); });
    InitList();
}

void LangueWindow::ReShow(const std::vector<Payload>& values) {
    InitList();
    WindowExtend::ReShow(values);
}

void LangueWindow::InitList() {
    if (!list_) return;
    selectedIndex = _langueModel->IndexOfLangue();
    list_->SetNumItems(static_cast<int>(_lstLangueCode.size()));
    list_->SetSelectedIndex(selectedIndex);
    if (selectedIndex >= 0) list_->ScrollToView(selectedIndex);
}

void LangueWindow::RenderItem(int index, engine::ui::GObject* item) {
    auto* render = item ? item->asCom() : nullptr;
    if (!render || index < 0 || index >= static_cast<int>(_lstLangueCode.size())) return;
    // A row is named after its language, so a script or a tester can point at it
    // ("LangueWindow/lstLangue/ja") whichever rows the list happens to have built.
    render->name = std::string(_lstLangueCode[static_cast<std::size_t>(index)]);
    if (engine::ui::GObject* text = render->GetChild("txtLangue")) {
        text->SetText(LangueDef::GetLangueName(_lstLangueCode[static_cast<std::size_t>(index)]));
    }
}

void LangueWindow::OnClickItem(engine::ui::EventContext& context) {
    if (!list_ || !context.data) return;
    // The list builds only the rows in view: the clicked row's place among them gives its item.
    const int index = list_->ChildIndexToItemIndex(list_->GetChildIndex(context.data));
    if (index < 0 || index >= static_cast<int>(_lstLangueCode.size())) return;
    const std::string_view code = _lstLangueCode[static_cast<std::size_t>(index)];
    if (code == _langueModel->langueCode()) return;
    _langueModel->ChangeLangue(code);
    // Closes this window among all the others: nothing of it is used after this line.
    LobbyUtils::RestartGame();
}

}  // namespace game
