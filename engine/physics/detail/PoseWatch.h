#pragma once
// PoseWatch: remembers the local poses and parents along a chain of transforms, so that a
// step can tell cheaply whether an object moved, was re-parented or rescaled since then.
// The first look compares the transforms' change counters only; the poses are compared
// when something along the chain was set since, so setting an unchanged pose is no change.
#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

namespace engine::physics_detail {

class PoseWatch {
public:
    // Records `from` and its parents up to (not including) `stop`, or to the root when null.
    void Capture(const Transform& from, const Transform* stop) {
        stop_ = stop;
        count_ = 0;
        overflow_ = false;
        for (const Transform* t = &from; t && t != stop; t = t->parent()) {
            if (count_ == kDepth) {
                overflow_ = true;
                return;
            }
            transforms_[count_] = t;
            versions_[count_] = t->version();
            poses_[count_] = {t->localPosition(), t->localRotation(), t->localScale()};
            ++count_;
        }
    }

    // True when anything recorded differs now (chains deeper than kDepth always report a
    // change). When the chain was only set to the poses it had, that is remembered, so the
    // next look is the cheap one again.
    bool Changed(const Transform& from) {
        if (overflow_) return true;
        if (Untouched(from)) return false;
        int i = 0;
        const Transform* t = &from;
        for (; t && t != stop_; t = t->parent(), ++i) {
            if (i == count_) return true;
            const Pose& p = poses_[i];
            if (transforms_[i] != t || p.position != t->localPosition() || p.rotation != t->localRotation() ||
                p.scale != t->localScale()) {
                return true;
            }
        }
        if (i != count_ || t != stop_) return true;
        for (i = 0, t = &from; i < count_; t = t->parent(), ++i) versions_[i] = t->version();
        return false;
    }

private:
    static constexpr int kDepth = 8;
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    // Nothing along the chain was set since it was recorded. Parents change only through
    // a set, so the chain still ends where it did.
    bool Untouched(const Transform& from) const {
        const Transform* t = &from;
        for (int i = 0; i < count_; ++i, t = t->parent()) {
            if (transforms_[i] != t || versions_[i] != t->version()) return false;
        }
        return t == stop_;
    }

    std::array<const Transform*, kDepth> transforms_{};
    std::array<std::uint32_t, kDepth> versions_{};
    const Transform* stop_ = nullptr;
    int count_ = 0;
    bool overflow_ = false;
    std::array<Pose, kDepth> poses_{};
};

}  // namespace engine::physics_detail
