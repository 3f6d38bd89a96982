/*
 * Simulates playback by bookkeeping alone: Play stores a start time for the voice, and IsPlaying
 * later compares it with the engine clock. Nothing ticks in between, so a voice that has run out
 * stays in the map until Stop erases it or Play overwrites it. This state is kept whether or not
 * the trace wants audio entries.
 */
#include "engine/audio/HeadlessAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

double HeadlessAudio::Now() { return Engine::Current() ? Time::realtimeSinceStartupAsDouble() : 0.0; }

// A paused voice is measured at the moment of its pause, so it cannot run out while it waits.
bool HeadlessAudio::Finished(const Voice& v) const {
    if (v.loop || v.length <= 0.0f) return false;
    const double at = v.paused ? v.pausedAt : Now();
    return at - v.startedAt >= static_cast<double>(v.length);
}

void HeadlessAudio::Emit(std::string_view op, const Voice* v, VoiceId /*id*/) const {
    if (!Trace::Wants("audio")) return;
    TraceFields f;
    f["op"] = op;
    if (v) {
        f["channel"] = AudioChannelName(v->channel);
        f["clip"] = v->clip;
    }
    Trace::Emit("audio", f);
}

void HeadlessAudio::Play(VoiceId voice, AudioChannel channel, const AudioClip& clip, bool loop, float volume) {
    Voice& v = voices_[voice];
    // Overwrites the whole entry, which also clears a pause left from the previous clip.
    v = Voice{channel, clip.path, clip.length, loop, false, Now(), 0.0};
    if (!Trace::Wants("audio")) return;
    TraceFields f;
    f["op"] = "play";
    f["channel"] = AudioChannelName(channel);
    f["clip"] = clip.path;
    f["loop"] = loop;
    f["volume"] = volume;
    Trace::Emit("audio", f);
}

void HeadlessAudio::PlayOneShot(AudioChannel channel, const AudioClip& clip, float volume) {
    if (!Trace::Wants("audio")) return;
    TraceFields f;
    f["op"] = "play_one_shot";
    f["channel"] = AudioChannelName(channel);
    f["clip"] = clip.path;
    f["volume"] = volume;
    Trace::Emit("audio", f);
}

void HeadlessAudio::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Must come before the erase, since Emit reads the Voice through a pointer into the map.
    Emit("stop", &it->second, voice);
    voices_.erase(it);
}

void HeadlessAudio::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    // A repeated Pause must not move pausedAt, or the time between the two calls would count as
    // played.
    if (it == voices_.end() || it->second.paused) return;
    it->second.paused = true;
    it->second.pausedAt = Now();
    Emit("pause", &it->second, voice);
}

void HeadlessAudio::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    // Moves the start forward by the length of the pause. Started at 10, paused at 12 and resumed
    // at 20, the voice gets a start of 18, so 2 seconds still count as played.
    it->second.startedAt += Now() - it->second.pausedAt;
    Emit("resume", &it->second, voice);
}

void HeadlessAudio::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Trace::Wants("audio")) return;
    TraceFields f;
    f["op"] = "volume";
    f["channel"] = AudioChannelName(it->second.channel);
    f["clip"] = it->second.clip;
    f["volume"] = volume;
    Trace::Emit("audio", f);
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused && !Finished(it->second);
}

}  // namespace engine
