/*
 * Plays keyframed tracks on a component's children and calls hooks as time passes their labels.
 * Play registers the transition with UITicker, whose Advance moves it on by each frame's time and
 * drops it once it has stopped or died. A frame sets the values first and fires hooks after, so a
 * hook sees the children as they are at that moment. Hooks and completion callbacks may themselves
 * call Play or Stop, which is noticed by comparing generation_ before and after.
 */
#include "engine/ui/Transition.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/GComponent.h"

namespace engine::ui {

// Children are looked up by name once, here; a track whose child is missing is dropped with a
// warning. Keys are copied, so SetValue changes this transition and not the description.
Transition::Transition(GComponent& owner, const TransitionDesc& desc) : name(desc.name), owner_(owner) {
    for (const TrackDesc& t : desc.tracks) {
        GObject* target = t.target.empty() ? static_cast<GObject*>(&owner) : owner.GetChild(t.target);
        if (!target) {
            Log::Warnf("Transition {}: no child \"{}\"", name, t.target);
            continue;
        }
        tracks_.push_back({UIRef<GObject>(target), t.prop, t.keys});
        // Keys have to be in time order: the last one is taken as the track's end, and ApplyAt
        // searches forward through them.
        if (!t.keys.empty()) duration_ = std::max(duration_, t.keys.back().time);
    }
    labels_ = desc.labels;
    // A label later than the last key lengthens the cycle, so playback still reaches its hook.
    for (auto& [label, time] : labels_) duration_ = std::max(duration_, time);
}

Transition::~Transition() = default;

// Restarts even while playing. A count of 0 is taken as 1, and a negative count never gets to zero
// in Complete, so it loops until stopped. Without a delay the first values are applied and hooks
// at time 0 run inside this call; with one, the children stay as they are until it has run out.
void Transition::Play(int times, float delay, std::function<void()> onComplete) {
    ++generation_;
    onComplete_ = std::move(onComplete);
    timesLeft_ = times == 0 ? 1 : times;
    delayLeft_ = std::max(0.f, delay);
    paused_ = false;
    playing_ = true;
    UITicker::Add(this, life_);
    if (delayLeft_ <= 0) StartCycle();
}

void Transition::StartCycle() {
    time_ = 0;
    ApplyAt(0);
    int generation = generation_;
    // The range leaves out its lower end, so -1 is what lets labels at time 0 fire. FireHooks is
    // tested first because it also returns false when a hook destroyed this object, and
    // generation_ may not be read then.
    if (!FireHooks(-1, 0) || generation != generation_) return;
    if (duration_ <= 0) Complete();
}

void Transition::Complete() {
    // A cycle reached its end.
    if (timesLeft_ > 0) --timesLeft_;
    // A cycle of zero length ends here even when set to loop forever; otherwise StartCycle and
    // Complete would call each other without end.
    if (timesLeft_ != 0 && duration_ > 0) {
        StartCycle();
        return;
    }
    playing_ = false;
    ++generation_;
    if (onComplete_) {
        // Moved out before the call, since the callback may call Play and store a new onComplete_
        // that must survive.
        auto callback = std::move(onComplete_);
        onComplete_ = nullptr;
        DispatchScope scope;
        callback();
    }
}

// A paused transition still counts as playing and can be stopped. The completion callback is
// dropped if it is not called, and jumping to the end values fires no hooks.
void Transition::Stop(bool setToComplete, bool processCallback) {
    if (!playing_) return;
    playing_ = false;
    ++generation_;
    if (setToComplete) ApplyAt(duration_);
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (processCallback && callback) {
        DispatchScope scope;
        callback();
    }
}

// One hook per label: a second call replaces the first, and an empty callback silences the label.
void Transition::SetHook(std::string_view label, std::function<void()> callback) {
    for (auto& h : hooks_)
        if (h.label == label) {
            h.callback = std::move(callback);
            return;
        }
    hooks_.push_back({std::string(label), std::move(callback)});
}

// Changes each key that carries the label. Components not given keep their value, those past the
// fourth are ignored, and the result shows when the track is next applied.
void Transition::SetValue(std::string_view label, std::initializer_list<float> values) {
    bool found = false;
    for (auto& track : tracks_)
        for (auto& key : track.keys)
            if (key.label == label) {
                int i = 0;
                for (float v : values)
                    if (i < 4) key.value[i++] = v;
                found = true;
            }
    if (!found) Log::Warnf("Transition {}: no key labelled \"{}\"", name, label);
}

// The half-open range makes a label on a frame boundary fire once: at 0.5 it belongs to the frame
// ending there, not to the one starting there.
bool Transition::FireHooks(float from, float to) {
    const int generation = generation_;
    std::weak_ptr<void> alive = life_;
    auto fire = [&](std::string_view label) {
        for (auto& h : hooks_) {
            if (h.label != label || !h.callback) continue;
            auto callback = h.callback;  // a hook may replace itself
            DispatchScope scope;
            callback();
            return !alive.expired() && generation == generation_;
        }
        return true;
    };
    for (auto& [label, time] : labels_)
        if (time > from && time <= to && !fire(label)) return false;
    for (auto& track : tracks_)
        for (auto& key : track.keys)
            if (!key.label.empty() && key.time > from && key.time <= to && !fire(key.label)) return false;
    return true;
}

// A track leaves its target alone before its first key and holds the last value after its last
// key.
void Transition::ApplyAt(float t) {
    for (Track& track : tracks_) {
        GObject* target = track.target.get();
        if (!target || track.keys.empty() || t < track.keys.front().time) continue;
        float v[4];
        std::size_t i = 0;
        while (i + 1 < track.keys.size() && track.keys[i + 1].time <= t) ++i;
        const TrackKeyDesc& a = track.keys[i];
        std::copy(a.value, a.value + 4, v);
        // With keys of 0 at 1 s and 100 at 3 s, t = 2 gives a fraction of 0.5, and 50 if the ease
        // is linear. Visible is switched at its key, never blended.
        if (i + 1 < track.keys.size() && a.tween && track.prop != TransitionProp::Visible) {
            const TrackKeyDesc& b = track.keys[i + 1];
            float span = b.time - a.time;
            float k = span > 0 ? Evaluate(a.ease, (t - a.time) / span) : 1;
            for (int c = 0; c < 4; ++c) v[c] = a.value[c] + (b.value[c] - a.value[c]) * k;
        }
        switch (track.prop) {
            case TransitionProp::XY: target->SetXY(v[0], v[1]); break;
            case TransitionProp::Size: target->SetSize(v[0], v[1]); break;
            case TransitionProp::Scale: target->SetScale(v[0], v[1]); break;
            case TransitionProp::Alpha: target->SetAlpha(v[0]); break;
            case TransitionProp::Rotation: target->SetRotation(v[0]); break;
            case TransitionProp::Color: target->SetColor({v[0], v[1], v[2], v[3]}); break;
            case TransitionProp::Visible: target->SetVisible(v[0] != 0); break;
        }
    }
}

void Transition::Advance(float dt) {
    if (!playing_ || paused_) return;
    // The scale applies to the delay as well as to the timeline.
    dt *= timeScale;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time beyond the delay goes to the first cycle: a delay of 0.1 and a frame of 0.25 leave
        // 0.15 to play.
        dt = -delayLeft_;
        delayLeft_ = 0;
        const int generation = generation_;
        StartCycle();
        if (!playing_ || generation != generation_) return;
    }
    std::weak_ptr<void> alive = life_;
    float remaining = dt;
    // At most a few cycles per frame: a long frame on a short looping transition lands
    // on the right phase without spinning.
    for (int guard = 0; guard < 64; ++guard) {
        const int generation = generation_;
        const float before = time_;
        if (before + remaining < duration_) {
            time_ = before + remaining;
            ApplyAt(time_);
            FireHooks(before, time_);
            return;
        }
        // The rest of the frame carries over: at 0.9 of a 1 s loop, a frame of 0.3 uses 0.1 and
        // puts the next cycle at 0.2.
        remaining -= duration_ - before;
        time_ = duration_;
        ApplyAt(duration_);
        if (!FireHooks(before, duration_) || alive.expired() || generation != generation_) return;
        Complete();
        // Complete leaves generation_ unchanged only when it began another cycle, the one case in
        // which the loop goes on.
        if (alive.expired() || !playing_ || generation_ != generation) return;
    }
}

namespace UITicker {
namespace {
struct Entry {
    Transition* transition;
    std::weak_ptr<void> life;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void Add(Transition* transition, std::weak_ptr<void> life) {
    // One entry per living transition, so replaying it does not advance it twice a frame. An
    // expired entry may have the same address and does not count.
    for (auto& e : Entries())
        if (e.transition == transition && !e.life.expired()) return;
    Entries().push_back({transition, std::move(life)});
}

void Advance(float dt) {
    auto& entries = Entries();
    // Index loop: transitions started by hooks append and run from the next frame.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        if (entries[i].life.expired()) continue;
        Transition* t = entries[i].transition;
        t->Advance(dt);
    }
    // Removal waits until the loop is over, as erasing earlier would shift the indexes.
    std::erase_if(entries, [](const Entry& e) { return e.life.expired() || !e.transition->playing(); });
}

// Transitions keep their playing state but get no more frames until Play adds them again.
void Clear() { Entries().clear(); }

}  // namespace UITicker

}  // namespace engine::ui
