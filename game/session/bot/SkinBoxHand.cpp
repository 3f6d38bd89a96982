/*
 * Each frame picks at most one button to tap for the chest window or, when that is absent, the
 * skin window. Both share nextTap_, which moves on only after a tap landed, so a button not found
 * is tried again next frame. The result tells the caller whether a window holds the screen, not
 * whether a tap was made.
 */
#include "game/session/bot/SkinBoxHand.h"

#include <string>
#include <vector>

#include "game/framework/WindowManager.h"
#include "game/rewards/BoxsRwdWindow.h"
#include "game/rewards/ChestPrizes.h"
#include "game/rewards/ToolsModel.h"
#include "game/session/UiTarget.h"

namespace bot {
namespace {

using game::BoxsRwdWindow;

// The paths of what the bots touch, made once: a bot looks every frame.
const std::vector<std::string> kNoThanks{"BoxsRwdFrame", "frmAd", "btnNoThanks"};
const std::vector<std::string> kKeyVideo{"BoxsRwdFrame", "frmAd", "btnAd2Keys"};
const std::vector<std::string> kNext{"BoxsRwdFrame", "btnNext"};
const std::vector<std::string> kConfirm{"ConfirmWindow", "btnConfirm"};
const std::vector<std::string> kSkinClose{"SkinPage", "btnClose"};
const std::vector<std::vector<std::string>> kChests = [] {
    std::vector<std::vector<std::string>> paths;
    for (int i = 0; i < game::ChestPrizes::kChests; ++i)
        paths.push_back({"BoxsRwdFrame", "comBoxs", "slot" + std::to_string(i)});
    return paths;
}();

bool Tap(const std::vector<std::string>& path, engine::ScriptedInput& input) {
    const session::UiTargetLookup found = session::FindUiTarget(path);
    if (!found.object) return false;
    session::TapUiObject(*found.object, input);
    return true;
}

}  // namespace

bool SkinBoxHand::BeforeFrame(double now, engine::ScriptedInput& input) {
    if (BoxsRwdWindow::inst) return Chests(now, input);
    if (game::WindowManager::GetWindow(game::WindowId::RACING_WHEEL_SKIN)) {
        // The 1e-9 absorbs rounding in summed frame times: with nextTap_ at 0.4, a now of
        // 0.3999999999 still taps instead of losing a frame.
        if (now + 1e-9 >= nextTap_ && Tap(kSkinClose, input)) nextTap_ = now + kTapGap;
        return true;
    }
    return false;
}

bool SkinBoxHand::Chests(double now, engine::ScriptedInput& input) {
    BoxsRwdWindow& window = *BoxsRwdWindow::inst;
    if (now + 1e-9 < nextTap_) return true;
    bool tapped = false;
    // Comes before the frame states because the confirm box can lie over the chests in any of
    // them.
    if (game::WindowManager::GetWindow(game::WindowId::CONFIRM)) {
        tapped = Tap(kConfirm, input);
    } else if (window.frameState() == BoxsRwdWindow::OPENING) {
        if (game::ToolsModel::inst().cntKeys() > 0) {
            // A closed chest whose slot is not found is passed over for the next one.
            for (int i = 0; i < game::ChestPrizes::kChests && !tapped; ++i)
                if (window.chestState(i) == BoxsRwdWindow::CLOSED) tapped = Tap(kChests[static_cast<std::size_t>(i)], input);
        }
    } else if (window.frameState() == BoxsRwdWindow::OUT_OF_KEYS) {
        // The uuid is stored before the tap, so the next turn in this same window goes to
        // kNoThanks.
        if (settings_.watchVideos && videoAskedIn_ != window.uuid) {
            videoAskedIn_ = window.uuid;
            tapped = Tap(kKeyVideo, input);
        } else {
            tapped = Tap(kNoThanks, input);
        }
    } else if (window.frameState() == BoxsRwdWindow::ALL_OPEN) {
        tapped = Tap(kNext, input);
    }
    if (tapped) nextTap_ = now + kTapGap;
    return true;
}

}  // namespace bot
