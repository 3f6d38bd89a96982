#pragma once
// DeviceBackend: what the Device facade asks of the phone or desktop it runs on. SdlDevice
// talks to SDL (haptics, URL opener, preferred locales, window size); HeadlessDevice
// answers with fixed values and does nothing.
#include <string>
#include <utility>

#include <glm/vec2.hpp>

namespace engine {

// A preferred locale: language code ("en", "zh-Hant") and country code ("US"; may be empty).
struct DeviceLocale {
    std::string language;
    std::string country;
};

// What the device says about itself (the support mail quotes it): its model ("Pixel 7"),
// its kind ("Handheld", "Desktop") and its operating system ("Android 14", "Linux").
struct DeviceDescription {
    std::string model;
    std::string type;
    std::string operatingSystem;
};

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    virtual void Vibrate(int milliseconds) = 0;
    // False when no application took the URL.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual DeviceLocale PreferredLocale() const = 0;
    // Screen (window) size in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    virtual void SetKeepScreenOn(bool on) = 0;
    virtual DeviceDescription Describe() const { return {"Unknown", "Desktop", "Unknown"}; }
};

// Headless runs and tests: locale en/US, a 720x1280 portrait screen and a "Headless" desktop
// on Linux unless told otherwise.
class HeadlessDevice final : public DeviceBackend {
public:
    void Vibrate(int) override {}
    bool OpenURL(const std::string&) override { return true; }
    DeviceLocale PreferredLocale() const override { return {"en", "US"}; }
    glm::ivec2 ScreenSize() const override { return size_; }
    void SetKeepScreenOn(bool) override {}
    void SetScreenSize(glm::ivec2 size) { size_ = size; }
    DeviceDescription Describe() const override { return description_; }
    void SetDescription(DeviceDescription description) { description_ = std::move(description); }

private:
    glm::ivec2 size_{720, 1280};
    DeviceDescription description_{"Headless", "Desktop", "Linux"};
};

}  // namespace engine
