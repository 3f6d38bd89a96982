/*
 * The touch cap comes after folding, which rewrites the count every sample.
 */
#include "engine/input/PointerInput.h"

#include <algorithm>

namespace engine {

void PointerInput::Sample() {
    Gather();
    events_.Sample(frame_);
    if (!multiTouch_) frame_.touchCount = std::min(frame_.touchCount, 1);
}

}  // namespace engine
