// Template fields of ParticleSystem: plain values through the registry's codecs, and
// readers for ranges, bursts, gradients, curves and the two named enums.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/effects/ParticleSystem.h"

namespace engine {
namespace {

using field::Describe;

// A number, or [min, max].
bool ReadMinMax(const nlohmann::json& j, MinMax& out, std::string& problem) {
    if (j.is_number()) {
        out = MinMax(j.get<float>());
        return true;
    }
    // The type tests stand before the comparison because reading a float from a string would
    // throw. [2, 5] passes and so does [3, 3]; [5, 2] is refused.
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number() && j[0].get<float>() <= j[1].get<float>()) {
        out = MinMax(j[0].get<float>(), j[1].get<float>());
        return true;
    }
    problem = "expects a number or [min, max] with min <= max, got " + Describe(j);
    return false;
}

template <class Key>
bool CheckAscending(const std::vector<Key>& keys, std::string& problem) {
    // Evaluation takes the first key at or after the asked time, so keys out of order would give
    // wrong values. Equal times are allowed and make a step: 0, 0.5, 0.5, 1 passes, while 0, 0.6,
    // 0.4 is refused with index 2 in the message.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time < 0.0f || keys[i].time > 1.0f || (i > 0 && keys[i].time < keys[i - 1].time)) {
            problem = "[" + std::to_string(i) + "] time must be 0..1 and not below the key before";
            return false;
        }
    }
    return true;
}

// [[t, r, g, b, a], ...]
bool ReadGradient(const nlohmann::json& j, ColorGradient& out, std::string& problem) {
    if (!j.is_array()) {
        problem = "expects an array of [time, r, g, b, a], got " + Describe(j);
        return false;
    }
    // Filled aside and moved into out only when every key has passed, so a bad document leaves the
    // old gradient whole. The curve and burst readers do the same. An empty array is valid and
    // gives a gradient without keys, which evaluates to white.
    ColorGradient g;
    for (std::size_t i = 0; i < j.size(); ++i) {
        glm::vec<4, float> rgba{};
        const auto& k = j[i];
        bool ok = k.is_array() && k.size() == 5;
        // The loop runs only while ok holds, so an entry of the wrong type or size is never
        // indexed, and the first element that is not a number ends it.
        for (std::size_t c = 0; ok && c < 5; ++c) ok = k[c].is_number();
        if (!ok) {
            problem = "[" + std::to_string(i) + "] expects [time, r, g, b, a], got " + Describe(k);
            return false;
        }
        // The time comes first, so channel c sits at index c + 1: [0.5, 1, 0, 0, 1] is opaque red
        // at half of the life.
        for (int c = 0; c < 4; ++c) rgba[c] = k[static_cast<std::size_t>(c) + 1].get<float>();
        g.keys.push_back({k[0].get<float>(), rgba});
    }
    if (!CheckAscending(g.keys, problem)) return false;
    out = std::move(g);
    return true;
}

// [[t, value], ...]
bool ReadCurve(const nlohmann::json& j, LifeCurve& out, std::string& problem) {
    if (!j.is_array()) {
        problem = "expects an array of [time, value], got " + Describe(j);
        return false;
    }
    LifeCurve curve;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& k = j[i];
        // The order of the tests matters: k is known to be an array of two before its elements are
        // looked at.
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
            problem = "[" + std::to_string(i) + "] expects [time, value], got " + Describe(k);
            return false;
        }
        curve.keys.push_back({k[0].get<float>(), k[1].get<float>()});
    }
    if (!CheckAscending(curve.keys, problem)) return false;
    out = std::move(curve);
    return true;
}

// [{"time": 0, "count": 30}, ...]
bool ReadBursts(const nlohmann::json& j, std::vector<ParticleBurst>& out, std::string& problem) {
    if (!j.is_array()) {
        problem = "expects an array of {\"time\": seconds, \"count\": n}, got " + Describe(j);
        return false;
    }
    std::vector<ParticleBurst> bursts;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& b = j[i];
        // The size must match the known keys exactly, so a misspelt or extra key is refused
        // instead of ignored: {"count": 30, "tiem": 1} has two members where one is expected. The
        // count must be written as an integer; 30.0 does not pass.
        if (!b.is_object() || !b.contains("count") || !b["count"].is_number_integer() || b["count"].get<int>() < 0 ||
            (b.contains("time") && !b["time"].is_number()) || b.size() != (b.contains("time") ? 2u : 1u)) {
            problem = "[" + std::to_string(i) + "] expects {\"time\": seconds, \"count\": n >= 0}, got " + Describe(b);
            return false;
        }
        // A burst without a time fires at the start of the cycle. The list needs no order, because
        // FireBursts tests each burst against the window.
        bursts.push_back({b.value("time", 0.0f), b["count"].get<int>()});
    }
    out = std::move(bursts);
    return true;
}

