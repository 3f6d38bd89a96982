#pragma once
// Player settings kept by the framework: the vibration switch (on by default).
#include <memory>
#include <string_view>

#include "game/framework/ModelBase.h"
#include "game/framework/Singleton.h"

namespace game {

enum class SettingEvent {
    VIBRATION_OPEN_STATE_CHANGE,  // no payload
};

class SettingModel : public ModelBase, public Singleton<SettingModel> {
public:
    static constexpr std::string_view kVibrationKey = "VibrationOpen";

    explicit SettingModel(CreateKey);

    // On unless the stored integer is something other than 1.
    bool VibrationOpen() const { return vibrationOpen_; }
    // Stores 1 or 0 and sends VIBRATION_OPEN_STATE_CHANGE (on every write: the settings
    // window only writes when the player flips the switch).
    void SetVibrationOpen(bool open);

private:
    bool vibrationOpen_ = true;
};

}  // namespace game
