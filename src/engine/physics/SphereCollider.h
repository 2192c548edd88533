#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the node's largest scale axis scales its radius.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    Shape WorldShape() const override;
    void Reflect(Fields& f) override;
};

} // namespace engine
