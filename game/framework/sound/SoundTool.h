#pragma once
// SoundTool: the game's sound service. Owns the holder object "Sound" (kept across scene
// changes) with the music and effects channels, the two mute switches and the stored
// vibration switch, and the table of preloaded effect clips by sound id.
//
// Stored settings (integers, 1 = muted / vibration off, anything else = on):
// "sfx_mute", "music_mute", "vibrate". Every change of a mute switch is stored at once,
// applied to its channel at once and announced with SoundEvent::MUTE_UPDATE.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "game/framework/ModelBase.h"
#include "game/framework/Singleton.h"
#include "game/framework/sound/SoundEvent.h"

namespace engine {
struct AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class SoundTool : public ModelBase, public Singleton<SoundTool> {
public:
    static constexpr std::string_view kSfxMuteKey = "sfx_mute";
    static constexpr std::string_view kMusicMuteKey = "music_mute";
    static constexpr std::string_view kVibrateKey = "vibrate";
    static constexpr std::string_view kHolderName = "Sound";

    // Made by inst() on first use: the holder object and its channels (in the active
    // scene, kept across scene loads; none when no engine runs), then the stored switches.
    explicit SoundTool(CreateKey);
    ~SoundTool() override;

    bool musicMute() const { return musicMute_; }
    bool sfxMute() const { return sfxMute_; }
    bool vibrateMute() const { return vibrateMute_; }

    // Mutes or unmutes the effects channel and the UI's interface sounds, stores
    // "sfx_mute", sends MUTE_UPDATE.
    void SetSfxMute(bool mute);
    // Mutes or unmutes the music channel (a playing tune goes silent and keeps its place),
    // stores "music_mute", sends MUTE_UPDATE.
    void SetMusicMute(bool mute);
    void SwitchSfxMute();
    void SwitchMusixMute();
    // Both switches, each negated.
    void SwitchMute();
    // Negates the stored vibration switch (nothing in the race reads it).
    void SwitchVibrateMute();
    // True only when both channels are muted.
    bool IsMute() const;

    // The sound id of a resource path: a 32-bit FNV-1a hash of its text, the same on every
    // run and every machine.
    static int SoundId(std::string_view soundName);
    // Loads the clip at `soundName` into the table under SoundId(soundName) and returns the
    // id. The format is not used (the loader picks the file). A missing clip is logged with
    // its path and stores nothing; the id is returned all the same and plays nothing.
    int LoadSound(std::string_view soundName, std::string_view audioFormat = {});
    bool HasSound(int soundId) const { return audioDic.contains(soundId); }

    // Plays a loaded clip once on the effects channel (full volume, `volume`, or the mean of
    // the two sides; the other arguments are not used). An id never loaded plays nothing.
    void PlaySound(int soundId);
    void PlaySound(int soundId, float volume);
    void PlaySound(int soundId, float leftVolume, float rightVolume, int priority, bool loop, float rate);

    // Unless effects are muted: loads the clip at `path` and plays it.
    void PlaySoundEffect(std::string_view path, bool loop = false);
    // Unless effects are muted or there is no clip: with `loop` the clip becomes the
    // effects channel's own looping clip; otherwise it plays once at volume 1.
    void PlaySoundEffect(const std::shared_ptr<const engine::AudioClip>& audioClip, bool loop = false);
    // Loads the clip on the next frame and loops it on the effects channel.
    void LoopSound(std::string_view path);
    // Ends the effects channel's looping clip.
    void CloseSound();

    // Loads the clip at `path` (on the next frame through Core when `isAysnc`) and plays it
    // looping on the music channel at `volume`.
    void PlayBGM(std::string_view path, float volume = 1.0f, bool isAysnc = true);
    // Plays `audioClip` looping on the music channel at `volume`. The tune already playing
    // goes on (only its volume follows), so a window handing the same clip on every race
    // does not restart it. Null: nothing.
    void PlayBGM(const std::shared_ptr<const engine::AudioClip>& audioClip, float volume = 1.0f);
    void StopBGM();
    void PauseBGM();
    void UnPauseBGM();

    // The holder object and its channels; null when none could be made or after the
    // engine that owned them is gone.
    engine::GameObject* soundObject() const { return _soundGo.get(); }
    engine::AudioSource* musicChannel() const { return _asMusic.get(); }
    engine::AudioSource* sfxChannel() const { return _asSfx.get(); }

private:
    void StoreSwitch(std::string_view key, bool on);

    engine::Ref<engine::GameObject> _soundGo;
    engine::Ref<engine::AudioSource> _asMusic;
    engine::Ref<engine::AudioSource> _asSfx;
    bool musicMute_ = false;
    bool sfxMute_ = false;
    bool vibrateMute_ = false;
    std::unordered_map<int, std::shared_ptr<const engine::AudioClip>> audioDic;
    // Held by loads in flight: a load that ends after the service is gone does nothing.
    std::shared_ptr<SoundTool*> self_;
};

}  // namespace game
