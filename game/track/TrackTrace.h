#pragma once
// The "track" trace entry: what a track element just did to a wheel (launched it, began or
// ended a glide, braked it in sand, shattered, was rebuilt). The headless element scripts
// and QA read these; nothing is built unless someone reads "track" entries.
#include <initializer_list>
#include <string_view>
#include <utility>

namespace game {

class WheelControl;

// Writes {"kind":"track","element":E,"event":V,"lane":L,"pos":[x,y,z],"vel":[x,y,z], extra...}
// with the wheel's body position and velocity at this moment (lane -1 and no pos/vel when
// `wheel` is null). `extra` adds numeric fields, e.g. {{"drag", 1.5}}.
void TrackTrace(std::string_view element, std::string_view event, const WheelControl* wheel,
                std::initializer_list<std::pair<std::string_view, double>> extra = {});

}  // namespace game
