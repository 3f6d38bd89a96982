#pragma once
// OffLineWindow: the coins earned while away (OFF_LINE_COIN, full screen, opened with the
// amount). The player collects the amount, or twice it after a rewarded video. The offer is
// stored when the window opens, together with a new quit time, and removed together with
// the payment, so a game killed while the window shows offers the same coins again.
#include <memory>
#include <string_view>
#include <vector>

#include "game/framework/OcclusionFullWinExtend.h"
#include "game/framework/Payload.h"

namespace game {

class UIOffLineFrame;

class OffLineWindow : public OcclusionFullWinExtend {
public:
    static constexpr std::string_view kVideoScene = "scn_video_coinstage";

    explicit OffLineWindow(const std::vector<Payload>& values);
    ~OffLineWindow() override;

    // The offline-coin check's way in: `coins` newly earned. Adds them to the offer of an
    // open window; otherwise opens the window with them plus any offer left uncollected.
    static void Offer(int coins);
    // An offline window is open and has not paid yet.
    static bool IsShowingOffer();

    int coin() const { return coin_; }
    bool paid() const { return paid_; }
    UIOffLineFrame* view() const { return view_; }

    // More coins for the open offer (the player was away again while it showed).
    void AddCoin(int coins);
    // A rewarded video asked for by this window is playing / was asked for.
    bool videoShowing() const { return videoShowing_; }
    bool videoTried() const { return videoTried_; }
    // The buttons' actions: the amount, or the video for twice the amount.
    void CollectCoin();
    void WatchVideo();

    void Dispose() override;

protected:
    void OnInit() override;

private:
    void ShowAmount();
    void Unbind();
    // Pays `amount` and removes the offer in one transaction, then closes.
    void Pay(int amount, bool afterVideo);

    int coin_ = 0;
    bool paid_ = false;
    bool videoShowing_ = false;
    bool videoTried_ = false;
    UIOffLineFrame* view_ = nullptr;
    int videoClick_ = 0, noAdClick_ = 0, getCoinClick_ = 0;
    // Held by the video's callback: a reward after the window is gone is dropped.
    std::shared_ptr<OffLineWindow*> self_;
};

}  // namespace game
