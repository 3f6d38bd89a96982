#pragma once
// LangueWindow: the list of the languages offered, each by its own name, the one in use
// selected. Choosing another stores it and restarts the game from the start scene, so that
// every text is built again in it; choosing the one in use does nothing.
#include <span>
#include <string_view>
#include <vector>

#include "game/framework/WindowExtend.h"

namespace engine::ui {
class GList;
}

namespace game {

class LangueModel;

class LangueWindow : public WindowExtend {
public:
    LangueWindow();

    // Index of the language in use in the list; -1 when it is not offered.
    int selectedIndex = -1;

    void ReShow(const std::vector<Payload>& values) override;

protected:
    void OnInit() override;

private:
    void InitList();
    void RenderItem(int index, engine::ui::GObject* item);
    void OnClickItem(engine::ui::EventContext& context);

    std::span<const std::string_view> _lstLangueCode;
    LangueModel* _langueModel = nullptr;
    engine::ui::GComponent* _uiPanel = nullptr;
    engine::ui::GList* list_ = nullptr;  // the panel's "lstLangue"
};

}  // namespace game
