/*
 * Builds the box's world shape from the node's current pose on each call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

Shape BoxCollider::WorldShape() const {
    const Node& n = *GetNode();
    // Half extents without sign: size 2 at scale -3 gives 3.
    return Shape::Box(n.TransformPoint(center), glm::mat3_cast(n.Rotation()),
                      0.5f * glm::abs(size * n.LossyScale()));
}

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Field("size", size);
}

} // namespace engine
