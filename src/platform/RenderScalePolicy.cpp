/*
 * Gathers frame intervals for about a second, then turns their median into at most one step of the
 * scale. Add filters and collects, Judge compares and keeps the counters that delay a step up.
 * Both return true just when the scale changed.
 */
#include "platform/RenderScalePolicy.h"

#include <algorithm>

namespace platform {

RenderScalePolicy::RenderScalePolicy(const Settings& settings)
    : m_settings(settings), m_wait(settings.secondsToStepUp) {}

bool RenderScalePolicy::Add(double intervalMs, double periodMs) {
    // The negated test also rejects NaN.
    if (!(intervalMs > 0.0) || intervalMs > kPauseMs) return false;
    m_frames[m_count++] = intervalMs;
    m_sum += intervalMs;
    // At 16 ms a frame the sum passes 1000 on frame 63; the count limit keeps m_frames from
    // overrunning.
    if (m_sum < 1000.0 && m_count < kMaxFrames) return false;
    const auto middle = m_frames.begin() + static_cast<std::ptrdiff_t>(m_count / 2);
    std::nth_element(m_frames.begin(), middle, m_frames.begin() + static_cast<std::ptrdiff_t>(m_count));
    const double median = *middle;
    m_count = 0;
    m_sum = 0.0;
    return Judge(median, periodMs);
}

bool RenderScalePolicy::Judge(double medianMs, double periodMs) {
    const Settings& s = m_settings;
    if (m_sinceStepUp >= 0 && ++m_sinceStepUp > s.longestWait) {
        // The last step up has held: the next slow spell starts from a short wait again.
        m_sinceStepUp = -1;
        m_wait = s.secondsToStepUp;
    }
    if (medianMs > periodMs * s.slow) {
        m_onTime = 0;
        // Slow again soon after a step up: the wait grows 3, 6, 12, 24, 48.
        if (m_sinceStepUp >= 0) m_wait = std::min(m_wait * 2, s.longestWait);
        m_sinceStepUp = -1;
        const float lower = std::max(s.floor, m_scale - s.step);
        if (lower >= m_scale) return false;
        m_scale = lower;
        return true;
    }
    if (medianMs > periodMs * s.onTime || m_scale >= 1.0f) {
        m_onTime = 0;
        return false;
    }
    if (++m_onTime < m_wait) return false;
    m_onTime = 0;
    m_scale = std::min(1.0f, m_scale + s.step);
    m_sinceStepUp = 0;
    return true;
}

} // namespace platform
