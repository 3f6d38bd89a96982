#pragma once
// RateUsWindow: the rate prompt (RATE_US, full screen; argument bDelayShow: the game opened
// it on its own). Five stars; tapping or hovering over one selects it and every star
// before it. The "Rate" button appears with the first selection: five stars send the
// player to the store page, fewer open the contact window. Every way out reports the
// rating ("RATE": where it was opened from, the stars, 0 when closed without rating).
#include <string_view>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UIRateUsFrame;

class RateUsWindow : public WindowExtend {
public:
    static constexpr int kStarCount = 5;

    // values: {bDelayShow (bool)}.
    explicit RateUsWindow(const std::vector<Payload>& values);

    UIRateUsFrame* view() const { return view_; }
    // -1 until a star is chosen; 4 is five stars.
    int selectedIndex() const { return selectedIndex_; }
    std::string_view openSource() const { return openSource_; }

    // Selects star `index` (0..4), as a tap or hover does.
    void SelectStar(int index);

protected:
    void OnInit() override;
    void OnCloseBtnClick(engine::ui::EventContext& context) override;

private:
    void RedrawStars();
    void OnRateClick();

    UIRateUsFrame* view_ = nullptr;
    int selectedIndex_ = -1;
    std::string_view openSource_;
    // With bDelayShow it would be the id of the game on show; this game has one.
    int gameId_ = -1;
    bool done_ = false;  // rated or closed: report once
};

}  // namespace game
