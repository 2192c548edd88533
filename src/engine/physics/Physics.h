#pragma once

#include "engine/scene/Layers.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// Scene queries over the enabled colliders on active nodes, triggers included, at the nodes' poses at
// the moment of the call. Directions need not be unit length; a zero direction finds nothing to cast
// into. Lists are filled into the caller's vector (cleared first, its capacity reused). Hit lists are
// sorted by distance, ties in collider creation order; overlaps come in the order colliders were enabled.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit. A collider that contains the origin is not hit (the ray goes on to the next).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = Layers::All);
    // Every collider the ray enters, one hit each. Returns the count.
    static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& hits,
                          float maxDistance = Infinity, std::uint32_t layerMask = Layers::All);
    // Every collider touching the sphere, once per collider (a node with two colliders gives two).
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             std::uint32_t layerMask = Layers::All);
    static bool CheckSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = Layers::All);
    // The box swept along `direction` by up to maxDistance, one hit per collider met. Colliders the box
    // overlaps where it starts are hits at distance 0, with the collider's point nearest the start
    // centre and the normal against the sweep. Contacts with capsules and spheres are exact to
    // kSweepTolerance (Shape.h); with boxes exactly.
    static int BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                          std::vector<RaycastHit>& hits, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                          float maxDistance = Infinity, std::uint32_t layerMask = Layers::All);
};

} // namespace engine
