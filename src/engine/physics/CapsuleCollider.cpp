/*
 * Builds the world capsule as two segment ends and a radius, and has Awake replace an axis that is
 * out of range.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

Shape CapsuleCollider::WorldShape() const {
    const Node& n = *GetNode();
    const glm::vec3 s = glm::abs(n.LossyScale());
    // Keeps the indexing below in range even if direction was changed after Awake.
    const int axis = std::clamp(direction, 0, 2);
    const float r = std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The height includes the caps: height 2 and radius 0.5 at scale 1 leave a half segment of
    // 0.5. A height below the diameter gives 0, which is a sphere.
    const float halfSegment = std::max(0.0f, 0.5f * std::abs(height) * s[axis] - r);
    glm::vec3 local(0.0f);
    local[axis] = 1.0f;
    const glm::vec3 along = n.Rotation() * local * halfSegment;
    const glm::vec3 c = n.TransformPoint(center);
    return Shape::Capsule(c - along, c + along, r);
}

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Field("radius", radius);
    f.Field("height", height);
    f.Field("direction", direction);
}

void CapsuleCollider::Awake() {
    if (direction >= 0 && direction <= 2) return;
    Log::Error("CapsuleCollider on " + GetNode()->Path() + ": direction must be 0 (x), 1 (y) or 2 (z), not " +
               std::to_string(direction) + "; using 1 (y)");
    direction = 1;
}

} // namespace engine
