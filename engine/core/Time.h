#pragma once

namespace eng {

/// Game time, stepped by the world's frame loop. Inside FixedUpdate,
/// deltaTime reads the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();          ///< scaled seconds since the world started
    static float unscaledTime();
    static float fixedTime();
    static int frameCount();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static int targetFrameRate();  ///< -1 means no limit
    static void SetTargetFrameRate(int fps);
    /// The longest scaled frame the fixed steps catch up on (spiral-of-death guard).
    static float maximumDeltaTime();
    static bool inFixedTimeStep();

    /// Frame loop only: resets the clock.
    static void Reset();
    /// Frame loop only: starts a frame of `unscaledDt` seconds.
    static void BeginFrame(float unscaledDt);
    /// Frame loop only: enters or leaves a fixed step.
    static void SetInFixedStep(bool inFixed);
    static void AdvanceFixedTime();
};

}  // namespace eng
