#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis: `height` end to end (caps included), `radius` around the axis.
// The scale along the axis scales the height, the larger of the other two the radius.
class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    // The local axis it lies along: 0 x, 1 y, 2 z.
    int direction = 1;

    Shape WorldShape() const override;
    void Reflect(Fields& f) override;
    void Awake() override;
};

} // namespace engine
