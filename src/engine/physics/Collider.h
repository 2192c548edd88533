#pragma once

#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class Rigidbody;

// A volume on a node that queries hit and triggers watch. It takes the node's layer and world pose
// (lossy scale included); enabling and disabling go through Component::SetEnabled.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger raises enter/exit with every collider it starts or stops overlapping.
    bool isTrigger = false;
    // Offset of the volume in the node's local space.
    glm::vec3 center{0.0f};

    int Layer() const;
    virtual Shape WorldShape() const = 0;
    // The Rigidbody on the same node, or null.
    Rigidbody* AttachedRigidbody() const;
    // Creation order; breaks distance ties in queries and orders trigger events.
    std::uint32_t Id() const { return m_id; }

    void Reflect(Fields& f) override;
    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider();

private:
    friend class PhysicsWorld;

    std::uint32_t m_id;
    // Where the last trigger step placed it: unmoved since, its overlaps are those of that step.
    Shape m_placedShape;
    std::uint64_t m_placedStep = 0; // 0: not placed, or its pairs were dropped since
    bool m_placedAsTrigger = false;
    bool m_placedHears = false;
};

} // namespace engine
