/*
 * Reads the vibration switch at creation, then keeps memory and the stored integer in step.
 */
#include "game/framework/SettingModel.h"

#include "engine/storage/Prefs.h"

namespace game {

SettingModel::SettingModel(CreateKey) : vibrationOpen_(engine::Prefs::GetInt(kVibrationKey, 1) == 1) {}

void SettingModel::SetVibrationOpen(bool open) {
    vibrationOpen_ = open;
    engine::Prefs::SetInt(kVibrationKey, open ? 1 : 0);
    // Sent last, so listeners read the new value.
    SendEvent(SettingEvent::VIBRATION_OPEN_STATE_CHANGE);
}

}  // namespace game
