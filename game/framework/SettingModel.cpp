#include "game/framework/SettingModel.h"

#include "engine/storage/Prefs.h"

namespace game {

std::unique_ptr<SettingModel>& SettingModel::Slot() {
    static std::unique_ptr<SettingModel> slot;
    return slot;
}

SettingModel& SettingModel::inst() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<SettingModel>(CreateKey{});
    return *slot;
}

SettingModel::SettingModel(CreateKey) : vibrationOpen_(engine::Prefs::GetInt(kVibrationKey, 1) == 1) {}

void SettingModel::SetVibrationOpen(bool open) {
    vibrationOpen_ = open;
    engine::Prefs::SetInt(kVibrationKey, open ? 1 : 0);
    SendEvent(SettingEvent::VIBRATION_OPEN_STATE_CHANGE);
}

}  // namespace game
