#pragma once
// ParticleSystem: a CPU particle emitter on a game object. It emits at a rate and in timed
// bursts over a cycle of `duration` seconds (repeated when looping), gives each particle a
// start lifetime, speed, size, rotation and colour, and ages them with colour and size over
// lifetime and optional gravity, on scaled frame time (after Update). Particles live in
// world space (they stay where they were emitted when the emitter moves) or in the
// emitter's local space (they move with it).
//
// Randomness comes from the system's own stream, seeded by `randomSeed` or, when that is 0,
// from the object's name and the order systems were made in since the Engine was created:
// the same run makes the same particles, and effects never draw from the game's Random.
//
// The renderer reads particles() and simulationToWorld(); game code may rewrite particles
// through GetParticles / SetParticles (homing effects do, each physics step).
//
// Template fields (all optional): duration, looping, playOnAwake, startLifetime,
// startSpeed, startSize, startRotation, startAngularVelocity (a number or [min, max]),
// startColor, gravityModifier, maxParticles, rateOverTime, bursts, shape, shapeRadius,
// coneAngle, colorOverLifetime, sizeOverLifetime, simulationSpace, randomSeed (data/README.md).
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/effects/Particle.h"
#include "engine/effects/ParticleCurves.h"

namespace engine {

enum class SimulationSpace { Local = 0, World = 1 };

// Where particles start and which way they fly, in the emitter's local space.
enum class EmitShape {
    Sphere = 0,  // anywhere inside shapeRadius, flying straight out from the centre
    Cone = 1,    // from a disc of shapeRadius facing +z, within coneAngle of +z
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 0;      // particles emitted at once
};

class ParticleSystem : public Behaviour {
public:
    // --- Settings (read every frame; change them at any time) ---------------------------
    float duration = 5.0f;        // seconds of one emission cycle
    bool looping = true;          // start a new cycle when one ends
    bool playOnAwake = true;      // Play when the object becomes active
    MinMax startLifetime{5.0f};   // seconds
    MinMax startSpeed{5.0f};      // metres per second along the shape's direction
    MinMax startSize{1.0f};       // metres
    MinMax startRotation{0.0f};   // degrees
    MinMax startAngularVelocity{0.0f};  // degrees per second
    glm::vec4 startColor{1.0f};   // rgba 0..1
    float gravityModifier = 0.0f; // multiple of world gravity (0, -9.81, 0) acting on particles
    int maxParticles = 1000;      // emission stops while this many are alive (0 to kMostParticles)
    // The most live particles one system may keep: a template asking for more is told and
    // held to it when the system wakes, so a bad number never reserves memory in
    // proportion to itself (the shipped effects keep at most 160).
    static constexpr int kMostParticles = 10000;
    float rateOverTime = 10.0f;   // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    EmitShape shape = EmitShape::Sphere;
    float shapeRadius = 0.0f;     // metres
    float coneAngle = 25.0f;      // degrees from +z (Cone)
    ColorGradient colorOverLifetime;  // multiplies startColor
    LifeCurve sizeOverLifetime;       // multiplies startSize
    std::uint32_t randomSeed = 0;     // 0: derived as described above; a set seed makes
                                      // every Play repeat the same particles

    // --- Playback ------------------------------------------------------------------------
    // Starts emitting from the beginning of a cycle (nothing if already playing).
    void Play();
    // Stops emitting; live particles age and die as usual.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the system by `dt` seconds (the engine calls it after Update with the
    // scaled frame time).
    void Simulate(float dt);

    // Emitting, or after a non-looping cycle ended, while particles are still alive.
    // False from Stop() on.
    bool IsPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Has live particles or is emitting.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // --- Particles -----------------------------------------------------------------------
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The live particles, oldest first (valid until the next change to the system).
    std::span<const Particle> particles() const { return particles_; }
    // Copies up to out.size() live particles into `out`; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles with `in` (at most maxParticles of them).
    void SetParticles(std::span<const Particle> in);

    SimulationSpace simulationSpace() const { return space_; }
    // Switching space keeps live particles where they are in the world.
    void SetSimulationSpace(SimulationSpace space);
    // Maps particle positions to the world: identity in world space, the emitter's
    // local-to-world matrix in local space.
    glm::mat4 simulationToWorld() const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void EnsureSeeded();
    void EmitOne();
    void FireBursts(float from, float to);  // bursts with from <= time < to
    std::uint64_t NextRandom();
    float RandomUnit();  // [0, 1)
    float Draw(const MinMax& range);

    std::vector<Particle> particles_;
    SimulationSpace space_ = SimulationSpace::Local;
    bool playing_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
    std::uint64_t rng_ = 0;
    std::uint32_t seedUsed_ = 0;
};

}  // namespace engine
