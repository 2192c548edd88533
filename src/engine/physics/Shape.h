#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A collider's volume in world space, the one form every query and trigger test works on: an oriented
// box, or a capsule (a segment with a radius; a sphere is a capsule whose segment has zero length).
struct Shape {
    enum class Kind { Box, Capsule };

    static Shape Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfExtents);
    static Shape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);
    static Shape Sphere(const glm::vec3& center, float radius) { return Capsule(center, center, radius); }

    // Radius of a sphere around `center` that holds the whole shape.
    float BoundRadius() const;

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f}; // box centre; capsule segment midpoint
    glm::mat3 axes{1.0f};   // box: unit axes as columns
    glm::vec3 halfExtents{0.0f};
    glm::vec3 a{0.0f}; // capsule segment ends
    glm::vec3 b{0.0f};
    float radius = 0.0f;

    bool operator==(const Shape&) const = default;
};

struct ShapeHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// Ray with a unit direction, up to maxDistance. A shape that contains the origin is not hit.
bool RaycastShape(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  ShapeHit& hit);
// Touching counts as overlapping.
bool ShapesOverlap(const Shape& s, const Shape& t);
// First contact of `box` moved along the unit `direction` by up to maxDistance with `target`, which it must
// not overlap at the start. Box against box is exact (separating axes over time); against a capsule the
// contact distance is found by a convex search, exact to kSweepTolerance.
bool SweepBox(const Shape& box, const glm::vec3& direction, float maxDistance, const Shape& target,
              ShapeHit& hit);
inline constexpr float kSweepTolerance = 1e-4f;

glm::vec3 ClosestPoint(const Shape& shape, const glm::vec3& p);

// Squared distances with the parameters of the closest points (0 at the first end, 1 at the second).
float SqDistSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                           float& s, float& t);
float SqDistSegmentBox(const glm::vec3& p, const glm::vec3& q, const Shape& box, float& s);

} // namespace engine
