/*
 * Turns forces, impulses and contacts into the motion of one body. Torques and forces in the
 * default mode gather in the body until Integrate spends them, while impulses change the
 * velocities at once. Integrate only hands back the new pose; ResolveGround and ResolveStatic read
 * the pose from the node, so it has to be written there before they run. Both push the node out
 * along a normal and leave the change of velocity to Respond.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

std::uint32_t g_nextId = 1;

// Below this speed into the ground a contact does not bounce.
constexpr float kBounceSpeed = 0.5f;
// A body on the ground slower than this (linear and angular) stops.
constexpr float kRestSpeed = 0.05f;

// World height of the shape's lowest point. A box reaches down by the sum of its half extents
// projected on y: a unit cube turned 45 degrees about z reaches 0.5 * 0.707 * 2 = 0.707 below its
// centre.
float LowestPoint(const Shape& s) {
    if (s.kind == Shape::Kind::Capsule) return std::min(s.a.y, s.b.y) - s.radius;
    return s.center.y - s.halfExtents.x * std::abs(s.axes[0].y) - s.halfExtents.y * std::abs(s.axes[1].y) -
           s.halfExtents.z * std::abs(s.axes[2].y);
}

void ClampLength(glm::vec3& v, float max) {
    const float len = glm::length(v);
    if (len > max) v *= max / len;
}

// Stops at zero instead of reversing the vector, so friction can halt a motion but not drive it
// backwards.
void ReduceLength(glm::vec3& v, float by) {
    const float len = glm::length(v);
    v = len > by ? v * ((len - by) / len) : glm::vec3(0.0f);
}

} // namespace

Rigidbody::Rigidbody() : m_id(g_nextId++) {}

// A body that was never enabled also gets here, so RemoveBody has to accept one it does not hold.
Rigidbody::~Rigidbody() {
    PhysicsWorld::Instance().RemoveBody(this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    if (mode == ForceMode::Impulse)
        velocity += force / mass;
    else
        m_force += force;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    if (mode == ForceMode::Impulse) {
        const float r = InertiaRadius();
        // 0.4 * m * r^2 is the inertia of a solid sphere. With mass 1 and r 0.5 it is 0.1, so a
        // torque of 1 adds 10 rad/s, which the default limit cuts to 7.
        angularVelocity += torque / (0.4f * mass * r * r);
        ClampLength(angularVelocity, maxAngularVelocity);
    } else {
        m_torque += torque;
    }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic) return;
    const glm::vec3 position = GetNode()->Position();
    const float distance = glm::length(position - center);
    if (radius > 0.0f && distance > radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // With the body 3 to the side and a modifier of 4, this is (3, 4, 0): the push points mostly
    // up, while the falloff still uses distance 3.
    const glm::vec3 away = position - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(away);
    // A body right at the lowered centre has no direction to normalize, so it goes straight up.
    const glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Integrate(float dt, glm::vec3& position, glm::quat& rotation) {
    const Node& n = *GetNode();
    position = n.Position();
    rotation = n.Rotation();
    velocity += m_force * (dt / mass);
    if (useGravity) velocity.y += kGravity * dt;
    if (m_torque != glm::vec3(0.0f)) {
        const float r = InertiaRadius();
        angularVelocity += m_torque * (dt / (0.4f * mass * r * r));
    }
    // Gathered forces count for one step; a lasting push must be added again before each one.
    m_force = m_torque = glm::vec3(0.0f);
    // The floor of 0 keeps a large drag or a long step from reversing the motion.
    velocity *= std::max(0.0f, 1.0f - drag * dt);
    angularVelocity *= std::max(0.0f, 1.0f - angularDrag * dt);
    ClampLength(angularVelocity, maxAngularVelocity);
    position += velocity * dt;
    const glm::quat spin(0.0f, angularVelocity.x, angularVelocity.y, angularVelocity.z);
    // First-order step of the quaternion derivative, half of spin * rotation; spin on the left
    // makes it world-space. The sum is no longer of unit length, hence the normalize.
    rotation = glm::normalize(rotation + (spin * rotation) * (0.5f * dt));
}

void Rigidbody::ResolveGround() {
    Node& n = *GetNode();
    float lowest = std::numeric_limits<float>::infinity();
    for (const auto& c : n.Components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()); col && col->IsActiveAndEnabled())
            lowest = std::min(lowest, LowestPoint(col->WorldShape()));
    // Without an enabled collider the node's own position is the contact point.
    if (std::isinf(lowest)) lowest = n.Position().y;
    if (lowest >= 0.0f) return;
    n.SetPosition(n.Position() + glm::vec3(0.0f, -lowest, 0.0f));
    Respond({0.0f, 1.0f, 0.0f});
}

void Rigidbody::Respond(const glm::vec3& normal) {
    const float into = glm::dot(velocity, normal);
    if (into < 0.0f) {
        const float bounce = -into * bounciness;
        // Total change of normal speed: at bounciness 0.2, hitting at 4 gives 0.8 + 4 = 4.8, while
        // hitting at 2 would bounce at only 0.4, so it gives 2 and the body stays down.
        const float pushed = (bounce < kBounceSpeed ? 0.0f : bounce) - into;
        velocity += normal * pushed;
        // Coulomb friction: the surface's push limits how much sliding and spin it can take away.
        const glm::vec3 along = normal * glm::dot(velocity, normal);
        glm::vec3 sliding = velocity - along;
        ReduceLength(sliding, friction * pushed);
        velocity = along + sliding;
        ReduceLength(angularVelocity, friction * pushed / InertiaRadius());
    }
    if (glm::length(velocity) < kRestSpeed && glm::length(angularVelocity) < kRestSpeed) {
        velocity = glm::vec3(0.0f);
        angularVelocity = glm::vec3(0.0f);
    }
}

void Rigidbody::ResolveStatic(const std::vector<const Collider*>& statics) {
    Node& n = *GetNode();
    for (const Collider* wall : statics) {
        const Shape box = wall->WorldShape();
        if (box.kind != Shape::Kind::Box) continue;
        for (const auto& c : n.Components()) {
            const auto* col = dynamic_cast<const Collider*>(c.get());
            if (!col || !col->IsActiveAndEnabled() || col->isTrigger) continue;
            // Taken anew for each pair, since an earlier push may have moved the node.
            const Shape own = col->WorldShape();
            // The three box axes below cannot rule out every gap, such as one between skew edges,
            // so the full test comes first.
            if (!ShapesOverlap(own, box)) continue;
            // Separating distances along the box's axes; the smallest is the way out.
            float best = std::numeric_limits<float>::infinity();
            glm::vec3 normal(0.0f);
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 u = box.axes[k];
                const float reach = own.kind == Shape::Kind::Capsule
                                        ? std::abs(glm::dot(own.b - own.a, u)) * 0.5f + own.radius
                                        : own.halfExtents.x * std::abs(glm::dot(own.axes[0], u)) +
                                              own.halfExtents.y * std::abs(glm::dot(own.axes[1], u)) +
                                              own.halfExtents.z * std::abs(glm::dot(own.axes[2], u));
                const float d = glm::dot(own.center - box.center, u);
                // With reach 0.5, half extent 2 and d = -2.3 the overlap is 0.2, and the way out
                // is -u, the side the centre is on.
                const float overlap = reach + box.halfExtents[k] - std::abs(d);
                if (overlap < best) {
                    best = overlap;
                    normal = d < 0.0f ? -u : u;
                }
            }
            // Shapes that merely touch pass the overlap test with nothing left to push out.
            if (best <= 0.0f) continue;
            n.SetPosition(n.Position() + normal * best);
            Respond(normal);
        }
    }
}

float Rigidbody::InertiaRadius() const {
    float r = 0.0f;
    for (const auto& c : GetNode()->Components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()); col && col->IsActiveAndEnabled())
            r = std::max(r, col->WorldShape().BoundRadius());
    // Callers divide by this radius, so it must not be 0.
    return r > 0.0f ? r : 0.5f;
}

void Rigidbody::Reflect(Fields& f) {
    f.Field("mass", mass);
    f.Field("drag", drag);
    f.Field("angularDrag", angularDrag);
    f.Field("maxAngularVelocity", maxAngularVelocity);
    f.Field("useGravity", useGravity);
    f.Field("isKinematic", isKinematic);
    f.Field("detectCollisions", detectCollisions);
    f.Field("bounciness", bounciness);
    f.Field("friction", friction);
}

// Mass is a divisor in AddForce, AddTorque and Integrate. It is checked only here, so code that
// sets it later must keep it above 0.
void Rigidbody::Awake() {
    if (mass > 0.0f) return;
    Log::Error(
        fmt::format("Rigidbody on {}: mass must be above 0, not {}; using 1", GetNode()->Path(), mass));
    mass = 1.0f;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Instance().AddBody(this);
}

// Velocities and gathered forces are not cleared, so a body enabled again carries on with them.
void Rigidbody::OnDisable() {
    PhysicsWorld::Instance().RemoveBody(this);
}

} // namespace engine
