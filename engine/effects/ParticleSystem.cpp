/*
 * Emits particles from a cone or sphere, then ages, moves, colours and sizes them on the CPU. Play
 * resets the cycle clock, and LateUpdate feeds scaled time to Simulate, which moves existing
 * particles before it emits new ones. Bursts, the steady rate and direct Emit calls all end in
 * EmitOne, which enforces the particle cap. The random choices share one stream, so adding or
 * reordering a draw changes all that follow.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

// The SplitMix64 step: the addition and mixing turn neighbouring seeds such as 1 and 2 into
// unrelated values. Unsigned overflow simply wraps, as the algorithm expects.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Systems seeded automatically since the current Engine was created.
std::uint64_t AutoSeedIndex() {
    // The count restarts when the engine serial changes, so systems seeded in the same order under
    // a new Engine get the same indices again.
    static std::uint64_t serial = 0;
    static std::uint64_t index = 0;
    const std::uint64_t now = Engine::Current() ? Engine::Current()->serial() : 0;
    if (now != serial) {
        serial = now;
        index = 0;
    }
    return ++index;
}

std::uint64_t NameHash(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a: stable across builds, unlike std::hash
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

void ParticleSystem::Awake() {
    EnsureSeeded();
    if (maxParticles < 0 || maxParticles > kMostParticles) {
        // Clamped before the reserve below, where a negative value cast to size_t would become
        // enormous.
        const int held = std::clamp(maxParticles, 0, kMostParticles);
        Log::Warnf("ParticleSystem \"{}\": maxParticles {} is outside 0 to {}; using {}", gameObject().name(),
                   maxParticles, kMostParticles, held);
        maxParticles = held;
    }
    particles_.reserve(static_cast<std::size_t>(maxParticles));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::LateUpdate() {
    const Engine* engine = Engine::Current();
    if (engine && !engine->effectsSimulated()) return;  // nobody draws them: they stay as they are
    Simulate(Time::deltaTime());
}

void ParticleSystem::EnsureSeeded() {
    // A set seed restarts the stream whenever it changes; the automatic one is drawn once.
    if (seeded_ && (randomSeed == 0 || randomSeed == seedUsed_)) return;
    seeded_ = true;
    seedUsed_ = randomSeed;
    // The index goes into the upper 32 bits, so systems sharing a name still differ: index 1 flips
    // bit 32 of the hash, index 2 flips bit 33.
    const std::uint64_t base =
        randomSeed != 0 ? randomSeed : (NameHash(attached() ? name() : std::string()) ^ (AutoSeedIndex() << 32));
    rng_ = SplitMix(base);
}

std::uint64_t ParticleSystem::NextRandom() {
    rng_ = SplitMix(rng_);
    return rng_;
}

// Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
// round up to 1.
float ParticleSystem::RandomUnit() { return static_cast<float>(NextRandom() >> 40) / static_cast<float>(1u << 24); }

float ParticleSystem::Draw(const MinMax& range) {
    // A constant range consumes no random number, so widening it shifts every later draw.
    if (range.min == range.max) return range.min;
    return range.min + (range.max - range.min) * RandomUnit();
}

void ParticleSystem::Play() {
    // Calling this during play changes nothing; after Stop it restarts the cycle and keeps
    // particles still alive.
    if (playing_) return;
    if (randomSeed != 0) seeded_ = false;  // each play of a seeded system repeats itself
    EnsureSeeded();
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
}

// Ends emission only: Simulate does not test playing_, so living particles still age and die.
// Clear removes them at once.
void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    EnsureSeeded();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap the request is dropped before any draw, so it leaves the random stream untouched.
    if (particleCount() >= maxParticles) return;
    glm::vec3 dir;
    glm::vec3 pos;
    if (shape == EmitShape::Cone) {
        const float around = RandomUnit() * glm::two_pi<float>();
        const float tilt = glm::radians(coneAngle) * RandomUnit();
        // The square root spreads points evenly by area: a draw of 0.25 gives half the radius, and
        // that inner disc is a quarter of the whole.
        const float r = shapeRadius * std::sqrt(RandomUnit());
        dir = {std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt)};
        pos = {r * std::cos(around), r * std::sin(around), 0.0f};
    } else {
        // A uniform direction: z uniform in [-1, 1], angle uniform around it.
        const float z = 2.0f * RandomUnit() - 1.0f;
        const float around = RandomUnit() * glm::two_pi<float>();
        // Rounding could push 1 - z * z just below zero, and the square root would then give NaN.
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {s * std::cos(around), s * std::sin(around), z};
        pos = dir * (shapeRadius * RandomUnit());
    }
    Particle p;
    const float speed = Draw(startSpeed);
    p.startLifetime = std::max(Draw(startLifetime), 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(startAngularVelocity);
    p.startColor = startColor;
    p.color = startColor * colorOverLifetime.Evaluate(0.0f);
    p.size = p.startSize * sizeOverLifetime.Evaluate(0.0f);
    if (space_ == SimulationSpace::World && attached()) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // Zero-lifetime particles are discarded only after all their draws, so they advance the stream
    // like any other.
    if (p.startLifetime > 0.0f) particles_.push_back(p);
}

// The window includes its start but not its end, so a burst at 0.5 on the border of two frames
// fires once, in the later one. Windows stop at the cycle's end, so a burst time must lie below
// the duration to fire.
void ParticleSystem::FireBursts(float from, float to) {
    for (const ParticleBurst& b : bursts) {
        if (b.time >= from && b.time < to) Emit(b.count);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move the particles alive before this frame; the dead leave, order kept.
    glm::vec3 gravity = kGravity * gravityModifier;
    // Local particles store local velocities, so world-down gravity has to be turned into the
    // emitter's space first.
    if (space_ == SimulationSpace::Local && attached() && gravityModifier != 0.0f) {
        gravity = transform().InverseTransformDirection(gravity);
    }
    // Compacts in place: kept never passes i, so no unread particle is overwritten. If the second
    // of three dies, the third moves into its slot.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        // Velocity changes before position and the new velocity is used: from rest with dt 0.1 and
        // modifier 1, it becomes -0.981 and the particle drops 0.0981 in that step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float life = p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
        p.color = p.startColor * colorOverLifetime.Evaluate(life);
        p.size = p.startSize * sizeOverLifetime.Evaluate(life);
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (emitting_) {
        // The 1 ms floor keeps the loop below finite, since subtracting a zero duration would
        // never bring the time under the cycle.
        const float cycle = std::max(duration, 1e-3f);
        float from = time_;
        float to = time_ + dt;
        float emitSeconds = 0.0f;
        // Splits a step that crosses the cycle's end. With cycle 1, time 0.9 and dt 0.3, bursts in
        // [0.9, 1) fire, then a looping system continues with [0, 0.2) and counts 0.3 s of
        // emission. A non-looping one stops after 0.1 s.
        while (to >= cycle && emitting_) {
            FireBursts(from, cycle);
            emitSeconds += cycle - from;
            if (looping) {
                to -= cycle;
                from = 0.0f;
            } else {
                emitting_ = false;
                to = cycle;
            }
        }
        if (emitting_) {
            FireBursts(from, to);
            emitSeconds += to - from;
            time_ = to;
        } else {
            time_ = cycle;
        }
        // The fraction carries over, so low rates still emit: at 10 per second and 0.016 s frames,
        // 0.16 builds up each frame and the seventh reaches 1.12, giving one particle and leaving
        // 0.12.
        emitCarry_ += rateOverTime * emitSeconds;
        const int n = static_cast<int>(std::floor(emitCarry_));
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    // A system that finished its cycle counts as playing until its last particle dies.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> in) {
    // A negative cap is raised to 0 before the unsigned cast; input beyond the cap is dropped.
    const std::size_t n = std::min(in.size(), static_cast<std::size_t>(std::max(maxParticles, 0)));
    particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::SetSimulationSpace(SimulationSpace space) {
    if (space == space_) return;
    if (attached()) {
        const Transform& t = transform();
        // Converts living particles with the current transform, so they keep their world placement
        // when the space changes.
        for (Particle& p : particles_) {
            if (space == SimulationSpace::World) {
                p.position = t.TransformPoint(p.position);
                p.velocity = t.TransformDirection(p.velocity);
            } else {
                p.position = t.InverseTransformPoint(p.position);
                p.velocity = t.InverseTransformDirection(p.velocity);
            }
        }
    }
    space_ = space;
}

glm::mat4 ParticleSystem::simulationToWorld() const {
    // World-space particles need no mapping, and an unattached system has no transform to ask.
    if (space_ == SimulationSpace::World || !attached()) return glm::mat4(1.0f);
    return transform().localToWorldMatrix();
}

}  // namespace engine
