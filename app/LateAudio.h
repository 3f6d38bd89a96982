#pragma once
// LateAudio: the window run's sound backend, opened once start-up is over instead of before
// the first picture (finding and opening an audio device can take a tenth of a second). Until
// then, the first call that asks for sound opens it on the spot; every call goes to the opened
// backend (SdlAudio, or the silent one when there is no device), so nothing is lost or doubled.
#include <functional>
#include <memory>

#include "engine/audio/AudioSystem.h"

namespace app {

class LateAudio final : public engine::AudioSystem {
public:
    // `open` makes the backend when it is first needed (the window run: engine::OpenSdlAudio).
    explicit LateAudio(std::function<std::unique_ptr<engine::AudioSystem>()> open);
    ~LateAudio() override;

    // Opens the backend now, unless it is open already.
    void Open();
    bool opened() const { return backend_ != nullptr; }

    void Play(engine::VoiceId voice, engine::AudioChannel channel, const engine::AudioClip& clip, bool loop,
              float volume) override;
    void PlayOneShot(engine::AudioChannel channel, const engine::AudioClip& clip, float volume) override;
    void Stop(engine::VoiceId voice) override;
    void Pause(engine::VoiceId voice) override;
    void Resume(engine::VoiceId voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    // False before the backend is open: nothing has been played yet.
    bool IsPlaying(engine::VoiceId voice) const override;

private:
    engine::AudioSystem& Backend();

    std::function<std::unique_ptr<engine::AudioSystem>()> open_;
    std::unique_ptr<engine::AudioSystem> backend_;
};

}  // namespace app
