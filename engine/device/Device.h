#pragma once
// Device: the phone's services as game code sees them: vibration, opening a URL (mail,
// store page), the system language and country, the screen size and the keep-screen-on
// switch. Vibrate, OpenURL and SetKeepScreenOn always write a trace entry of kind "device":
//   {"kind":"device","op":"vibrate","ms":10}
//   {"kind":"device","op":"open_url","url":"mailto:..."}
//   {"kind":"device","op":"keep_screen_on","on":true}
// and then reach the backend (HeadlessDevice until the app installs SdlDevice). The
// language and country can be fixed from the command line (--lang, --country).
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/device/DeviceBackend.h"
#include "engine/device/SystemLanguage.h"

namespace engine {

class Device {
public:
    static void SetBackend(std::unique_ptr<DeviceBackend> backend);
    static DeviceBackend& backend();

    // Vibrates for `milliseconds` (nothing on a device without a rumble motor). Traced
    // whatever the device; a duration of 0 or less is ignored.
    static void Vibrate(int milliseconds);
    static void OpenURL(const std::string& url);

    // The language code in use: the override if set, else the backend's first preferred locale.
    static std::string languageCode();
    static SystemLanguage systemLanguage();
    // Country code ("US"): the override if set, else the backend's.
    static std::string country();
    // Overrides (empty clears it). A language override may carry a region ("pt-BR", "zh_TW").
    static void SetLanguageOverride(std::string_view code);
    static void SetCountryOverride(std::string_view code);

    // The backend's model, kind and operating system.
    static DeviceDescription description();

    static int screenWidth();
    static int screenHeight();

    // Whether the screen stays lit while the game runs.
    static bool keepScreenOn();
    static void SetKeepScreenOn(bool on);
};

}  // namespace engine
