/*
 * Forwards device requests to one process-wide state holding the installed backend, the two locale
 * overrides and the keep-screen-on flag. The three traced commands write their entry before
 * calling the backend, so the trace shows the request whatever the backend then does. Locale
 * queries prefer an override and otherwise ask the backend again at each call.
 */
#include "engine/device/Device.h"

#include "engine/core/Trace.h"

namespace engine {
namespace {

struct DeviceState {
    std::unique_ptr<DeviceBackend> backend = std::make_unique<HeadlessDevice>();
    std::string languageOverride;
    std::string countryOverride;
    bool keepScreenOn = false;
};

// Built on first use, so a call made during static initialisation already finds a headless
// backend.
DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

// Null puts a headless backend back, which lets backend() dereference without a check. The
// previous backend is destroyed here, so references obtained from backend() end with it.
void Device::SetBackend(std::unique_ptr<DeviceBackend> backend) {
    State().backend = backend ? std::move(backend) : std::make_unique<HeadlessDevice>();
}

DeviceBackend& Device::backend() { return *State().backend; }

void Device::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    if (Trace::Wants("device")) {
        TraceFields f;
        f["op"] = "vibrate";
        f["ms"] = milliseconds;
        Trace::Emit("device", f);
    }
    backend().Vibrate(milliseconds);
}

void Device::OpenURL(const std::string& url) {
    if (Trace::Wants("device")) {
        TraceFields f;
        f["op"] = "open_url";
        f["url"] = url;
        Trace::Emit("device", f);
    }
    backend().OpenURL(url);
}

std::string Device::languageCode() {
    const DeviceState& s = State();
    return s.languageOverride.empty() ? s.backend->PreferredLocale().language : s.languageOverride;
}

SystemLanguage Device::systemLanguage() { return LanguageFromLocale(languageCode()); }

std::string Device::country() {
    const DeviceState& s = State();
    return s.countryOverride.empty() ? s.backend->PreferredLocale().country : s.countryOverride;
}

void Device::SetLanguageOverride(std::string_view code) { State().languageOverride = code; }
void Device::SetCountryOverride(std::string_view code) { State().countryOverride = code; }

DeviceDescription Device::description() { return backend().Describe(); }

int Device::screenWidth() { return backend().ScreenSize().x; }
int Device::screenHeight() { return backend().ScreenSize().y; }

bool Device::keepScreenOn() { return State().keepScreenOn; }

void Device::SetKeepScreenOn(bool on) {
    // Remembered here because the backend interface offers no way to read the setting back.
    State().keepScreenOn = on;
    if (Trace::Wants("device")) {
        TraceFields f;
        f["op"] = "keep_screen_on";
        f["on"] = on;
        Trace::Emit("device", f);
    }
    backend().SetKeepScreenOn(on);
}

}  // namespace engine
