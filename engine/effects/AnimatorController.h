#pragma once
// AnimatorController: the data of an Animator, loaded as a JSON resource ("Animators/Spring"):
// boolean parameters, named states each playing one keyframed clip, and transitions between
// states taken when parameters have given values (and, optionally, after part of the clip).
// Format and example in data/README.md ("Animator controllers").
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles, Color, Active };

struct AnimationKey {
    float time = 0.0f;  // seconds into the clip
    glm::vec4 value{0.0f};  // xyz for vectors, rgba for colour, x = 1 / 0 for active
};

// One property of one object (by path of child names from the animator's object; "" is
// the object itself). Vectors and colours are linear between keys; active steps at each key.
// Before the first key the first value holds, after the last the last.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // ascending time, at least one
    glm::vec4 Evaluate(float time) const;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of the clip
    bool loop = false;    // wraps at `length`; otherwise holds the last frame
    float speed = 1.0f;   // multiplies time
    std::vector<AnimationTrack> tracks;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    std::string from;  // a state name, or "*" for any other state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float exitTime = -1.0f;  // >= 0: also wait until this fraction of the clip has played
};

struct AnimatorController {
    std::string path;
    std::vector<std::pair<std::string, bool>> parameters;  // name, default value
    std::vector<AnimatorState> states;
    std::string defaultState;  // the first state when not given
    std::vector<AnimatorTransition> transitions;  // checked in order, the first that holds wins

    const AnimatorState* FindState(std::string_view name) const;
    // Reads and checks a controller document; null with `problem` set when it is not valid.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string path,
                                                        std::string& problem);
};

template <>
struct ResourceTraits<AnimatorController> {
    static constexpr std::string_view kind = "animator controller";
    static std::span<const std::string_view> Extensions();  // .json
    static std::shared_ptr<const AnimatorController> Read(const std::filesystem::path& file, std::string_view path);
};

}  // namespace engine
