/*
 * Drives timed value changes through a pool of slots that handles refer to by engine serial, index
 * and generation. Tweens::To makes a slot in the current engine's manager, and the handle's
 * setters then look that slot up and write into it, doing nothing once the tween has ended.
 * Advance moves each eligible slot on, passes the eased value to onUpdate and retires finished
 * ones. Retiring bumps the generation, which cuts off old handles at once, while the slot itself
 * is emptied and freed only by the sweep that ends Advance.
 */
#include "engine/core/Tweens.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"

namespace engine {
namespace {

// A loop ends when it is this close to its duration (seconds): float durations against
// sums of frame times.
constexpr double kEndSlack = 1e-6;

}  // namespace

// --- TweenManager ---------------------------------------------------------------------------

Tween TweenManager::Create(int dims, const glm::vec4& from, const glm::vec4& to, float duration,
                           std::int64_t frame) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<Slot>());
    }
    Slot& s = *slots_[index];
    // The generation must outlive the reset; starting again from 0 could make a stale handle match
    // the new tween.
    const std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.state = Slot::State::Active;
    s.dims = dims;
    s.from = from;
    s.to = to;
    s.duration = std::max(0.0f, duration);
    s.createdFrame = frame;
    return Tween(engine_, index, generation);
}

TweenManager::Slot* TweenManager::Get(const Tween& handle) {
    // The serial check rejects handles made by another engine, whose index could otherwise hit an
    // unrelated slot here.
    if (handle.engine_ != engine_ || handle.index_ >= slots_.size()) return nullptr;
    Slot& s = *slots_[handle.index_];
    return s.state == Slot::State::Active && s.generation == handle.generation_ ? &s : nullptr;
}

glm::vec4 TweenManager::ValueAt(const Slot& s) const {
    float t = s.duration > 0.0 ? static_cast<float>(s.elapsed / s.duration) : 1.0f;
    // On odd plays time runs backwards before easing, so the way back retraces the same curve: a
    // quarter into the second play, t is 0.75.
    if (s.loopType == LoopType::Yoyo && (s.loopsDone % 2) == 1) t = 1.0f - t;
    const float e = Evaluate(s.ease, t);
    return s.from + (s.to - s.from) * e;
}

glm::vec4 TweenManager::EndValue(const Slot& s) const {
    // Yoyo with an even number of plays ends where it started.
    const bool back = s.loopType == LoopType::Yoyo && s.loops > 0 && (s.loops % 2) == 0;
    return back ? s.from : s.to;
}

void TweenManager::Retire(Slot& s) {
    // Stays Dead (callbacks kept, slot not reused) until the next sweep: the callback that
    // killed it may still be running.
    s.state = Slot::State::Dead;
    ++s.generation;
}

void TweenManager::Kill(Slot& s, bool complete) {
    if (s.state != Slot::State::Active) return;
    if (!complete) {
        Retire(s);
        return;
    }
    const glm::vec4 end = EndValue(s);
    // Retired before the callbacks, so a Kill from inside them finds the slot no longer Active and
    // can't complete it twice.
    Retire(s);
    if (s.onUpdate) s.onUpdate(end);
    if (s.onComplete) s.onComplete();
}

void TweenManager::Advance(std::int64_t frame, double scaledDt, double unscaledDt) {
    advancing_ = true;
    // Slots appended by callbacks lie past n and wait for a later update; a free one reused at a
    // higher index is left to the createdFrame test.
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = *slots_[i];  // slots never move, so `s` survives callbacks that create tweens
        if (s.state != Slot::State::Active || s.paused || s.createdFrame >= frame) continue;
        // A destroyed target ends the tween silently, before any callback could touch it.
        if (s.targetLife && s.targetLife->destroyed) {
            Retire(s);
            continue;
        }
        double dt = s.unscaled ? unscaledDt : scaledDt;
        if (s.delayLeft > 0.0) {
            s.delayLeft -= dt;
            if (s.delayLeft > kEndSlack) continue;
            // The part of the frame beyond the delay goes to the tween: 0.05 s left and a dt of
            // 0.2 s give 0.15 s of progress.
            dt = std::max(0.0, -s.delayLeft);
            s.delayLeft = 0.0;
        }
        s.elapsed += dt;
        bool finished = false;
        if (s.duration <= 0.0) {
            // No length: each update is one whole play.
            s.elapsed = 0.0;
            // With 3 loops the tween lasts three updates, the third being the finishing one.
            if (s.loops >= 0 && s.loopsDone + 1 >= s.loops) {
                finished = true;
            } else {
                ++s.loopsDone;
            }
        } else {
            // A long frame can finish several plays. With duration 0.5, 3 loops and 1.2 s elapsed,
            // loopsDone goes to 2 and elapsed to 0.2; at 1.5 s the third play would finish the
            // tween.
            while (s.elapsed + kEndSlack >= s.duration) {
                if (s.loops >= 0 && s.loopsDone + 1 >= s.loops) {
                    finished = true;
                    s.elapsed = s.duration;
                    break;
                }
                ++s.loopsDone;
                s.elapsed = std::max(0.0, s.elapsed - s.duration);
            }
        }
        const glm::vec4 value = finished ? EndValue(s) : ValueAt(s);
        const std::uint32_t generation = s.generation;
        if (s.onUpdate) s.onUpdate(value);
        // onUpdate may have killed the tween itself, and with complete that already fired
        // onComplete.
        if (finished && s.state == Slot::State::Active && s.generation == generation) {
            Retire(s);
            if (s.onComplete) s.onComplete();
        }
    }
    advancing_ = false;
    Sweep();
}

