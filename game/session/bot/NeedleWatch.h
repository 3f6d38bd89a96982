#pragma once
// NeedleWatch: how a bot times its tap on the race window's swinging start gauge. It sees
// the needle's rotation once a frame, before the frame, and says when a tap given now
// lands in the perfect zone: the window reads the needle in the frame the touch begins, so
// the rotation now and the one the next frame shows (the needle keeping its pace) must both
// be inside the zone, with a few degrees to spare. No allocation.

namespace bot {

class NeedleWatch {
public:
    static constexpr float kSpare = 5.0f;  // degrees inside the zone a tap aims for

    // A new swing: nothing seen yet.
    void Reset() { seen_ = false; }
    // The needle at `rotation` now; true when a tap now lands in the perfect zone.
    bool See(float rotation);

private:
    bool seen_ = false;
    float last_ = 0.0f;
};

}  // namespace bot
