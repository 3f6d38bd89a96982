/*
 * Plays effects and music through two audio channels on one holder object, and keeps the mute and
 * vibration switches in step with stored preferences. Effects reach their channel either by id,
 * through LoadSound and then PlaySound, or directly by path or clip; music goes through PlayBGM.
 * Methods fetch their channel again on each call and do nothing when it is gone, so the service
 * also works without an engine. Deferred loads hold only a weak link to the service and check it
 * before touching a channel.
 */
#include "game/framework/sound/SoundTool.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UIConfig.h"
#include "game/framework/LoadLater.h"
#include "game/framework/StoredInt.h"

namespace game {
namespace {

using ClipPtr = std::shared_ptr<const engine::AudioClip>;

// 1 means muted (or vibration off); every other value, or none, means on.
bool StoredOff(std::string_view key) {
    return ReadStoredInt("SoundTool", key,
                         {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0}) == 1;
}

}  // namespace

SoundTool::SoundTool(CreateKey) : self_(std::make_shared<SoundTool*>(this)) {
    // The holder and its two channels first, so that the switches below reach them.
    if (engine::Engine::Current()) {
        if (engine::GameObject* go = engine::GameObject::Create(std::string(kHolderName))) {
            engine::Object::DontDestroyOnLoad(go);
            _soundGo = go;
            auto* music = go->AddComponent<engine::AudioSource>();
            music->SetChannel(engine::AudioChannel::Music);
            music->SetLoop(true);
            _asMusic = music;
            auto* sfx = go->AddComponent<engine::AudioSource>();
            sfx->SetChannel(engine::AudioChannel::Effects);
            _asSfx = sfx;
        }
    } else {
        engine::Log::Infof("@SoundTool no engine runs: the sound service has no channels");
    }
    // Going through the setters applies the stored state to the new channels, but also writes it
    // back: a stored 2 counts as on and is rewritten as 0. The vibration switch below is only
    // read.
    SetSfxMute(StoredOff(kSfxMuteKey));
    SetMusicMute(StoredOff(kMusicMuteKey));
    vibrateMute_ = StoredOff(kVibrateKey);
}

// Clears the shared pointer first, so a deferred load that finishes later finds null instead of a
// destroyed service.
SoundTool::~SoundTool() {
    *self_ = nullptr;
    // The holder belongs to its scene; it goes with the service when the engine still runs.
    if (engine::GameObject* go = _soundGo.get()) engine::Object::Destroy(go);
}

void SoundTool::StoreSwitch(std::string_view key, bool off) { engine::Prefs::SetInt(key, off ? 1 : 0); }

// The field and the channel change before the event goes out, so a listener reading sfxMute() sees
// the new state.
void SoundTool::SetSfxMute(bool mute) {
    sfxMute_ = mute;
    if (engine::AudioSource* sfx = _asSfx.get()) sfx->SetMute(mute);
    engine::ui::UIConfig::interfaceSoundsEnabled = !mute;
    StoreSwitch(kSfxMuteKey, mute);
    SendEvent(SoundEvent::MUTE_UPDATE);
}

void SoundTool::SetMusicMute(bool mute) {
    musicMute_ = mute;
    if (engine::AudioSource* music = _asMusic.get()) music->SetMute(mute);
    StoreSwitch(kMusicMuteKey, mute);
    SendEvent(SoundEvent::MUTE_UPDATE);
}

void SoundTool::SwitchSfxMute() { SetSfxMute(!sfxMute_); }
void SoundTool::SwitchMusixMute() { SetMusicMute(!musicMute_); }

// Negates each switch separately rather than setting both alike: effects muted with music on
// becomes effects on with music muted. Listeners get two events, and at the first one only the
// effects switch has changed.
void SoundTool::SwitchMute() {
    SwitchSfxMute();
    SwitchMusixMute();
}

void SoundTool::SwitchVibrateMute() {
    vibrateMute_ = !vibrateMute_;
    StoreSwitch(kVibrateKey, vibrateMute_);
}

bool SoundTool::IsMute() const { return sfxMute_ && musicMute_; }

// Hashing unsigned bytes gives non-ASCII paths the same id whether char is signed or not. The
// result can be negative, so a negative id is not an error value.
int SoundTool::SoundId(std::string_view soundName) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : soundName) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int SoundTool::LoadSound(std::string_view soundName, std::string_view /*audioFormat*/) {
    const int id = SoundId(soundName);
    // Only non-null clips enter the table, which is why PlaySound can dereference an entry
    // unchecked. A failed reload keeps the clip already stored under that id.
    if (ClipPtr clip = engine::Resources::Load<engine::AudioClip>(soundName)) audioDic[id] = std::move(clip);
    return id;
}

