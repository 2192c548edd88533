#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis: `height` end to end (caps included), `radius` around the axis.
// The scale along the axis scales the height, the larger of the other two the radius.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::Y;

    Shape WorldShape() const override;
    void Reflect(Fields& f) override;
    void Awake() override;
};

} // namespace engine
