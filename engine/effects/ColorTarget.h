#pragma once
// ColorTarget: what an animator's colour track writes into. A renderer component derives
// from it (besides Component) and shows the colour as its "_Color" override (through its
// property block, so the shared material is untouched). The Animator finds it on the
// track's object with GetComponent<ColorTarget>().
#include <glm/vec4.hpp>

namespace engine {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    // rgba 0..1, set each frame the colour track is sampled.
    virtual void SetAnimatedColor(const glm::vec4& color) = 0;
};

}  // namespace engine
