#pragma once

#include <cstdint>

namespace engine {

// Frame time of the running engine: scaled (game) and unscaled (interface animations) clocks.
class Time {
public:
    // Float frame steps summed in double fall short of a float time by rounding (three steps of 0.1f
    // stay below 0.3f): waits, tweens and clip events count a time this close as reached.
    static constexpr double kReachTolerance = 1e-5;

    static float DeltaTime() { return s_deltaTime; }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    // Seconds of scaled time since the engine started.
    static double Now() { return s_time; }
    static double UnscaledNow() { return s_unscaledTime; }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
    // Number of frames begun since the engine started; the first frame is 1.
    static std::int64_t FrameCount() { return s_frameCount; }

    // Called by the engine at the start of each frame.
    static void BeginFrame(float unscaledDelta);
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline float s_timeScale = 1.0f;
    static inline std::int64_t s_frameCount = 0;
};

} // namespace engine
