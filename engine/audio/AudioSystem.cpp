/*
 * Holds the one audio backend in a function-local static, filling an empty slot with a silent one
 * on first use.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/HeadlessAudio.h"

namespace engine {

std::string_view AudioChannelName(AudioChannel channel) {
    return channel == AudioChannel::Music ? "music" : "effects";
}

namespace Audio {
namespace {
std::unique_ptr<AudioSystem>& Slot() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}
}  // namespace

AudioSystem& System() {
    auto& s = Slot();
    if (!s) s = std::make_unique<HeadlessAudio>();
    return *s;
}

// Destroys the previous backend, so references from earlier System() calls end here.
void SetSystem(std::unique_ptr<AudioSystem> system) { Slot() = std::move(system); }

}  // namespace Audio
}  // namespace engine
