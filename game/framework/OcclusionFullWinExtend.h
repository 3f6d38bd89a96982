#pragma once
// OcclusionFullWinExtend: the base of full-screen windows. UIStacker tells each such
// window whether it is the topmost one (shown) or covered by another (hidden), so a
// window can stop drawing or updating what nobody sees; OnUpdateOcclus is where a
// window does that (the base does nothing).
#include "game/framework/WindowExtend.h"

namespace game {

class OcclusionFullWinExtend : public WindowExtend {
public:
    OcclusionFullWinExtend();

    // Marks the window closing, lets the next full-screen window below become the shown
    // one, then closes as any window. Every way of closing (close button, back key,
    // modal layer, Close()) comes through Close(bool).
    void Close() override { Close(false); }
    void Close(bool hideOnly) override;
    bool IsOnClosing() const { return _isClosing; }
    // Shown again after being kept hidden: no longer closing, and the top page again.
    void ReShow(const std::vector<Payload>& values) override;

    // UIStacker's verdict: `show` true when this is the topmost full-screen window.
    virtual void OnOcclusUpdate(bool show) { OnUpdateOcclus(show); }

protected:
    // Builds as any window, then restacks: this window is now the topmost one.
    void OnInit() override;
    virtual void OnUpdateOcclus(bool show) { (void)show; }

private:
    bool _isClosing = false;
};

}  // namespace game
