#pragma once
// AudioSystem: the audio backend behind AudioSource. Two channels, music and effects; each
// AudioSource plays on one of them through a voice the backend keeps for it. The SDL2_mixer
// backend plays sound; HeadlessAudio plays nothing and writes each call to the trace.
// Volumes are 0..1 and already include the source's mute (a muted source plays at 0).
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

struct AudioClip;

enum class AudioChannel { Music = 0, Effects = 1 };

// "music" or "effects", as written in the trace.
std::string_view AudioChannelName(AudioChannel channel);

// Identifies one AudioSource to the backend.
using VoiceId = std::uint32_t;

class AudioSystem {
public:
    virtual ~AudioSystem() = default;

    // Starts `clip` on the voice from the beginning, replacing what it played.
    virtual void Play(VoiceId voice, AudioChannel channel, const AudioClip& clip, bool loop, float volume) = 0;
    // Plays `clip` once over whatever the channel plays; it cannot be stopped alone.
    virtual void PlayOneShot(AudioChannel channel, const AudioClip& clip, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Whether the voice is sounding (a paused or finished voice is not).
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

// The process's audio backend, used by every AudioSource. HeadlessAudio until the app
// installs another (window builds: SdlAudio).
namespace Audio {
AudioSystem& System();
void SetSystem(std::unique_ptr<AudioSystem> system);
}  // namespace Audio

}  // namespace engine
