#pragma once
// PreferredLocale: picks the locale the game runs in from the system's list of preferred
// locales (SDL_GetPreferredLocales order, each split into language and country), so the
// SDL device backend stays a thin call and the choice is tested without SDL.
#include <span>

#include "engine/device/DeviceBackend.h"

namespace engine {

// The first usable entry: language lower case, country upper case. "C" and "POSIX" (no
// locale set) and empty languages are skipped; with none left it is en/US. Chinese keeps
// its country on the language ("zh-TW"), which is what tells Traditional from Simplified.
DeviceLocale ChoosePreferredLocale(std::span<const DeviceLocale> preferred);

}  // namespace engine
