#pragma once
// Quality: the frame-rate cap and resolution scale the game asks of the window backend.
// Process-wide values, like the engine's time settings; the headless run ignores them.
namespace engine::Quality {

// Frames per second the window loop waits for at most (0 or less: no cap). Default 45.
void SetTargetFrameRate(int framesPerSecond);
int targetFrameRate();

// Fraction of the window's pixels the scene is drawn at before it is scaled up to the
// window, clamped to 0.25..1. Default 1 (the start-up lowers it to 0.7).
void SetResolutionScale(float scale);
float resolutionScale();

}  // namespace engine::Quality
