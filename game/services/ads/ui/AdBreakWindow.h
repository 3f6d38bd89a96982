#pragma once
// AdBreakWindow: the short "an ad is coming up" screen in front of an interstitial (AD_BREAK,
// modal, full screen, opened with the ad's scene name). A second after it opens it shows the
// interstitial (AdLabor::ShowInterAd without the screen), and two seconds after that it
// closes itself; closed or disposed earlier, neither happens.
#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowExtend.h"

namespace game {

class AdBreakWindow : public WindowExtend {
public:
    static constexpr float kShowDelay = 1.0f;   // seconds from opening to the ad's show
    static constexpr float kCloseDelay = 2.0f;  // seconds from the show to closing

    explicit AdBreakWindow(const std::vector<Payload>& values);
    ~AdBreakWindow() override;

    const std::string& scene() const { return scene_; }

    void Dispose() override;

protected:
    void DoShowAnimation() override;

private:
    void OnShowAd();
    void OnCloseSelf();
    void CancelTimers();

    std::string scene_;
    bool started_ = false;
    std::uint32_t showTimer_ = 0, closeTimer_ = 0;  // TimeManager ids, 0 when none
};

}  // namespace game
