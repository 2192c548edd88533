/*
 * Builds the sphere in world space on each call from the node's current transform; absolute values
 * keep a mirrored node or negative radius usable.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape SphereCollider::WorldShape() const {
    const Node& n = *GetNode();
    const glm::vec3 s = glm::abs(n.LossyScale());
    return Shape::Sphere(n.TransformPoint(center), std::abs(radius) * std::max({s.x, s.y, s.z}));
}

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Field("radius", radius);
}

} // namespace engine
