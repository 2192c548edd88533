/*
 * Advances both clocks once per frame; the time scale slows or speeds only the scaled one, and
 * resetting restores it to 1.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    s_unscaledDeltaTime = unscaledDelta;
    s_deltaTime = unscaledDelta * s_timeScale;
    s_time += s_deltaTime;
    s_unscaledTime += s_unscaledDeltaTime;
    ++s_frameCount;
}

void Time::Reset() {
    s_deltaTime = s_unscaledDeltaTime = 0.0f;
    s_time = s_unscaledTime = 0.0;
    s_timeScale = 1.0f;
    s_frameCount = 0;
}

} // namespace engine
