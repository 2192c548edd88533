#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

std::uint64_t PairKey(const Collider& a, const Collider& b) {
    return (static_cast<std::uint64_t>(a.Id()) << 32) | b.Id();
}

// On a node that is or hangs under a rigid body.
bool UnderBody(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (n->GetComponent<Rigidbody>()) return true;
    return false;
}

int Depth(const Node* n) {
    int depth = 0;
    for (n = n->Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

// A body that does not detect collisions keeps its node's colliders out of triggers.
bool TakesPart(const Collider& c) {
    const Rigidbody* body = c.AttachedRigidbody();
    return !body || body->detectCollisions;
}

} // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld* world = [] {
        static PhysicsWorld w;
        Engine::RegisterSystem(Phase::Physics, &w);
        return &w;
    }();
    return *world;
}

void PhysicsWorld::Reset() {
    m_colliders.clear();
    m_bodies.clear();
    m_pairs.clear();
    m_current.clear();
    m_entered.clear();
    m_exited.clear();
    m_placed.clear();
    m_moves.clear();
}

void PhysicsWorld::AddCollider(Collider* collider) {
    if (std::find(m_colliders.begin(), m_colliders.end(), collider) == m_colliders.end())
        m_colliders.push_back(collider);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), collider), m_colliders.end());
    std::erase_if(m_pairs, [&](const Pair& p) { return p.first == collider || p.second == collider; });
}

void PhysicsWorld::AddBody(Rigidbody* body) {
    if (std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end()) m_bodies.push_back(body);
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), body), m_bodies.end());
}

void PhysicsWorld::Tick() {
    StepBodies(Time::DeltaTime());
    UpdateTriggers();
}

void PhysicsWorld::StepBodies(float dt) {
    // Every pose is read before any is written: a parent bone written first would drag its children.
    m_moves.clear();
    for (Rigidbody* body : m_bodies) {
        if (body->isKinematic) {
            body->velocity = body->angularVelocity = body->m_force = body->m_torque = glm::vec3(0.0f);
            continue;
        }
        Move m{body, Depth(body->GetNode()), {}, {}};
        body->Integrate(dt, m.position, m.rotation);
        m_moves.push_back(m);
    }
    std::sort(m_moves.begin(), m_moves.end(), [](const Move& a, const Move& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.body->Id() < b.body->Id();
    });
    // Solid colliders that no body moves: what bodies land on besides the ground.
    m_statics.clear();
    if (!m_moves.empty())
        for (const Collider* c : m_colliders)
            if (!c->isTrigger && !UnderBody(*c->GetNode())) m_statics.push_back(c);
    for (const Move& m : m_moves) {
        Node& n = *m.body->GetNode();
        n.SetPosition(m.position);
        n.SetRotation(m.rotation);
        if (!m.body->detectCollisions) continue;
        m.body->ResolveGround();
        m.body->ResolveStatic(m_statics);
    }
}

void PhysicsWorld::UpdateTriggers() {
    m_placed.clear();
    for (Collider* c : m_colliders) m_placed.push_back({c, c->WorldShape()});
    m_current.clear();
    // Each trigger against every other collider; a pair of triggers is met once, from the earlier one.
    for (std::size_t i = 0; i < m_placed.size(); ++i) {
        const Placed& a = m_placed[i];
        if (!a.collider->isTrigger) continue;
        for (std::size_t j = 0; j < m_placed.size(); ++j) {
            const Placed& b = m_placed[j];
            if (j == i || (b.collider->isTrigger && j < i)) continue;
            if (a.collider->GetNode() == b.collider->GetNode()) continue;
            const float reach = a.shape.BoundRadius() + b.shape.BoundRadius();
            const glm::vec3 d = a.shape.center - b.shape.center;
            if (glm::dot(d, d) > reach * reach) continue;
            if (!ShapesOverlap(a.shape, b.shape) || !TakesPart(*a.collider) || !TakesPart(*b.collider))
                continue;
            Collider* lo = a.collider->Id() < b.collider->Id() ? a.collider : b.collider;
            Collider* hi = lo == a.collider ? b.collider : a.collider;
            m_current.push_back({PairKey(*lo, *hi), lo, hi});
        }
    }
    const auto byKey = [](const Pair& a, const Pair& b) { return a.key < b.key; };
    std::sort(m_current.begin(), m_current.end(), byKey);
    m_entered.clear();
    m_exited.clear();
    std::set_difference(m_current.begin(), m_current.end(), m_pairs.begin(), m_pairs.end(),
                        std::back_inserter(m_entered), byKey);
    std::set_difference(m_pairs.begin(), m_pairs.end(), m_current.begin(), m_current.end(),
                        std::back_inserter(m_exited), byKey);
    m_pairs.swap(m_current);

    // Callbacks may disable colliders (which forgets their pairs) or move nodes; what they disable gets
    // no further event this step.
    for (const Pair& p : m_exited) {
        Dispatch(*p.first, *p.second, false);
        Dispatch(*p.second, *p.first, false);
    }
    for (const Pair& p : m_entered) {
        Dispatch(*p.first, *p.second, true);
        Dispatch(*p.second, *p.first, true);
    }
}

void PhysicsWorld::Dispatch(Collider& self, Collider& other, bool enter) {
    const auto& components = self.GetNode()->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!self.IsActiveAndEnabled() || !other.IsActiveAndEnabled()) return;
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}

} // namespace engine
