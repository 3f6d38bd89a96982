#pragma once
// Player settings kept by the framework: the vibration switch (on by default).
#include <memory>
#include <string_view>

#include "game/framework/ModelBase.h"

namespace game {

enum class SettingEvent {
    VIBRATION_OPEN_STATE_CHANGE,  // no payload
};

class SettingModel : public ModelBase {
    class CreateKey {
        friend class SettingModel;
        explicit CreateKey() = default;
    };

public:
    static constexpr std::string_view kVibrationKey = "VibrationOpen";

    static SettingModel& inst();
    explicit SettingModel(CreateKey);

    // On unless the stored integer is something other than 1.
    bool VibrationOpen() const { return vibrationOpen_; }
    // Stores 1 or 0 and sends VIBRATION_OPEN_STATE_CHANGE (on every write: the settings
    // window only writes when the player flips the switch).
    void SetVibrationOpen(bool open);

private:
    friend void ResetFrameworkForTests();
    static std::unique_ptr<SettingModel>& Slot();

    bool vibrationOpen_ = true;
};

}  // namespace game
