/*
 * Gives static access to the clock values held by the current Engine. Getters fall back to default
 * values when there is no engine, while setters check their argument first and then need a live
 * engine to write to. Values are kept as doubles and mostly narrowed to float on the way out.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// What Time reports while no Engine is alive (a fresh engine's values).
const TimeState kNoEngine{};

const TimeState& Read() {
    Engine* engine = Engine::Current();
    return engine ? engine->time() : kNoEngine;
}

// Null tells the setter to drop its write, for the case where Log::Assert returns.
TimeState* Write(const char* what) {
    Engine* engine = Engine::Current();
    Log::Assert(engine != nullptr, fmt::format("Time::{}: no Engine is alive", what));
    return engine ? &engine->time() : nullptr;
}

}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }

// Picks the clock by phase: with fixedTime at 1.00 and frame time at 1.013, code inside a fixed
// step gets 1.00 and other code 1.013.
double Time::timeAsDouble() {
    const TimeState& t = Read();
    return t.inFixedStep ? t.fixedTime : t.time;
}

float Time::deltaTime() {
    const TimeState& t = Read();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}

float Time::unscaledDeltaTime() { return static_cast<float>(Read().unscaledDeltaTime); }
float Time::unscaledTime() { return static_cast<float>(Read().unscaledTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Read().fixedDeltaTime); }

// Zero is refused along with negatives, and the previous step length then stays in force.
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds <= 0.0f) {
        Log::Assert(false, fmt::format("Time::SetFixedDeltaTime({}): the step must be positive", seconds));
        return;
    }
    if (TimeState* t = Write("SetFixedDeltaTime")) t->fixedDeltaTime = seconds;
}

float Time::fixedTime() { return static_cast<float>(Read().fixedTime); }
float Time::timeScale() { return static_cast<float>(Read().timeScale); }

// Unlike the two duration setters, this one accepts 0, which pauses scaled time.
void Time::SetTimeScale(float scale) {
    if (scale < 0.0f) {
        Log::Assert(false, fmt::format("Time::SetTimeScale({}): the scale cannot be negative", scale));
        return;
    }
    if (TimeState* t = Write("SetTimeScale")) t->timeScale = scale;
}

float Time::maximumDeltaTime() { return static_cast<float>(Read().maximumDeltaTime); }

void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds <= 0.0f) {
        Log::Assert(false, fmt::format("Time::SetMaximumDeltaTime({}): must be positive", seconds));
        return;
    }
    if (TimeState* t = Write("SetMaximumDeltaTime")) t->maximumDeltaTime = seconds;
}

std::int64_t Time::frameCount() { return Read().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(Read().realtimeSinceStartup); }
// Keeps the precision that the float version loses in long runs: from 131072 seconds, about 36
// hours, neighbouring floats are 1/64 second apart.
double Time::realtimeSinceStartupAsDouble() { return Read().realtimeSinceStartup; }
bool Time::inFixedTimeStep() { return Read().inFixedStep; }

}  // namespace engine
