/*
 * Turns waypoints into a smooth curve that can be walked at constant speed. Build samples the
 * curve at even parameter steps and stores the running length at each sample; At searches that
 * table for a wanted length and converts it back into a segment and parameter for Curve. The table
 * must match the points, so both are rebuilt and cleared together.
 */
#include "engine/tween/TweenPath.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

void TweenPath::Build(const glm::vec3& start, std::span<const glm::vec3> points) {
    m_points.clear();
    m_points.push_back(start);
    m_points.insert(m_points.end(), points.begin(), points.end());
    m_lengths.clear();
    const int segments = static_cast<int>(m_points.size()) - 1;
    float total = 0.0f;
    // Sample 0 is the start, so n segments give 10n + 1 entries. Without points the table is just
    // this zero, and At returns the start.
    m_lengths.push_back(0.0f);
    glm::vec3 previous = m_points.front();
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= kResolution; ++i) {
            const glm::vec3 p = Curve(s, static_cast<float>(i) / kResolution);
            total += glm::distance(previous, p);
            m_lengths.push_back(total);
            previous = p;
        }
    }
}

void TweenPath::Clear() {
    m_points.clear();
    m_lengths.clear();
}

glm::vec3 TweenPath::Curve(int segment, float t) const {
    // End tangents come from mirrored phantom points, so the curve leaves and reaches the ends straight.
    const int last = static_cast<int>(m_points.size()) - 1;
    const glm::vec3& p1 = m_points[static_cast<std::size_t>(segment)];
    const glm::vec3& p2 = m_points[static_cast<std::size_t>(segment + 1)];
    // With p1 at 0 and p2 at 2 on one axis, the phantom point before the start lies at -2.
    const glm::vec3 p0 = segment > 0 ? m_points[static_cast<std::size_t>(segment - 1)] : 2.0f * p1 - p2;
    const glm::vec3 p3 =
        segment + 2 <= last ? m_points[static_cast<std::size_t>(segment + 2)] : 2.0f * p2 - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 TweenPath::At(float u) const {
    if (m_points.empty()) return glm::vec3(0.0f);
    // The ends are returned from the waypoints themselves, so they carry no rounding from the
    // table.
    if (m_points.size() == 1 || u <= 0.0f) return m_points.front();
    if (u >= 1.0f) return m_points.back();
    const float target = u * Length();
    // The first sample at or past the target length, then the curve parameter between it and the one before.
    const auto it = std::lower_bound(m_lengths.begin() + 1, m_lengths.end(), target);
    // At least 1, because the search starts at the second entry; the entry before it therefore
    // exists.
    const int sample = static_cast<int>(it - m_lengths.begin());
    const float before = m_lengths[static_cast<std::size_t>(sample - 1)];
    const float span = *it - before;
    // Coinciding waypoints give a stretch of zero length, which must not be divided by.
    const float within = span > 0.0f ? (target - before) / span : 0.0f;
    // If the target lies halfway between samples 13 and 14, sample is 14, the segment is 13 / 10 =
    // 1 and t is (3 + 0.5) / 10 = 0.35.
    const int segment = (sample - 1) / kResolution;
    const float t = (static_cast<float>((sample - 1) % kResolution) + within) / kResolution;
    return Curve(segment, t);
}

} // namespace engine
