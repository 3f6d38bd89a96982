/*
 * Teaches the component registry to read and copy the effect components. The animator's controller
 * is given in JSON as a resource path, which is loaded here and handed to the component.
 */
#include "engine/effects/EffectsComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/effects/Animator.h"

namespace engine {

void RegisterAnimatorFields(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Field("speed", &Animator::speed)
        .Custom(
            "controller",
            [](Animator& a, const nlohmann::json& j, std::string& problem) {
                // Checked first because getting a string from any other JSON type throws.
                if (!j.is_string()) {
                    problem = "expects a resource path such as \"Animators/Spring\", got " + field::Describe(j);
                    return false;
                }
                auto controller = Resources::Load<AnimatorController>(j.get<std::string>());
                // A failed load returns before SetController, so the animator keeps the controller
                // it had.
                if (!controller) {
                    problem = "names no animator controller: \"" + j.get<std::string>() + "\"";
                    return false;
                }
                a.SetController(std::move(controller));
                return true;
            },
            [](Animator& copy, const Animator& original) { copy.SetController(original.controller()); });
}

void RegisterEffectsComponents(ComponentRegistry& registry) {
    RegisterParticleSystemFields(registry);
    RegisterAnimatorFields(registry);
}

}  // namespace engine
