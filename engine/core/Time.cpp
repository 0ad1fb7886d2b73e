/*
 * Keeps the whole game clock in one struct that the frame loop advances and everyone else reads.
 * While the fixed-step flag is set, deltaTime() and time() answer from the fixed clock; the
 * unscaled values and the frame count do not change meaning.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, fixedTime = 0;
    int frame = 0;
    float fixedDelta = 0.02f;
    float scale = 1.0f;
    int targetFps = -1;
    bool inFixed = false;
};
Clock g_clock;
}  // namespace

float Time::deltaTime() { return g_clock.inFixed ? g_clock.fixedDelta : g_clock.delta; }
float Time::unscaledDeltaTime() { return g_clock.unscaledDelta; }
float Time::time() { return g_clock.inFixed ? g_clock.fixedTime : g_clock.time; }
float Time::unscaledTime() { return g_clock.unscaledTime; }
float Time::fixedTime() { return g_clock.fixedTime; }
int Time::frameCount() { return g_clock.frame; }
float Time::fixedDeltaTime() { return g_clock.fixedDelta; }
void Time::SetFixedDeltaTime(float s) { g_clock.fixedDelta = std::max(s, 0.0001f); }
float Time::timeScale() { return g_clock.scale; }
void Time::SetTimeScale(float s) { g_clock.scale = std::max(s, 0.0f); }
int Time::targetFrameRate() { return g_clock.targetFps; }
void Time::SetTargetFrameRate(int fps) { g_clock.targetFps = fps; }
float Time::maximumDeltaTime() { return 0.3333333f; }
bool Time::inFixedTimeStep() { return g_clock.inFixed; }

// Also puts time scale, fixed step and target frame rate back to their defaults.
void Time::Reset() { g_clock = Clock{}; }

void Time::BeginFrame(float unscaledDt) {
    g_clock.unscaledDelta = unscaledDt;
    // The cap applies before the scale: a 0.5 s frame at scale 2 advances scaled time by about
    // 0.667 s, while unscaled time gains the full 0.5 s.
    g_clock.delta = std::min(unscaledDt, maximumDeltaTime()) * g_clock.scale;
    g_clock.unscaledTime += unscaledDt;
    g_clock.time += g_clock.delta;
    ++g_clock.frame;
}

void Time::SetInFixedStep(bool inFixed) { g_clock.inFixed = inFixed; }
void Time::AdvanceFixedTime() { g_clock.fixedTime += g_clock.fixedDelta; }

}  // namespace eng
