#pragma once
// SdlDevice: the device backend of window runs. Vibration through SDL haptics when a rumble
// device exists (nothing otherwise; the Device facade traces it either way), URLs through
// the system's opener, the first preferred system locale, the window's drawable size as
// the screen, and keep-screen-on as SDL's screen-saver switch.
//   Device::SetBackend(std::make_unique<SdlDevice>(window));
#include <string>

#include "engine/device/DeviceBackend.h"

struct _SDL_Haptic;

namespace engine {

class SdlWindow;

class SdlDevice final : public DeviceBackend {
public:
    // The window must outlive this backend.
    explicit SdlDevice(const SdlWindow& window);
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    void Vibrate(int milliseconds) override;
    bool OpenURL(const std::string& url) override;
    DeviceLocale PreferredLocale() const override;
    glm::ivec2 ScreenSize() const override;
    void SetKeepScreenOn(bool on) override;
    // SDL names the platform; the model of a desktop is not known.
    DeviceDescription Describe() const override;

private:
    const SdlWindow& window_;
    bool hapticReady_ = false;       // the haptic part of SDL started
    _SDL_Haptic* haptic_ = nullptr;  // the first rumble device, or none
    mutable bool localeRead_ = false;
    mutable DeviceLocale locale_;    // read once: the system's list does not change mid-run
};

}  // namespace engine