void SoundTool::PlaySound(int soundId) { PlaySound(soundId, 1.0f); }

void SoundTool::PlaySound(int soundId, float volume) {
    auto it = audioDic.find(soundId);
    if (it == audioDic.end()) return;
    if (engine::AudioSource* sfx = _asSfx.get()) sfx->PlayOneShot(*it->second, volume);
}

void SoundTool::PlaySound(int soundId, float leftVolume, float rightVolume, int /*priority*/, bool /*loop*/,
                          float /*rate*/) {
    // Sides of 0.2 and 0.8 play at 0.5 on both.
    PlaySound(soundId, (leftVolume + rightVolume) / 2);
}

void SoundTool::PlaySoundEffect(std::string_view path, bool loop) {
    // Tested before loading, so muted effects cost no resource load.
    if (sfxMute_) return;
    // A missing clip is logged by the loader: "Failed to load resource   <path>".
    if (ClipPtr clip = engine::Resources::Load<engine::AudioClip>(path)) PlaySoundEffect(clip, loop);
}

void SoundTool::PlaySoundEffect(const ClipPtr& audioClip, bool loop) {
    if (sfxMute_ || !audioClip) return;
    engine::AudioSource* sfx = _asSfx.get();
    if (!sfx) return;
    if (loop) {
        sfx->SetClip(audioClip);
        sfx->SetLoop(true);
        sfx->Play();
    } else {
        sfx->PlayOneShot(*audioClip, 1.0f);
    }
}

void SoundTool::LoopSound(std::string_view path) {
    std::weak_ptr<SoundTool*> self = self_;
    // Runs after LoopSound has returned, so the service, the clip and the channel are each checked
    // again here.
    LoadResourceLater<engine::AudioClip>(std::string(path), [self](ClipPtr clip) {
        auto alive = self.lock();
        if (!alive || !*alive || !clip) return;
        engine::AudioSource* sfx = (*alive)->_asSfx.get();
        if (!sfx) return;
        sfx->SetClip(std::move(clip));
        sfx->SetLoop(true);
        sfx->Play();
    });
}

void SoundTool::CloseSound() {
    if (engine::AudioSource* sfx = _asSfx.get()) {
        // Undoes the loop flag that LoopSound or a looping PlaySoundEffect set on the shared
        // effects channel.
        sfx->SetLoop(false);
        sfx->Stop();
    }
}

void SoundTool::PlayBGM(std::string_view path, float volume, bool isAysnc) {
    if (!isAysnc) {
        PlayBGM(engine::Resources::Load<engine::AudioClip>(path), volume);
        return;
    }
    std::weak_ptr<SoundTool*> self = self_;
    // The path is copied into a string because the caller's view may be gone by the time the load
    // runs.
    LoadResourceLater<engine::AudioClip>(std::string(path), [self, volume](ClipPtr clip) {
        auto alive = self.lock();
        if (alive && *alive) (*alive)->PlayBGM(clip, volume);
    });
}

void SoundTool::PlayBGM(const ClipPtr& audioClip, float volume) {
    engine::AudioSource* music = _asMusic.get();
    if (!music || !audioClip) return;
    // The clamped value is what gets compared, so asking for 1.5 on a channel already at 1.0
    // changes nothing. This comes before the early return so that a tune already playing still
    // takes the new volume.
    if (std::clamp(volume, 0.0f, 1.0f) != music->volume()) music->SetVolume(volume);
    // Compares clip pointers, not paths. The same clip on a stopped channel falls through and
    // starts again.
    if (music->clip() == audioClip && music->isPlaying()) return;
    music->SetClip(audioClip);
    music->SetLoop(true);
    music->Play();
}

void SoundTool::StopBGM() {
    if (engine::AudioSource* music = _asMusic.get()) music->Stop();
}

void SoundTool::PauseBGM() {
    if (engine::AudioSource* music = _asMusic.get()) music->Pause();
}

void SoundTool::UnPauseBGM() {
    if (engine::AudioSource* music = _asMusic.get()) music->UnPause();
}

}  // namespace game
