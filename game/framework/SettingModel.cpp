/*
 * Reads the vibration switch from the preferences at construction, then keeps field and stored
 * value in step, updating both before listeners hear of a change.
 */
#include "game/framework/SettingModel.h"

#include <limits>

#include "engine/storage/Prefs.h"
#include "game/framework/StoredInt.h"

namespace game {

// The full int range leaves a stored 7 unrepaired; it simply reads as off.
SettingModel::SettingModel(CreateKey)
    : vibrationOpen_(ReadStoredInt("SettingModel", kVibrationKey,
                                   {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1}) == 1) {}

void SettingModel::SetVibrationOpen(bool open) {
    vibrationOpen_ = open;
    engine::Prefs::SetInt(kVibrationKey, open ? 1 : 0);
    SendEvent(SettingEvent::VIBRATION_OPEN_STATE_CHANGE);
}

}  // namespace game
