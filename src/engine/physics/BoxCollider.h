#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: `size` along the node's local axes, scaled by the node's lossy scale.
class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    glm::vec3 size{1.0f};

    Shape WorldShape() const override;
    void Reflect(Fields& f) override;
};

} // namespace engine
