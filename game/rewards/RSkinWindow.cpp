/*
 * Shows the skins as list rows and handles choosing them, buying them and earning coins for them.
 * OnInit reads the skin in use, sets the button's mode and fills rows_, the row states that the
 * list renderer draws from. Buy settles and stores the result first; DrawStep and DrawTick then
 * only play highlights on a timer until ShowUnlocked marks the won row. Coins from a video come
 * back through OnVideoResult and the GET_COIN_CLOSE message, which can turn the button back to
 * buying. Listeners, timers and click handlers are removed in Dispose, or in the destructor if
 * that did not run.
 */
#include "game/rewards/RSkinWindow.h"

#include <algorithm>
#include <string>

#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "engine/ui/GButton.h"
#include "engine/ui/GList.h"
#include "engine/ui/GLoader.h"
#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/Listener.h"
#include "game/framework/Message.h"
#include "game/framework/StoredInt.h"
#include "game/framework/TimeManager.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ToolsModel.h"
#include "game/rewards/small/CoinAchieveWindow.h"
#include "game/rewards/small/Game.h"
#include "game/services/GameAnalytics.h"
#include "game/services/ObtainType.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdLabor.h"
#include "game/ui/generated/UIBtn4.h"
#include "game/ui/generated/UISkinPage.h"
#include "game/ui/generated/UIToolItem.h"
#include "game/ui/generated/UIbtnRandomSkin.h"

