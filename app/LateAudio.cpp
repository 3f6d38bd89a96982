/*
 * Passes sound calls on to a backend built on demand: all of them except IsPlaying go through
 * Backend(), which creates it on first use and keeps it from then on.
 */
#include "app/LateAudio.h"

#include <utility>

#include "engine/audio/HeadlessAudio.h"

namespace app {

LateAudio::LateAudio(std::function<std::unique_ptr<engine::AudioSystem>()> open) : open_(std::move(open)) {}

LateAudio::~LateAudio() = default;

void LateAudio::Open() { Backend(); }

engine::AudioSystem& LateAudio::Backend() {
    if (!backend_) {
        if (open_) backend_ = open_();
        // Covers both an empty open_ and one that returned null, so the dereference below always
        // has an object.
        if (!backend_) backend_ = std::make_unique<engine::HeadlessAudio>();
        // backend_ is set for good by now, so the factory and whatever it captured can be
        // released.
        open_ = nullptr;
    }
    return *backend_;
}

void LateAudio::Play(engine::VoiceId voice, engine::AudioChannel channel, const engine::AudioClip& clip, bool loop,
                     float volume) {
    Backend().Play(voice, channel, clip, loop, volume);
}

void LateAudio::PlayOneShot(engine::AudioChannel channel, const engine::AudioClip& clip, float volume) {
    Backend().PlayOneShot(channel, clip, volume);
}

void LateAudio::Stop(engine::VoiceId voice) { Backend().Stop(voice); }

void LateAudio::Pause(engine::VoiceId voice) { Backend().Pause(voice); }

void LateAudio::Resume(engine::VoiceId voice) { Backend().Resume(voice); }

void LateAudio::SetVolume(engine::VoiceId voice, float volume) { Backend().SetVolume(voice, volume); }

// Asking must not open a device, so this bypasses Backend().
bool LateAudio::IsPlaying(engine::VoiceId voice) const { return backend_ && backend_->IsPlaying(voice); }

}  // namespace app
