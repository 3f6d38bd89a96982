#pragma once
// AudioSource: plays clips on one audio channel (music or effects) from a game object.
// Volume is 0..1; a muted source keeps playing silently (its volume goes to 0 and comes
// back when unmuted). Disabling or destroying the source stops it. Template fields:
//   {"type": "AudioSource", "clip": "Sound/bg", "channel": "music", "loop": true,
//    "volume": 0.8, "mute": false, "playOnAwake": true}
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"

namespace engine {

class ComponentRegistry;

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Takes effect at the next Play; the clip playing now goes on.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    AudioChannel channel() const { return channel_; }
    void SetChannel(AudioChannel channel) { channel_ = channel; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from the beginning (nothing without a clip).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on the channel at volume x volumeScale, over the current clip.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    bool isPlaying() const;

    // The volume the backend is given: 0 when muted.
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceId voice_;
    bool started_ = false;  // the backend has a voice for this source
    std::shared_ptr<const AudioClip> clip_;
    AudioChannel channel_ = AudioChannel::Effects;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = false;
};

// Registers AudioSource for templates and scenes.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