namespace game {
namespace {

void SetPage(engine::ui::Controller* controller, int page) {
    if (controller) controller->SetSelectedIndex(page);
}

int SkinPrice() { return RacingWheelModel::inst().SKIN_GET; }
int VideoCoins() { return RacingWheelModel::inst().SHOW_AD_COIN; }

}  // namespace

RSkinWindow::RSkinWindow() : self_(std::make_shared<RSkinWindow*>(this)) { fitType = FitScreen::FullScreen; }

RSkinWindow::~RSkinWindow() {
    *self_ = nullptr;
    UnbindControls();
    // A draw may still be waiting on a timer that calls this window.
    TimeManager::Remove(this);
}

void RSkinWindow::OnInit() {
    OcclusionFullWinExtend::OnInit();
    _frmTools = dynamic_cast<UISkinPage*>(contentPane());
    // FillList compares the rows with this value, so it is read first.
    _useToolType = ToolsModel::inst().GetUseTools();
    ADTrader::inst().Load(kVideoScene);
    palette_ = UIToolItem::CreateInstance();

    const ToolsModel& tools = ToolsModel::inst();
    if (tools.GetLastTools()) {
        if (_frmTools && _frmTools->btnVideo) _frmTools->btnVideo->SetVisible(false);
    } else {
        SetMode(CharModel::inst().gold() >= SkinPrice() ? MODE_BUY : MODE_VIDEO);
    }
    FillList();
    InitControls();
}

void RSkinWindow::FillList() {
    const ToolsModel& tools = ToolsModel::inst();
    const int count = static_cast<int>(tools.dicToolsData.size());
    rows_.assign(static_cast<std::size_t>(count), LOCKED);
    lstUnlock.clear();
    _useItem = -1;
    for (int id = 0; id < count; ++id) {
        // The skin in use is tested before ownership, so its row does not show as merely owned.
        // lstUnlock collects the locked rest in rising id order: with skin 0 in use and skin 2
        // owned out of five, it becomes {1, 3, 4}.
        if (id == _useToolType) {
            rows_[static_cast<std::size_t>(id)] = IN_USE;
            _useItem = id;
            ShowChoice(id);
        } else if (tools.Unlock(id)) {
            rows_[static_cast<std::size_t>(id)] = OWNED;
        } else {
            lstUnlock.push_back(id);
        }
    }
    if (!_frmTools || !_frmTools->lst) return;
    // Set before SetNumItems, which makes the list ask for its rows; rows_ must be filled by then
    // as well.
    _frmTools->lst->itemRenderer = [this](int index, engine::ui::GObject* item) { RenderRow(index, item); };
    _frmTools->lst->SetNumItems(count);
    if (_useItem >= 0) _frmTools->lst->ScrollToView(_useItem);
}

void RSkinWindow::RenderRow(int index, engine::ui::GObject* item) {
    auto* row = dynamic_cast<UIToolItem*>(item);
    if (!row) return;
    // The page is the skin id; the click handler reads it back to learn which row was tapped.
    SetPage(row->toolType, index);
    SetPage(row->unlockState, rowState(index));
}

int RSkinWindow::rowState(int id) const {
    if (id < 0 || id >= static_cast<int>(rows_.size())) return LOCKED;
    return rows_[static_cast<std::size_t>(id)];
}

bool RSkinWindow::buttonShown() const { return _frmTools && _frmTools->btnVideo && _frmTools->btnVideo->visible(); }

void RSkinWindow::SetRow(int id, int state) {
    if (id < 0 || id >= static_cast<int>(rows_.size())) return;
    rows_[static_cast<std::size_t>(id)] = state;
    if (!_frmTools || !_frmTools->lst) return;
    // A virtual list has only the rows on screen; the others take their state when shown.
    const int child = _frmTools->lst->ItemIndexToChildIndex(id);
    if (child >= 0) RenderRow(id, _frmTools->lst->GetChildAt(child));
}

void RSkinWindow::ShowChoice(int id) {
    if (!_frmTools || !_frmTools->ChoiceImage || !palette_ || !palette_->image) return;
    // The palette_ row switches to the skin's page first, so that its image then holds the artwork
    // and colour copied below.
    SetPage(palette_->toolType, id);
    _frmTools->ChoiceImage->SetURL(palette_->image->url());
    _frmTools->ChoiceImage->SetColor(palette_->image->color());
}

void RSkinWindow::SetMode(int mode) {
    mode_ = mode;
    UIbtnRandomSkin* button = _frmTools ? _frmTools->btnVideo : nullptr;
    if (!button) return;
    SetPage(button->state, mode);
    if (button->coin) button->coin->SetText(std::to_string(mode == MODE_BUY ? SkinPrice() : VideoCoins()));
}

void RSkinWindow::InitControls() {
    // Set even without a view, because the back-button subscription still has to be dropped later.
    bound_ = true;
    onBack_ = Message::Subscribe(MsgType::BACK_MENU_CLICK, Listener::Of(this, &RSkinWindow::OnClickClose));
    if (!_frmTools) return;
    if (_frmTools->btnClose) clickClose_ = _frmTools->btnClose->onClick.Add([this] { OnClickClose(); });
    if (_frmTools->btnVideo) clickButton_ = _frmTools->btnVideo->onClick.Add([this] { OnClickButton(); });
    if (_frmTools->lst)
        clickItem_ = _frmTools->lst->onClickItem.Add([this](engine::ui::EventContext& context) {
            auto* row = dynamic_cast<UIToolItem*>(context.data);
            if (row && row->toolType) OnClickRow(row->toolType->selectedIndex());
        });
}

void RSkinWindow::UnbindControls() {
    if (!bound_) return;
    // Makes the destructor's call after Dispose do nothing.
    bound_ = false;
    onBack_.Reset();
    onCoinClose_.Reset();
    if (!_frmTools || _frmTools->isDisposed()) return;
    if (_frmTools->btnClose) _frmTools->btnClose->onClick.Remove(clickClose_);
    if (_frmTools->btnVideo) _frmTools->btnVideo->onClick.Remove(clickButton_);
    if (_frmTools->lst) {
        _frmTools->lst->onClickItem.Remove(clickItem_);
        // The renderer captures this window, so the list must not keep it.
        _frmTools->lst->itemRenderer = nullptr;
    }
}

void RSkinWindow::Dispose() {
    if (isDisposed()) return;
    // Runs while _frmTools still points to the view, as the click handlers are removed through it.
    UnbindControls();
    TimeManager::Remove(this);
    _frmTools = nullptr;
    palette_.reset();
    WindowExtend::Dispose();
}

// --- Choosing a skin ---------------------------------------------------------------------------

void RSkinWindow::OnClickRow(int id) {
    if (rowState(id) == LOCKED || id == _useItem) return;
    // A highlighted row is a locked one under the draw.
    if (rowState(id) == HIGHLIGHT) return;
    Select(id, true);
}

void RSkinWindow::Select(int id, bool store) {
    // The old row is put back first, while _useItem still names it.
    if (_useItem >= 0) SetRow(_useItem, OWNED);
    if (store) ToolsModel::inst().SaveUseTools(id);
    ShowChoice(id);
    // Changes the list only for a skin just won; an owned one is not in it.
    lstUnlock.erase(std::remove(lstUnlock.begin(), lstUnlock.end(), id), lstUnlock.end());
    _useItem = id;
    SetRow(id, IN_USE);
}

// --- Buying ------------------------------------------------------------------------------------

void RSkinWindow::OnClickButton() {
    if (mode_ == MODE_BUY) {
        Buy();
    } else {
        WatchVideo();
    }
}

// Picks the won skin before anything is shown, then stores it and starts the draw. A draw under
// way blocks another purchase, since both would use highlights_ and lstUnlock.
void RSkinWindow::Buy() {
    if (isUnlocking) return;
    if (CharModel::inst().gold() < SkinPrice()) {
        WindowManager::Open(WindowId::AD_EARN_COIN, {VideoCoins()});
        return;
    }
    const int locked = static_cast<int>(lstUnlock.size());
    if (locked == 0) return;  // the button is hidden once every skin is owned
    if (locked > 1) highlights_ = SkinDraw::Highlights(locked);
    // The highlights are positions in lstUnlock, and the last one is the winner: with {2, 5, 7}
    // locked and a last highlight of 1, skin 5 is won. A single locked skin needs no draw and is
    // taken at position 0.
    const int won = lstUnlock[static_cast<std::size_t>(locked > 1 ? highlights_.back() : 0)];

    ToolsModel& tools = ToolsModel::inst();
    {
        // The price, the skin and the skin in use are stored together: a game killed during
        // the draw has paid once and owns what it paid for.
        engine::PrefsBatch batch;
        CharModel::inst().UseGold(SkinPrice());
        tools.SaveTools(won);
        tools.SaveUseTools(won);
        // The finish window may be collecting this very skin. Its target is then drawn anew, after
        // SaveTools has recorded the purchase, and the progress starts again at 0.
        if (ReadStoredInt("RSkinWindow", kCollectSkinKey, {0, ToolsModel::kMaxSkinId, 0}) == won) {
            engine::Prefs::SetInt(kCollectSkinKey, tools.RandmoGetNoTool());
            engine::Prefs::SetInt(kCollectProgressKey, 0);
        }
    }

    if (locked == 1) {
        if (_frmTools && _frmTools->btnVideo) _frmTools->btnVideo->SetVisible(false);
        ShowUnlocked(won);
    } else {
        hasRanCount = 0;
        isUnlocking = true;
        aniTime = SkinDraw::startAniTime;
        DrawStep();
    }
    if (CharModel::inst().gold() < SkinPrice()) SetMode(MODE_VIDEO);
    GameAnalytics::inst().SendSkinGet();
}

void RSkinWindow::DrawStep() {
    randomIndex = highlights_[static_cast<std::size_t>(hasRanCount)];
    // lstUnlock must keep its order and size during the draw, or the drawn positions would point
    // to other skins; the won skin is taken out only at the end, in Select.
    const int id = lstUnlock[static_cast<std::size_t>(randomIndex)];
    highlighted_ = id;
    SetRow(id, HIGHLIGHT);
    // Scales the wait before each timer, so the first wait is already startAniTime times the
    // factor.
    aniTime *= SkinDraw::dijiancanshu;
    ++hasRanCount;
    if (hasRanCount < SkinDraw::aniNum) {
        TimeManager::Add(aniTime, Callback::Of(this, &RSkinWindow::DrawTick), false, this);
        return;
    }
    // The last highlight has no wait after it: aniNum highlights make aniNum - 1 timers, and the
    // won row is marked at once.
    isUnlocking = false;
    ShowUnlocked(id);
}

void RSkinWindow::DrawTick() {
    SetRow(highlighted_, LOCKED);
    DrawStep();
}

void RSkinWindow::ShowUnlocked(int id) {
    SetRow(id, OWNED);
    Select(id, false);  // stored with the purchase
}

// --- Coins for a video -------------------------------------------------------------------------

void RSkinWindow::WatchVideo() {
    if (ADTrader::inst().IsAvaiable(kVideoScene)) {
        std::weak_ptr<RSkinWindow*> self = self_;
        AdLabor::ShowVideoAd(kVideoScene, [self](bool rewarded) {
            if (auto alive = self.lock(); alive && *alive) {
                (*alive)->OnVideoResult(rewarded);
            } else if (rewarded) {
                // Earned after the window went: still paid.
                CoinAchieveWindow::Open(VideoCoins(), ObtainType::OT_FINISH_VIDEO);
            }
        });
        return;
    }
    Game::ShowConfirmWindow(GameText::COMMON_6());
    // Asks for a video now, so that a later tap may find one.
    ADTrader::inst().Load(kVideoScene);
}

void RSkinWindow::OnVideoResult(bool rewarded) {
    if (!rewarded) return;
    CoinAchieveWindow::Open(VideoCoins(), ObtainType::OT_FINISH_VIDEO);
    onCoinClose_ = Message::Subscribe(MsgType::GET_COIN_CLOSE, Listener::Of(this, &RSkinWindow::OnCoinClose));
}

void RSkinWindow::OnCoinClose(const Payload&) {
    onCoinClose_.Reset();
    // Switches towards buying only; a button hidden because every skin is owned stays as it is.
    if (buttonShown() && CharModel::inst().gold() >= SkinPrice()) SetMode(MODE_BUY);
}

// --- Closing -----------------------------------------------------------------------------------

void RSkinWindow::OnClickClose() {
    if (closing_) return;
    closing_ = true;
    // Reads the stored skin and not _useItem, which still names the old row while a draw runs.
    Message::Send(MsgType::VESKOR_TOOL_CHANGE, ToolsModel::inst().GetUseTools());
    Close();
}

}  // namespace game
