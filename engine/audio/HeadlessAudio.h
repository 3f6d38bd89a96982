#pragma once
// HeadlessAudio: the audio backend of headless runs and tests. It accepts every call,
// plays nothing and writes a trace entry of kind "audio" for each:
//   {"kind":"audio","op":"play","channel":"effects","clip":"Sound/coin","loop":false,"volume":1}
// ops: play, play_one_shot, stop, pause, resume, volume. A voice counts as playing until
// it is stopped or paused, or, when not looping, until its clip's length of simulated
// unscaled time has passed (clips of unknown length play until stopped).
#include <string>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"

namespace engine {

class HeadlessAudio final : public AudioSystem {
public:
    void Play(VoiceId voice, AudioChannel channel, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(AudioChannel channel, const AudioClip& clip, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    struct Voice {
        AudioChannel channel = AudioChannel::Effects;
        std::string clip;                // resource path
        float length = 0.0f;             // seconds, 0 = unknown
        bool loop = false;
        bool paused = false;
        double startedAt = 0.0;          // unscaled seconds, shifted by pauses
        double pausedAt = 0.0;
    };
    static double Now();
    bool Finished(const Voice& v) const;
    void Emit(std::string_view op, const Voice* v, VoiceId id) const;

    std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace engine
