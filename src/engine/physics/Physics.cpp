/*
 * Answers scene queries by walking the physics world's whole collider list, filtering by layer and
 * then testing each shape. Shapes are built from the nodes during the query, so no earlier physics
 * step is needed for them to be current. The ray queries put a cheap bounding-sphere test before
 * the exact one. RaycastAll and BoxCastAll collect their hits first and sort them at the end.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {
namespace {

bool InMask(const Collider& c, std::uint32_t mask) {
    return Layers::InMask(c.Layer(), mask);
}

// Scales (0, 0, 5) to (0, 0, 1). At a length of 1e-6 or less it returns false and leaves the
// output unset; the negated comparison makes a NaN length fail too.
bool Unit(const glm::vec3& direction, glm::vec3& unit) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f)) return false;
    unit = direction / len;
    return true;
}

// Cheap rejection of a shape whose bounding sphere the ray segment cannot reach.
bool RayMayReach(const Shape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance) {
    const glm::vec3 d = s.center - origin;
    const float r = s.BoundRadius();
    // Distance along the ray to the point nearest the centre, kept on the segment. With the ray
    // along x, a centre offset of (5, 3, 0) and maxDistance 4, this is 4 and the remainder is (1,
    // 3, 0): squared length 10, so a bounding radius of 3 is rejected.
    const float along = std::clamp(glm::dot(d, dir), 0.0f, maxDistance);
    const glm::vec3 off = d - dir * along;
    return glm::dot(off, off) <= r * r;
}

void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // The id settles equal distances, since std::sort does not keep the order of equal
        // elements.
        return a.distance != b.distance ? a.distance < b.distance : a.collider->Id() < b.collider->Id();
    });
}

} // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    glm::vec3 dir;
    if (!Unit(direction, dir) || maxDistance < 0.0f) return false;
    bool found = false;
    ShapeHit h;
    for (Collider* c : PhysicsWorld::Instance().Colliders()) {
        if (!InMask(*c, layerMask)) continue;
        const Shape s = c->WorldShape();
        if (!RayMayReach(s, origin, dir, maxDistance) || !RaycastShape(s, origin, dir, maxDistance, h))
            continue;
        // The caller's hit is read only once found is set, so its old contents don't matter. On an
        // exact tie the lower id wins, whatever the order of the list.
        if (found &&
            (h.distance > hit.distance || (h.distance == hit.distance && c->Id() > hit.collider->Id())))
            continue;
        hit = {h.point, h.normal, h.distance, c};
        found = true;
    }
    return found;
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, std::uint32_t layerMask) {
    hits.clear();
    glm::vec3 dir;
    if (!Unit(direction, dir) || maxDistance < 0.0f) return 0;
    ShapeHit h;
    for (Collider* c : PhysicsWorld::Instance().Colliders()) {
        if (!InMask(*c, layerMask)) continue;
        const Shape s = c->WorldShape();
        if (RayMayReach(s, origin, dir, maxDistance) && RaycastShape(s, origin, dir, maxDistance, h))
            hits.push_back({h.point, h.normal, h.distance, c});
    }
    SortHits(hits);
    return static_cast<int>(hits.size());
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                           std::uint32_t layerMask) {
    results.clear();
    // A negative radius finds nothing, while a radius of zero is still tested.
    if (radius < 0.0f) return 0;
    const Shape sphere = Shape::Sphere(center, radius);
    for (Collider* c : PhysicsWorld::Instance().Colliders())
        if (InMask(*c, layerMask) && ShapesOverlap(sphere, c->WorldShape())) results.push_back(c);
    return static_cast<int>(results.size());
}

// Same test as OverlapSphere, but it stops at the first match and needs no list.
bool Physics::CheckSphere(const glm::vec3& center, float radius, std::uint32_t layerMask) {
    if (radius < 0.0f) return false;
    const Shape sphere = Shape::Sphere(center, radius);
    for (Collider* c : PhysicsWorld::Instance().Colliders())
        if (InMask(*c, layerMask) && ShapesOverlap(sphere, c->WorldShape())) return true;
    return false;
}

int Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                        std::vector<RaycastHit>& hits, const glm::quat& orientation, float maxDistance,
                        std::uint32_t layerMask) {
    hits.clear();
    if (maxDistance < 0.0f) return 0;
    glm::vec3 dir;
    // Without a direction the sweep has no length: only what the box overlaps counts.
    if (!Unit(direction, dir)) {
        dir = glm::vec3(0.0f);
        // A length of zero also switches off SweepBox below, and the hits then carry a zero
        // normal.
        maxDistance = 0.0f;
    }
    // Normalised because a quaternion that is not of unit length would not convert to a pure
    // rotation.
    const Shape box = Shape::Box(center, glm::mat3_cast(glm::normalize(orientation)), glm::abs(halfExtents));
    ShapeHit h;
    for (Collider* c : PhysicsWorld::Instance().Colliders()) {
        if (!InMask(*c, layerMask)) continue;
        const Shape s = c->WorldShape();
        // Overlap is tested before the sweep, so a collider met at the start is listed once, and
        // its distance of 0 sorts it to the front.
        if (ShapesOverlap(box, s))
            hits.push_back({ClosestPoint(s, center), -dir, 0.0f, c});
        else if (maxDistance > 0.0f && SweepBox(box, dir, maxDistance, s, h))
            hits.push_back({h.point, h.normal, h.distance, c});
    }
    SortHits(hits);
    return static_cast<int>(hits.size());
}

} // namespace engine
