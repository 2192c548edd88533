#pragma once

#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace engine {

// A Catmull-Rom curve through waypoints, walked at constant speed: positions are looked up by the
// fraction of the curve's arc length. Rebuilding reuses the storage, so a pooled path stops allocating.
class TweenPath {
public:
    // The curve starts at `start` and passes through every point in order.
    void Build(const glm::vec3& start, std::span<const glm::vec3> points);
    void Clear();

    // The point at fraction u of the arc length (clamped to [0, 1]); exactly the last waypoint at 1.
    glm::vec3 At(float u) const;
    float Length() const { return m_lengths.empty() ? 0.0f : m_lengths.back(); }

    // Samples per curve segment for the arc-length table.
    static constexpr int kResolution = 10;

private:
    glm::vec3 Curve(int segment, float t) const;

    std::vector<glm::vec3> m_points;
    std::vector<float> m_lengths; // arc length at each sample; sample i is segment i / R at t = (i % R) / R
};

} // namespace engine
