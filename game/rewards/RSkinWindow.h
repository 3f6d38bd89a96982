#pragma once
// RSkinWindow: the skin window (RACING_WHEEL_SKIN, full screen, opened by the race window's
// skin button without arguments). Lists every skin, puts an owned one on the wheel when its
// row is tapped, sells a random locked one for coins (a draw that highlights rows before it
// stops) and offers a rewarded video for coins when the player cannot afford one. Closing
// sends VESKOR_TOOL_CHANGE with the skin in use, so the race's wheel wears it at once.
//
// A purchase is decided and stored (coins, the skin owned and in use) in one write at the
// moment of the tap; the draw only shows the row that was won, so a game killed during the
// draw has paid once and owns the skin.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/framework/OcclusionFullWinExtend.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"
#include "game/rewards/SkinDraw.h"

namespace game {

class UISkinPage;
class UIToolItem;

class RSkinWindow : public OcclusionFullWinExtend {
public:
    static constexpr std::string_view kVideoScene = "scn_video_common";
    // The finish window's collection target and its progress (percent).
    static constexpr std::string_view kCollectSkinKey = "COLLECT_SKIN";
    static constexpr std::string_view kCollectProgressKey = "COLLECT_SKIN_PROGRESS";

    // Row states (the rows' "unlockState" pages).
    enum RowState { IN_USE = 0, OWNED = 1, LOCKED = 2, HIGHLIGHT = 3 };
    // Modes of the bottom button ("btnVideo" page "state").
    enum ButtonMode { MODE_VIDEO = 0, MODE_BUY = 1 };

    RSkinWindow();
    ~RSkinWindow() override;

    UISkinPage* view() const { return _frmTools; }
    // Row i shows skin i.
    int rowState(int id) const;
    bool unlocking() const { return isUnlocking; }
    int buttonMode() const { return mode_; }
    bool buttonShown() const;
    // Locked skins in list order.
    const std::vector<int>& lockedRows() const { return lstUnlock; }

    // The player's actions, as the buttons call them.
    void OnClickRow(int id);
    void OnClickButton();
    void OnClickClose();
    // The rewarded video's answer (true: the reward was earned).
    void OnVideoResult(bool rewarded);

    void Dispose() override;

protected:
    void OnInit() override;

private:
    void InitControls();
    void UnbindControls();
    void FillList();
    void RenderRow(int index, engine::ui::GObject* item);
    void SetRow(int id, int state);
    void ShowChoice(int id);
    void SetMode(int mode);
    void Buy();
    void WatchVideo();
    // Puts `id` in use in the list (the previous row back to owned); `store`: also stores it.
    void Select(int id, bool store);
    // The row won by a purchase: owned, then in use.
    void ShowUnlocked(int id);
    void DrawStep();
    // The wait after a highlight is over: that row back to locked, the next highlight.
    void DrawTick();
    void OnCoinClose(const Payload& obj);

    UISkinPage* _frmTools = nullptr;
    int _useToolType = 0;   // the skin in use when the window was built
    int _useItem = -1;      // the row in use
    std::vector<int> lstUnlock;
    std::vector<int> rows_;  // state of each row, by skin id
    bool isUnlocking = false;
    float aniTime = SkinDraw::startAniTime;
    int hasRanCount = 0;
    int randomIndex = 0;
    int highlighted_ = -1;  // skin id of the highlighted row
    std::array<int, SkinDraw::aniNum> highlights_{};  // the draw under way
    int mode_ = MODE_BUY;
    bool closing_ = false;
    // Reads the artwork of a skin (its image and colour) for the skin in use on top.
    std::unique_ptr<UIToolItem> palette_;

    bool bound_ = false;
    int clickClose_ = 0, clickButton_ = 0, clickItem_ = 0;
    Subscription onBack_, onCoinClose_;
    // Held by the video's callback: an answer after the window is gone pays, but touches
    // no window.
    std::shared_ptr<RSkinWindow*> self_;
};

}  // namespace game
