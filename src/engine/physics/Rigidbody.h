#pragma once

#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

enum class ForceMode {
    Force,   // applied over the next physics step (scaled by its delta time)
    Impulse, // an instant change of momentum
};

// A free body for ragdoll bones: gravity, a ground plane at y = 0 and the static solid colliders (those
// not under a body, not triggers) it rests on, explosion and torque impulses. A dynamic body moves its node
// in the physics step; a kinematic one is left to whoever moves the node and keeps no velocity. Bodies do not
// collide with each other (no joints either).
class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    static constexpr float kGravity = -9.81f;

    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // Spin is clamped to this (radians per second) so strong torques do not blur a ragdoll.
    float maxAngularVelocity = 7.0f;
    bool useGravity = true;
    bool isKinematic = false;
    // Off: no ground contact and its node's colliders take no part in triggers.
    bool detectCollisions = true;
    // Ground contact: share of the normal speed kept on a bounce, and the Coulomb friction factor.
    float bounciness = 0.2f;
    float friction = 0.6f;

    // World-space, per second (angular: radians per second).
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};

    // Forces on a kinematic body are ignored.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `center`, full strength at the centre falling linearly to nothing at
    // `radius` (radius 0: full strength everywhere). The direction is taken from a centre lowered by
    // `upwardsModifier`, which lifts the body; distance and falloff use the real centre.
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    std::uint32_t Id() const { return m_id; }

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    // The new velocities and pose after `dt`, from the node's current pose.
    void Integrate(float dt, glm::vec3& position, glm::quat& rotation);
    // Lifts the node out of the ground plane and applies bounce, friction and rest.
    void ResolveGround();
    // Pushes the node out of each static box it overlaps, along the box axis of least overlap, with the
    // ground's bounce and friction about that axis.
    void ResolveStatic(const std::vector<const Collider*>& statics);
    // Bounce and friction of a contact whose surface faces along the unit `normal`; then rest.
    void Respond(const glm::vec3& normal);
    // Rotational inertia per unit of mass, from the size of the node's colliders.
    float InertiaRadius() const;

    std::uint32_t m_id;
    glm::vec3 m_force{0.0f};
    glm::vec3 m_torque{0.0f};
};

} // namespace engine
