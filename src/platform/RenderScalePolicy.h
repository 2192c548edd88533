#pragma once

#include <array>
#include <cstddef>

namespace platform {

// Picks the render scale that holds the frame rate, from the time between frames as the player sees
// them (in a browser the GPU's load shows only there). Each second of frames is judged by its median:
// a slow second steps the scale down, never below the floor; seconds on time in a row step it back
// up. Between the two thresholds a second does neither. A step up that soon brings slow seconds back
// doubles the wait before the next try, so a load that fits only the lower scale does not flap.
class RenderScalePolicy {
public:
    struct Settings {
        float floor = 0.5f;
        float step = 0.125f;
        // Of the frame period the game asks for: above this a second is slow (20 ms at 60 Hz), at or
        // below that one it is on time (18 ms).
        double slow = 1.2;
        double onTime = 1.08;
        int secondsToStepUp = 3;
        int longestWait = 48;
    };

    RenderScalePolicy() = default;
    explicit RenderScalePolicy(const Settings& settings);

    // One frame, `intervalMs` after the one before, while the game asks for a frame every `periodMs`.
    // True when the scale changed with it.
    bool Add(double intervalMs, double periodMs);
    float Scale() const { return m_scale; }

private:
    // A second's worth of frames even at 240 Hz.
    static constexpr std::size_t kMaxFrames = 256;
    // Longer than this is a pause (the tab in the background, a hitch of the page), not a frame rate.
    static constexpr double kPauseMs = 250.0;

    bool Judge(double medianMs, double periodMs);

    Settings m_settings;
    std::array<double, kMaxFrames> m_frames{};
    std::size_t m_count = 0;
    double m_sum = 0.0;
    float m_scale = 1.0f;
    int m_onTime = 0;
    int m_wait = m_settings.secondsToStepUp;
    int m_sinceStepUp = -1; // seconds since the last step up, -1 when it has held or there was none
};

} // namespace platform