// Builds the reader and the copier of one range setting from a pointer to its member, so the range
// fields share one format and one error text. The pointer is captured by value, so neither
// function depends on this call's locals.
ComponentTypeBuilder<ParticleSystem>& Ranged(ComponentTypeBuilder<ParticleSystem>& b, const char* name,
                                             MinMax ParticleSystem::*member) {
    return b.Custom(
        name,
        [member](ParticleSystem& s, const nlohmann::json& j, std::string& problem) {
            return ReadMinMax(j, s.*member, problem);
        },
        [member](ParticleSystem& copy, const ParticleSystem& original) { copy.*member = original.*member; });
}

}  // namespace

// The names given here are the keys used in template JSON, so renaming one breaks the templates
// that set it. A custom field needs two functions: one reads JSON into a component, the other
// carries the setting from an original to its copy. A new setting left out here can't be set from
// a template.
void RegisterParticleSystemFields(ComponentRegistry& registry) {
    auto b = registry.Register<ParticleSystem>("ParticleSystem");
    b.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("randomSeed", &ParticleSystem::randomSeed);
    // Each of these takes a single number as well: 5 becomes the range 5 to 5, which Draw returns
    // without using the random stream.
    Ranged(b, "startLifetime", &ParticleSystem::startLifetime);
    Ranged(b, "startSpeed", &ParticleSystem::startSpeed);
    Ranged(b, "startSize", &ParticleSystem::startSize);
    Ranged(b, "startRotation", &ParticleSystem::startRotation);
    Ranged(b, "startAngularVelocity", &ParticleSystem::startAngularVelocity);
    // The list read replaces the bursts the component had; nothing is appended.
    b.Custom(
         "bursts", [](ParticleSystem& s, const nlohmann::json& j, std::string& p) { return ReadBursts(j, s.bursts, p); },
         [](ParticleSystem& c, const ParticleSystem& o) { c.bursts = o.bursts; })
        .Custom(
            "colorOverLifetime",
            [](ParticleSystem& s, const nlohmann::json& j, std::string& p) {
                return ReadGradient(j, s.colorOverLifetime, p);
            },
            [](ParticleSystem& c, const ParticleSystem& o) { c.colorOverLifetime = o.colorOverLifetime; })
        .Custom(
            "sizeOverLifetime",
            [](ParticleSystem& s, const nlohmann::json& j, std::string& p) {
                return ReadCurve(j, s.sizeOverLifetime, p);
            },
            [](ParticleSystem& c, const ParticleSystem& o) { c.sizeOverLifetime = o.sizeOverLifetime; })
        .Custom(
            "shape",
            [](ParticleSystem& s, const nlohmann::json& j, std::string& p) {
                // Comparing JSON with a text is simply false for a number or an object, so other
                // types reach the error branch without throwing. The match is exact, and "Sphere"
                // is refused.
                if (j == "sphere") {
                    s.shape = EmitShape::Sphere;
                } else if (j == "cone") {
                    s.shape = EmitShape::Cone;
                } else {
                    p = "expects \"sphere\" or \"cone\", got " + Describe(j);
                    return false;
                }
                return true;
            },
            [](ParticleSystem& c, const ParticleSystem& o) { c.shape = o.shape; })
        .Custom(
            "simulationSpace",
            [](ParticleSystem& s, const nlohmann::json& j, std::string& p) {
                // The space goes through its setter, here and in the copier below, because a plain
                // assignment would leave live particles with coordinates of the old space. On a
                // component without particles only the mode changes.
                if (j == "local") {
                    s.SetSimulationSpace(SimulationSpace::Local);
                } else if (j == "world") {
                    s.SetSimulationSpace(SimulationSpace::World);
                } else {
                    p = "expects \"local\" or \"world\", got " + Describe(j);
                    return false;
                }
                return true;
            },
            [](ParticleSystem& c, const ParticleSystem& o) { c.SetSimulationSpace(o.simulationSpace()); });
}


}  // namespace engine
