/*
 * Drives one voice of Audio::System() for a component and reads the component's settings from
 * JSON. Play sends the clip to the voice and sets started_, Stop clears it, and the calls that
 * change a running voice do nothing while it is false. Settings made before Play are kept in the
 * source and take effect when it sends them along.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {

// Counts up from 1, so each source gets a voice number of its own and the first is not 0.
VoiceId NextVoice() {
    static VoiceId next = 0;
    return ++next;
}

}  // namespace

AudioSource::AudioSource() : voice_(NextVoice()) {}

AudioSource::~AudioSource() {
    // A source that is not started ends without touching the audio system.
    if (started_) Audio::System().Stop(voice_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (started_) Audio::System().SetVolume(voice_, effectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    // Muting resends the volume and does not pause or stop the voice. mute_ has to be stored
    // before effectiveVolume() is called.
    if (started_) Audio::System().SetVolume(voice_, effectiveVolume());
}

void AudioSource::Play() {
    // Without a clip nothing is sent and started_ keeps its value.
    if (!clip_) return;
    Audio::System().Play(voice_, channel_, *clip_, loop_, effectiveVolume());
    started_ = true;
}

void AudioSource::Stop() {
    if (!started_) return;
    Audio::System().Stop(voice_);
    started_ = false;
}

void AudioSource::Pause() {
    // started_ stays true through a pause, which is what lets UnPause resume the voice and Stop
    // still end it.
    if (started_) Audio::System().Pause(voice_);
}

void AudioSource::UnPause() {
    if (started_) Audio::System().Resume(voice_);
}

// Addressed to the channel, not to voice_, so it leaves started_ alone, and later volume or mute
// changes here are not sent to it. The product is clamped: an effective volume of 0.5 with a scale
// of 3 plays at 1.
void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    const float v = std::clamp(effectiveVolume() * volumeScale, 0.0f, 1.0f);
    Audio::System().PlayOneShot(channel_, clip, v);
}

// started_ alone is not enough, because it is not cleared when a clip runs out by itself.
bool AudioSource::isPlaying() const { return started_ && Audio::System().IsPlaying(voice_); }

void AudioSource::OnEnable() {
    // OnDisable stops the voice, so enabling the source again starts the clip anew through Play.
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Each field gets a reader and a copier. A reader that fails returns false with the reason in
// problem and leaves the source as it was; the copiers go through the same setters as the readers.
void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Custom(
            "clip",
            [](AudioSource& s, const nlohmann::json& j, std::string& problem) {
                // Checked first because get<std::string>() throws on a value of another type.
                if (!j.is_string()) {
                    problem = "expects a resource path such as \"Sound/bg\", got " + field::Describe(j);
                    return false;
                }
                auto clip = Resources::Load<AudioClip>(j.get<std::string>());
                if (!clip) {
                    problem = "names no audio clip: \"" + j.get<std::string>() + "\"";
                    return false;
                }
                s.SetClip(std::move(clip));
                return true;
            },
            [](AudioSource& copy, const AudioSource& original) { copy.SetClip(original.clip()); })
        .Custom(
            "channel",
            [](AudioSource& s, const nlohmann::json& j, std::string& problem) {
                // Comparing with a literal is simply false for a number or null, so these reach
                // the error branch too.
                if (j == "music") {
                    s.SetChannel(AudioChannel::Music);
                } else if (j == "effects") {
                    s.SetChannel(AudioChannel::Effects);
                } else {
                    problem = "expects \"music\" or \"effects\", got " + field::Describe(j);
                    return false;
                }
                return true;
            },
            [](AudioSource& copy, const AudioSource& original) { copy.SetChannel(original.channel()); })
        .Custom(
            "loop",
            [](AudioSource& s, const nlohmann::json& j, std::string& problem) {
                bool v = false;
                if (!field::ReadValue(j, v, problem)) return false;
                s.SetLoop(v);
                return true;
            },
            [](AudioSource& copy, const AudioSource& original) { copy.SetLoop(original.loop()); })
        .Custom(
            "volume",
            [](AudioSource& s, const nlohmann::json& j, std::string& problem) {
                float v = 0.0f;
                if (!field::ReadValue(j, v, problem)) return false;
                // Tested here because SetVolume would clamp without a word: 1.5 is reported
                // instead of turning into 1.
                if (v < 0.0f || v > 1.0f) {
                    problem = "expects a number from 0 to 1, got " + field::Describe(j);
                    return false;
                }
                s.SetVolume(v);
                return true;
            },
            [](AudioSource& copy, const AudioSource& original) { copy.SetVolume(original.volume()); })
        .Custom(
            "mute",
            [](AudioSource& s, const nlohmann::json& j, std::string& problem) {
                bool v = false;
                if (!field::ReadValue(j, v, problem)) return false;
                s.SetMute(v);
                return true;
            },
            [](AudioSource& copy, const AudioSource& original) { copy.SetMute(original.mute()); })
        .Custom(
            "playOnAwake",
            [](AudioSource& s, const nlohmann::json& j, std::string& problem) {
                bool v = false;
                if (!field::ReadValue(j, v, problem)) return false;
                s.SetPlayOnAwake(v);
                return true;
            },
            [](AudioSource& copy, const AudioSource& original) { copy.SetPlayOnAwake(original.playOnAwake()); });
}

}  // namespace engine
