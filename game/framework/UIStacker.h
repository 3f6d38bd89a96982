#pragma once
// UIStacker: tells the full-screen windows on the UI root which one is on top. Only the
// topmost full-screen window that is not closing is shown; the ones under it are told to
// hide what they draw.
namespace game {

class UIStacker {
public:
    UIStacker() = delete;

    // Walks the root's children from the top down. With `hiddenAll`, every full-screen
    // window hears OnOcclusUpdate(false); otherwise the first one not closing hears true
    // and every later one false.
    static void OcclusionFullWinUpdate(bool hiddenAll);
};

}  // namespace game
