#pragma once
// Tweens: values eased from one end to another over scaled time, with update and complete
// callbacks, e.g.
//   Tweens::To(0.0f, 500.0f, 1.0f).OnUpdate([rb](float v) { ... });
// Advanced once per frame (after routines), by scaled frame time unless SetUnscaled; the
// first update comes on the frame after creation. Handles are weak: every call on a tween
// that ended or was killed is harmless (and IsActive() is false).
#include <cstdint>
#include <functional>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ease.h"

namespace engine {

class Object;

// How a tween with several loops repeats: from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

// An untyped tween handle; Tweener<T> adds the typed update callback.
class Tween {
public:
    Tween() = default;

    // Running: neither completed nor killed (it may be paused).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    void Pause();
    void Play();
    // Ends the tween. With complete it first jumps to its end value (update callback) and
    // fires the complete callback; without, no callback runs.
    void Kill(bool complete = false);

    // Default Ease::OutQuad.
    Tween& SetEase(Ease ease);
    // Total number of plays; -1 repeats forever. Default 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Scaled seconds to wait before the first change.
    Tween& SetDelay(float seconds);
    // Advance by unscaled time (keeps running while timeScale is 0).
    Tween& SetUnscaled(bool unscaled = true);
    // Binds the tween to an object: it is killed (without callbacks) once the object is
    // destroyed, and Tweens::Kill(target) kills it.
    Tween& SetTarget(const Object& target);
    Tween& OnComplete(std::function<void()> callback);

protected:
    friend class TweenManager;
    Tween(std::uint64_t engine, std::uint32_t index, std::uint32_t generation)
        : engine_(engine), index_(index), generation_(generation) {}
    void SetUpdate(std::function<void(const glm::vec4&)> callback);

    std::uint64_t engine_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A tween of a float, glm::vec2, glm::vec3 or colour (glm::vec4).
template <class T>
class Tweener : public Tween {
public:
    Tweener() = default;
    explicit Tweener(const Tween& t) : Tween(t) {}

    // Called at each update with the current value (and with the end value at the end).
    Tweener& OnUpdate(std::function<void(T)> callback) {
        SetUpdate([cb = std::move(callback)](const glm::vec4& v) { cb(FromVec4(v)); });
        return *this;
    }
    Tweener& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Tweener& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Tweener& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Tweener& SetUnscaled(bool unscaled = true) { Tween::SetUnscaled(unscaled); return *this; }
    Tweener& SetTarget(const Object& target) { Tween::SetTarget(target); return *this; }
    Tweener& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }

    static glm::vec4 ToVec4(const T& v) {
        if constexpr (std::is_same_v<T, float>) return {v, 0, 0, 0};
        else if constexpr (std::is_same_v<T, glm::vec2>) return {v, 0, 0};
        else if constexpr (std::is_same_v<T, glm::vec3>) return {v, 0};
        else return v;
    }
    static T FromVec4(const glm::vec4& v) {
        if constexpr (std::is_same_v<T, float>) return v.x;
        else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec2(v);
        else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec3(v);
        else return v;
    }
};

class Tweens {
public:
    // A new tween from `from` to `to` over `duration` scaled seconds.
    static Tweener<float> To(float from, float to, float duration);
    static Tweener<glm::vec2> To(const glm::vec2& from, const glm::vec2& to, float duration);
    static Tweener<glm::vec3> To(const glm::vec3& from, const glm::vec3& to, float duration);
    // Colours (r, g, b, a).
    static Tweener<glm::vec4> To(const glm::vec4& from, const glm::vec4& to, float duration);

    // Kills every tween bound to `target` (see Tween::SetTarget); returns how many.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    // Tweens still active.
    static int ActiveCount();
};

}  // namespace engine