// Only Advance calls this, so a tween killed between updates keeps its callbacks and whatever they
// capture until the next Advance ends.
void TweenManager::Sweep() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        if (s.state != Slot::State::Dead) continue;
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        s.targetLife.reset();
        s.target = nullptr;
        s.state = Slot::State::Free;
        free_.push_back(static_cast<std::uint32_t>(i));
    }
}

int TweenManager::Kill(const Object& target, bool complete) {
    int count = 0;
    // Indexing with size() read afresh stays valid when a callback adds slots and the vector
    // reallocates.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        // Compares the life as well as the address, because a new object may be allocated where a
        // destroyed target used to be.
        if (s.state == Slot::State::Active && s.target == &target && s.targetLife == target.life()) {
            Kill(s, complete);
            ++count;
        }
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        if (s.state == Slot::State::Active) {
            Kill(s, complete);
            ++count;
        }
    }
    return count;
}

int TweenManager::activeCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const auto& s) { return s->state == Slot::State::Active; }));
}

// --- Tween handle ---------------------------------------------------------------------------

namespace {

// Handles keep no pointer to the manager, so every call goes through the current engine and gives
// null without one.
TweenManager::Slot* Lookup(const Tween& t) {
    Engine* engine = Engine::Current();
    return engine ? engine->tweens().Get(t) : nullptr;
}

}  // namespace

bool Tween::IsActive() const { return Lookup(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const TweenManager::Slot* s = Lookup(*this);
    return s && !s->paused;
}

void Tween::Pause() {
    if (auto* s = Lookup(*this)) s->paused = true;
}

void Tween::Play() {
    if (auto* s = Lookup(*this)) s->paused = false;
}

void Tween::Kill(bool complete) {
    if (auto* s = Lookup(*this)) Engine::Current()->tweens().Kill(*s, complete);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Lookup(*this)) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = Lookup(*this)) {
        // Any negative count becomes -1, endless; 0 is raised to one play.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* s = Lookup(*this)) s->delayLeft = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* s = Lookup(*this)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (auto* s = Lookup(*this)) {
        s->target = &target;
        // Sharing the life keeps its destroyed flag readable after the object is gone; the raw
        // pointer is only compared, never dereferenced.
        s->targetLife = target.life();
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* s = Lookup(*this)) s->onComplete = std::move(callback);
    return *this;
}

void Tween::SetUpdate(std::function<void(const glm::vec4&)> callback) {
    if (auto* s = Lookup(*this)) s->onUpdate = std::move(callback);
}

// --- Tweens facade --------------------------------------------------------------------------

namespace {

Tween Make(int dims, const glm::vec4& from, const glm::vec4& to, float duration) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Assert(false, "Tweens::To: no Engine is alive");
        return {};
    }
    return engine->tweens().Create(dims, from, to, duration, engine->time().frameCount);
}

}  // namespace

Tweener<float> Tweens::To(float from, float to, float duration) {
    return Tweener<float>(Make(1, {from, 0, 0, 0}, {to, 0, 0, 0}, duration));
}

Tweener<glm::vec2> Tweens::To(const glm::vec2& from, const glm::vec2& to, float duration) {
    return Tweener<glm::vec2>(Make(2, {from, 0, 0}, {to, 0, 0}, duration));
}

Tweener<glm::vec3> Tweens::To(const glm::vec3& from, const glm::vec3& to, float duration) {
    return Tweener<glm::vec3>(Make(3, {from, 0}, {to, 0}, duration));
}

Tweener<glm::vec4> Tweens::To(const glm::vec4& from, const glm::vec4& to, float duration) {
    return Tweener<glm::vec4>(Make(4, from, to, duration));
}

int Tweens::Kill(const Object& target, bool complete) {
    Engine* engine = Engine::Current();
    return engine ? engine->tweens().Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    Engine* engine = Engine::Current();
    return engine ? engine->tweens().KillAll(complete) : 0;
}

int Tweens::ActiveCount() {
    Engine* engine = Engine::Current();
    return engine ? engine->tweens().activeCount() : 0;
}

}  // namespace engine
