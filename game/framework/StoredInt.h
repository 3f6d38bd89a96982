#pragma once
// Reads an integer stored setting with its kind and range checked: the profile and the
// other models read every stored number through it, so that a damaged, hand-edited or
// out-of-range value never reaches the game as it is.
#include <string_view>

namespace game {

struct StoredIntRange {
    int min;
    int max;
    int fallback;  // when the key is absent, or what it holds is no number at all
};

// The value stored under `key`, within `range`. A value of another kind (text, real, blob,
// null) or outside the range is replaced by the nearest sound value (the clamped number;
// the fallback when there is no number in it), logged as "@<owner> stored <key> ..." and
// stored back, so that the file is sound again. An absent key gives the fallback silently.
int ReadStoredInt(std::string_view owner, std::string_view key, StoredIntRange range);

}  // namespace game
