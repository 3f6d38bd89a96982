/*
 * Keeps two settings in file-local variables; the scale is clamped when set, while the frame rate
 * is stored as given.
 */
#include "engine/render/Quality.h"

#include <algorithm>

namespace engine::Quality {
namespace {

int frameRate = 45;
float scaleValue = 1.0f;

}  // namespace

void SetTargetFrameRate(int framesPerSecond) { frameRate = framesPerSecond; }
int targetFrameRate() { return frameRate; }

void SetResolutionScale(float scale) { scaleValue = std::clamp(scale, 0.25f, 1.0f); }
float resolutionScale() { return scaleValue; }

}  // namespace engine::Quality
