#pragma once
// SdlAudio: the audio backend of window runs, on SDL2_mixer (44.1 kHz stereo). A voice on
// the music channel streams its clip through the mixer's one music stream (the latest to
// start takes it over): the compressed file is read once and kept, and decoded only as it
// plays. Effects are a group of mixer channels; each effects voice holds one while it
// plays, one-shots (on either channel) take a free one of their group (or the oldest), and
// their clips are decoded from their file (WAV, OGG, MP3) on first play and kept. Every
// call also goes through a HeadlessAudio, so a window run writes the same "audio" trace
// entries as a headless one.
//   Audio::SetSystem(OpenSdlAudio());
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudio final : public AudioSystem {
public:
    // Use OpenSdlAudio: it falls back to a silent system when there is no device.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio device and the mixer; false with the reason in `problem`.
    bool Open(std::string& problem);

    void Play(VoiceId voice, AudioChannel channel, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(AudioChannel channel, const AudioClip& clip, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    static constexpr int kMusicChannels = 4;     // mixer channels 0..3
    static constexpr int kEffectChannels = 28;   // the rest
    static constexpr int kChannels = kMusicChannels + kEffectChannels;

    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;
    struct MusicFree {
        void operator()(_Mix_Music* music) const;
    };
    using Music = std::unique_ptr<_Mix_Music, MusicFree>;

    struct Voice {
        int channel = -1;  // the mixer channel it holds, -1 none
    };
    struct Owner {
        bool voice = false;  // held by a voice (not a one-shot or free)
        VoiceId id = 0;
    };

    Mix_Chunk* Load(const AudioClip& clip);
    // The compressed bytes of a music clip's file, read on its first play; empty when the
    // file cannot be read.
    const std::vector<unsigned char>& MusicBytes(const AudioClip& clip);
    // Starts `clip` streaming for the voice, in place of the stream playing now.
    void PlayMusic(VoiceId voice, const AudioClip& clip, bool loop, float volume);
    void StopMusic();
    bool HoldsMusic(VoiceId voice) const { return music_ && musicVoice_ == voice; }
    // A channel of `group` for a new sound: a free one, else the oldest playing.
    int TakeChannel(AudioChannel group);
    // The channel the voice holds, or -1 when it has none (any more).
    int ChannelOf(VoiceId voice) const;
    void Release(VoiceId voice);

    HeadlessAudio trace_;  // the same trace entries and call rules as a headless run
    bool open_ = false;
    bool sdlAudio_ = false;  // SDL's audio part started by this object
    std::unordered_map<std::string, Chunk> chunks_;  // by resource path; null: cannot be decoded
    std::unordered_map<std::string, std::vector<unsigned char>> musicFiles_;  // by resource path
    Music music_;             // the stream of the music voice, over its bytes in musicFiles_
    VoiceId musicVoice_ = 0;  // the voice that holds it
    std::unordered_map<VoiceId, Voice> voices_;
    std::array<Owner, kChannels> owners_{};
};

// The window run's audio: SdlAudio on the default device, or, when there is no usable
// device (no sound server, SDL_AUDIODRIVER=dummy), one warning and a HeadlessAudio that
// accepts every call and plays nothing.
std::unique_ptr<AudioSystem> OpenSdlAudio();

}  // namespace engine
