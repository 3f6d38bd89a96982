/*
 * Plays game audio through SDL_mixer, sending music voices to the mixer's single music stream and
 * effects and one-shots to mixer channels. The public calls first go to the headless trace, then
 * do nothing more unless Open has succeeded. Channel ownership is kept from both sides: voices_
 * maps a voice to its channel and owners_ maps a channel back to its voice, and a voice counts as
 * holding a channel only while the two agree. Decoded chunks and music bytes are cached by clip
 * path until destruction, because playing sounds read straight from them.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;  // Hz
constexpr int kStereo = 2;
constexpr int kBufferFrames = 1024;  // ~23 ms of latency at 44.1 kHz
constexpr int kMusicTag = 1;
constexpr int kEffectsTag = 2;

int TagOf(AudioChannel group) { return group == AudioChannel::Music ? kMusicTag : kEffectsTag; }

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(MIX_MAX_VOLUME)));
}

}  // namespace

void SdlAudio::ChunkFree::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void SdlAudio::MusicFree::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
    if (open_) {
        // Channels read the chunks, the stream its bytes: silence them before those go.
        Mix_HaltChannel(-1);
        StopMusic();
        // Cleared by hand because members are destroyed only after this body, when the mixer would
        // already be closed; the chunks must be freed while it is still open.
        chunks_.clear();
        musicFiles_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    // Tracked apart from open_, so SDL's audio part is also shut down when Open got that far and
    // then failed.
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open(std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = fmt::format("SDL cannot start its audio part: {}", SDL_GetError());
        return false;
    }
    sdlAudio_ = true;
    // The dummy and disk drivers play into nothing (or a file): no device a player hears.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::string_view(driver) == "dummy" || std::string_view(driver) == "disk") {
        problem = fmt::format("no audio device (SDL audio driver \"{}\")", driver ? driver : "none");
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // decoders that are missing show when a clip loads
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kStereo, kBufferFrames) != 0) {
        problem = fmt::format("cannot open the audio device: {}", Mix_GetError());
        Mix_Quit();
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);  // sounds SDL_mixer places itself never take music's
    Mix_GroupChannels(0, kMusicChannels - 1, kMusicTag);
    // With 4 music and 28 effect channels, music gets 0..3 and effects get 4..31.
    Mix_GroupChannels(kMusicChannels, kChannels - 1, kEffectsTag);
    return true;
}

// A failed decode is cached as a null chunk, so a bad clip warns once and later plays return null
// without touching the file again.
Mix_Chunk* SdlAudio::Load(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it == chunks_.end()) {
        Chunk chunk(Mix_LoadWAV(clip.file.string().c_str()));
        if (!chunk) Log::Warnf("cannot decode audio clip '{}' ({}): {}", clip.path, clip.file.string(), Mix_GetError());
        it = chunks_.emplace(clip.path, std::move(chunk)).first;
    }
    return it->second.get();
}

// The returned reference outlives later insertions, since unordered_map does not move its elements
// when it grows. An unreadable file is kept as an empty entry and warns only once.
const std::vector<unsigned char>& SdlAudio::MusicBytes(const AudioClip& clip) {
    auto it = musicFiles_.find(clip.path);
    if (it != musicFiles_.end()) return it->second;
    std::vector<unsigned char> bytes;
    std::ifstream in(clip.file, std::ios::binary);
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) bytes.clear();
    if (bytes.empty()) Log::Warnf("cannot read audio clip '{}' ({})", clip.path, clip.file.string());
    return musicFiles_.emplace(clip.path, std::move(bytes)).first->second;
}

void SdlAudio::StopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    music_.reset();
}

void SdlAudio::PlayMusic(VoiceId voice, const AudioClip& clip, bool loop, float volume) {
    StopMusic();  // one stream at a time: the newest takes it
    const std::vector<unsigned char>& bytes = MusicBytes(clip);
    if (bytes.empty()) return;
    // SDL reads this memory in place and makes no copy, so the musicFiles_ entry must stay
    // unchanged for as long as the stream exists.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Music music(rw ? Mix_LoadMUS_RW(rw, 1) : nullptr);  // the stream closes `rw`
    if (!music) {
        Log::Warnf("cannot decode audio clip '{}' ({}): {}", clip.path, clip.file.string(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixerVolume(volume));
    // Music counts total plays, so 1 means once; Mix_PlayChannel counts repeats, where once is 0.
    // In both, -1 loops forever.
    if (Mix_PlayMusic(music.get(), loop ? -1 : 1) != 0) {
        Log::Warnf("cannot play audio clip '{}': {}", clip.path, Mix_GetError());
        return;
    }
    // Set only after playback started; on the failures above the local stream frees itself and
    // music_ stays null, so no voice holds the music.
    music_ = std::move(music);
    musicVoice_ = voice;
}

int SdlAudio::TakeChannel(AudioChannel group) {
    const int tag = TagOf(group);
    int channel = Mix_GroupAvailable(tag);
    if (channel < 0) channel = Mix_GroupOldest(tag);
    // Every channel paused: take the group's first.
    if (channel < 0) channel = group == AudioChannel::Music ? 0 : kMusicChannels;
    Owner& owner = owners_[static_cast<std::size_t>(channel)];
    // Cuts the previous voice's link. If voice 7 held channel 5 and a one-shot takes it, voice 7
    // drops to -1, and a later Stop(7) cannot silence the one-shot.
    if (owner.voice) {
        auto it = voices_.find(owner.id);
        if (it != voices_.end() && it->second.channel == channel) it->second.channel = -1;
    }
    owner = Owner{};
    Mix_HaltChannel(channel);
    return channel;
}

// A sound that ended by itself still leaves its voice linked here until the channel is taken again
// or the voice released, so a result of 0 or more does not mean it is audible.
int SdlAudio::ChannelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.channel < 0) return -1;
    const Owner& owner = owners_[static_cast<std::size_t>(it->second.channel)];
    return owner.voice && owner.id == voice ? it->second.channel : -1;
}

void SdlAudio::Release(VoiceId voice) {
    if (HoldsMusic(voice)) StopMusic();
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        owners_[static_cast<std::size_t>(channel)] = Owner{};
    }
    voices_.erase(voice);
}

void SdlAudio::Play(VoiceId voice, AudioChannel channel, const AudioClip& clip, bool loop, float volume) {
    trace_.Play(voice, channel, clip, loop, volume);
    if (!open_) return;
    Release(voice);  // a voice plays one clip: the new one replaces it
    if (channel == AudioChannel::Music) {
        PlayMusic(voice, clip, loop, volume);
        return;
    }
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return;
    const int c = TakeChannel(channel);
    Mix_Volume(c, MixerVolume(volume));
    if (Mix_PlayChannel(c, chunk, loop ? -1 : 0) < 0) {
        Log::Warnf("cannot play audio clip '{}': {}", clip.path, Mix_GetError());
        return;
    }
    // One-shots skip this step, so their channel has no owner and Stop, Pause and SetVolume cannot
    // reach it.
    owners_[static_cast<std::size_t>(c)] = Owner{true, voice};
    voices_[voice].channel = c;
}

void SdlAudio::PlayOneShot(AudioChannel channel, const AudioClip& clip, float volume) {
    trace_.PlayOneShot(channel, clip, volume);
    if (!open_) return;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return;
    const int c = TakeChannel(channel);
    Mix_Volume(c, MixerVolume(volume));
    if (Mix_PlayChannel(c, chunk, 0) < 0) Log::Warnf("cannot play audio clip '{}': {}", clip.path, Mix_GetError());
}

void SdlAudio::Stop(VoiceId voice) {
    trace_.Stop(voice);
    if (open_) Release(voice);
}

void SdlAudio::Pause(VoiceId voice) {
    trace_.Pause(voice);
    // A voice holds either the music stream or a channel, never both, because Play releases the
    // old one first; at most one of the two branches acts.
    if (open_ && HoldsMusic(voice)) Mix_PauseMusic();
    const int c = open_ ? ChannelOf(voice) : -1;
    if (c >= 0) Mix_Pause(c);
}

void SdlAudio::Resume(VoiceId voice) {
    trace_.Resume(voice);
    if (open_ && HoldsMusic(voice)) Mix_ResumeMusic();
    const int c = open_ ? ChannelOf(voice) : -1;
    if (c >= 0) Mix_Resume(c);
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    trace_.SetVolume(voice, volume);
    if (open_ && HoldsMusic(voice)) Mix_VolumeMusic(MixerVolume(volume));
    const int c = open_ ? ChannelOf(voice) : -1;
    if (c >= 0) Mix_Volume(c, MixerVolume(volume));
}

// Without an open device the trace answers instead. With one, a paused voice counts as not
// playing.
bool SdlAudio::IsPlaying(VoiceId voice) const {
    if (!open_) return trace_.IsPlaying(voice);
    if (HoldsMusic(voice)) return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    const int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c) != 0 && Mix_Paused(c) == 0;
}

// The caller gets a usable system either way, so it needs no null check.
std::unique_ptr<AudioSystem> OpenSdlAudio() {
    auto audio = std::make_unique<SdlAudio>();
    std::string problem;
    if (audio->Open(problem)) return audio;
    audio.reset();  // closes SDL's audio part before the silent system takes over
    Log::Warnf("{}; the game runs without sound", problem);
    return std::make_unique<HeadlessAudio>();
}

}  // namespace engine
