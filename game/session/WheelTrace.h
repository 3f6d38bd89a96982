#pragma once
// WheelTrace: the "wheel" trace entry, one per physics step of the race's player wheel
// (position, velocity, drag, constraints, small or big, collider radius), for the element
// scripts that check what a track piece did to the wheel between two track events.
#include "engine/core/Behaviour.h"

namespace session {

// Lives on a start-up object that survives scene loads. Each physics step, before the
// wheels' own step, it writes the state the last physics step left the player's wheel in:
// {"kind":"wheel","step":N,"pos":[x,y,z],"vel":[x,y,z],"drag":D,"constraints":C,
//  "state":"MIN"|"MAX","radius":R,"others_z":[z, ...]} (others_z: the opponents' positions
// along the track, in the race's wheel order). Nothing is built unless someone reads "wheel" entries,
// and nothing while no race has a player's wheel.
class WheelTrace : public engine::Behaviour {
public:
    void FixedUpdate() override;

private:
    long long steps_ = 0;  // physics steps since the run started
};

}  // namespace session
