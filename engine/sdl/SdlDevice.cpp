/*
 * Connects the engine's device calls to SDL. Construction starts SDL's haptic part and keeps at
 * most one open rumble device, which Vibrate plays and destruction releases. The locale is worked
 * out on the first request and kept in mutable fields, so later const calls answer without asking
 * SDL again.
 */
#include "engine/sdl/SdlDevice.h"

#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/device/PreferredLocale.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {
namespace {

// Rumble strength of a vibration, 0..1: phones have one strength, so a firm middle one.
constexpr float kRumbleStrength = 0.75f;

}  // namespace

SdlDevice::SdlDevice(const SdlWindow& window) : window_(window) {
    // A desktop without a rumble device is the usual case: no haptics, no warning.
    hapticReady_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (hapticReady_) {
        // The scan stops at the first device that opens and accepts rumble. Rejected ones are
        // closed at once, so haptic_ is the only handle left for the destructor.
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            SDL_Haptic* haptic = SDL_HapticOpen(i);
            if (!haptic) continue;
            if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
                haptic_ = haptic;
                Log::Infof("vibration through {}", SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device");
            } else {
                SDL_HapticClose(haptic);
            }
        }
    }
    // The screen may sleep until the game asks to keep it on (SDL keeps it on by default).
    SDL_EnableScreenSaver();
}

SdlDevice::~SdlDevice() {
    // The device must close before the haptic part that owns it shuts down.
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticReady_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlDevice::Vibrate(int milliseconds) {
    // Zero and negative lengths stop here because the cast below is unsigned: -1 would become
    // 4294967295, which SDL takes as endless rumble.
    if (!haptic_ || milliseconds <= 0) return;
    if (SDL_HapticRumblePlay(haptic_, kRumbleStrength, static_cast<Uint32>(milliseconds)) != 0) {
        Log::Warnf("vibration failed: {}", SDL_GetError());
    }
}

bool SdlDevice::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warnf("cannot open '{}': {}", url, SDL_GetError());
    return false;
}

DeviceLocale SdlDevice::PreferredLocale() const {
    if (localeRead_) return locale_;
    std::vector<DeviceLocale> preferred;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // The list ends at an entry whose language is null. A null country is legal and becomes
        // "".
        for (const SDL_Locale* l = list; l->language; ++l) {
            preferred.push_back({l->language, l->country ? l->country : ""});
        }
        SDL_free(list);
    }
    // An empty list is passed on too, and its answer is cached like any other.
    locale_ = ChoosePreferredLocale(preferred);
    localeRead_ = true;
    return locale_;
}

glm::ivec2 SdlDevice::ScreenSize() const {
    glm::ivec2 size{0, 0};
    window_.DrawableSize(size.x, size.y);
    return size;
}

void SdlDevice::SetKeepScreenOn(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

DeviceDescription SdlDevice::Describe() const {
    const char* platform = SDL_GetPlatform();
    const bool handheld = platform && (std::string_view(platform) == "Android" || std::string_view(platform) == "iOS");
    return {"Unknown", handheld ? "Handheld" : "Desktop", platform ? platform : "Unknown"};
}

}  // namespace engine
