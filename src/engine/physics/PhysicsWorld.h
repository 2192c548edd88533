#pragma once

#include "engine/frame/Engine.h"
#include "engine/physics/Shape.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

// The physics step of every frame: moves dynamic bodies, then compares trigger overlaps with the last
// frame and raises enter/exit. Only pairs with a trigger and with a node that hears trigger events are
// compared: no other pair could raise one. Also keeps the enabled colliders that queries search.
class PhysicsWorld final : public FrameSystem {
public:
    // Registered for Phase::Physics on first use.
    static PhysicsWorld& Instance();

    void Tick() override;
    void Reset() override;

    // Colliders and bodies join while enabled on an active node. Leaving drops a collider's trigger
    // pairs without an exit event.
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);

    // In the order they were enabled.
    const std::vector<Collider*>& Colliders() const { return m_colliders; }

private:
    PhysicsWorld() = default;

    struct Pair {
        std::uint64_t key; // lower collider id in the high half: sorts and compares pairs
        Collider* first;
        Collider* second;
    };
    // A collider's volume at this step, with its bounding sphere's extent along the sweep's axis.
    struct Placed {
        Collider* collider;
        Shape shape;
        float radius;
        float low;
        float high;
        std::uint32_t order; // place in m_colliders
        bool trigger;
        bool hears; // a component of its node takes trigger events
        bool still; // placed the same at the last step
    };
    struct Move {
        Rigidbody* body;
        int depth;
        glm::vec3 position;
        glm::quat rotation;
    };

    void StepBodies(float dt);
    void UpdateTriggers();
    void TestPair(const Placed& p, const Placed& q);
    static void Dispatch(Collider& self, Collider& other, bool enter);

    std::vector<Collider*> m_colliders;
    std::vector<Rigidbody*> m_bodies;
    std::uint64_t m_step = 0;     // trigger steps so far
    std::size_t m_lastPlaced = 0; // colliders placed at the last step
    std::vector<Pair> m_pairs;    // overlapping at the last step, sorted by key
    // Scratch of the step, kept for its capacity.
    std::vector<Pair> m_current;
    std::vector<Pair> m_entered;
    std::vector<Pair> m_exited;
    std::vector<Placed> m_placed;      // by minX
    std::vector<std::uint32_t> m_open; // indices in m_placed whose x extent the sweep is still inside
    std::vector<Move> m_moves;
    std::vector<const Collider*> m_statics;
};

} // namespace engine
