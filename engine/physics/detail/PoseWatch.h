#pragma once
// PoseWatch: remembers the local poses and parents along a chain of transforms, so that a
// step can tell cheaply whether an object moved, was re-parented or rescaled since then.
#include <array>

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
            links_[count_++] = {t, t->localPosition(), t->localRotation(), t->localScale()};
        }
    }

    // True when anything recorded differs now (chains deeper than kDepth always report a change).
    bool Changed(const Transform& from) const {
        if (overflow_) return true;
        int i = 0;
        const Transform* t = &from;
        for (; t && t != stop_; t = t->parent(), ++i) {
            if (i == count_) return true;
            const Link& l = links_[i];
            if (l.transform != t || l.position != t->localPosition() || l.rotation != t->localRotation() ||
                l.scale != t->localScale()) {
                return true;
            }
        }
        return i != count_ || t != stop_;
    }

private:
    static constexpr int kDepth = 8;
    struct Link {
        const Transform* transform = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    std::array<Link, kDepth> links_{};
    const Transform* stop_ = nullptr;
    int count_ = 0;
    bool overflow_ = false;
};

}  // namespace engine::physics_detail
