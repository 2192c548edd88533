#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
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

constexpr float kSweepPad = 1e-4f;

int Depth(const Node* n) {
    int depth = 0;
    for (n = n->Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

// A component of the node takes trigger events.
bool Hears(const Node& node) {
    for (const auto& c : node.Components())
        if (c->FrameCalls() & kHearsTriggers) return true;
    return false;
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
    m_open.clear();
    m_moves.clear();
    // What was placed before is placed anew: the pairs it had are gone.
    ++m_step;
}

void PhysicsWorld::AddCollider(Collider* collider) {
    if (std::find(m_colliders.begin(), m_colliders.end(), collider) == m_colliders.end())
        m_colliders.push_back(collider);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    collider->m_placedStep = 0;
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
    // Sweep and prune along the axis the colliders spread most on: only colliders whose bounding
    // spheres overlap on it are compared, and only pairs with a trigger among them.
    m_placed.clear();
    ++m_step;
    bool anyTrigger = false;
    glm::vec3 lowest(Physics::Infinity), highest(-Physics::Infinity);
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        Collider* c = m_colliders[i];
        if (!TakesPart(*c)) continue;
        const Shape shape = c->WorldShape();
        // A pose gone to NaN or infinity overlaps nothing (and would break the sort).
        if (!std::isfinite(shape.center.x + shape.center.y + shape.center.z + shape.BoundRadius())) continue;
        const bool hears = Hears(*c->GetNode());
        const bool still = c->m_placedStep + 1 == m_step && c->m_placedAsTrigger == c->isTrigger &&
                           c->m_placedHears == hears && c->m_placedShape == shape;
        c->m_placedShape = shape;
        c->m_placedStep = m_step;
        c->m_placedAsTrigger = c->isTrigger;
        c->m_placedHears = hears;
        m_placed.push_back({c, shape, shape.BoundRadius(), 0.0f, 0.0f, static_cast<std::uint32_t>(i),
                            c->isTrigger, hears, still});
        anyTrigger = anyTrigger || c->isTrigger;
        lowest = glm::min(lowest, shape.center);
        highest = glm::max(highest, shape.center);
    }
    // The same colliders, none moved: the pairs are those of the last step, and nothing changed.
    const bool same = m_placed.size() == m_lastPlaced &&
                      std::all_of(m_placed.begin(), m_placed.end(), [](const Placed& p) { return p.still; });
    m_lastPlaced = m_placed.size();
    if (same) return;
    m_current.clear();
    if (anyTrigger) {
        const glm::vec3 spread = highest - lowest;
        const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
        // Padded so that rounding never parts a touching pair.
        for (Placed& p : m_placed) {
            const float pad = p.radius + kSweepPad * (1.0f + std::abs(p.shape.center[axis]));
            p.low = p.shape.center[axis] - pad;
            p.high = p.shape.center[axis] + pad;
        }
        std::sort(m_placed.begin(), m_placed.end(), [](const Placed& a, const Placed& b) {
            return a.low != b.low ? a.low < b.low : a.order < b.order;
        });
        m_open.clear();
        for (std::uint32_t i = 0; i < m_placed.size(); ++i) {
            const Placed& p = m_placed[i];
            std::size_t kept = 0;
            for (const std::uint32_t j : m_open) {
                const Placed& q = m_placed[j];
                if (q.high < p.low) continue;
                m_open[kept++] = j;
                if ((p.trigger || q.trigger) && (p.hears || q.hears)) TestPair(p, q);
            }
            m_open.resize(kept);
            m_open.push_back(i);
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

void PhysicsWorld::TestPair(const Placed& p, const Placed& q) {
    if (p.collider->GetNode() == q.collider->GetNode()) return;
    const float reach = p.radius + q.radius;
    const glm::vec3 d = p.shape.center - q.shape.center;
    if (glm::dot(d, d) > reach * reach) return;
    Collider* lo = p.collider->Id() < q.collider->Id() ? p.collider : q.collider;
    Collider* hi = lo == p.collider ? q.collider : p.collider;
    const std::uint64_t key = PairKey(*lo, *hi);
    bool overlap;
    if (p.still && q.still) {
        // Neither moved: the last step's answer holds.
        overlap = std::binary_search(m_pairs.begin(), m_pairs.end(), Pair{key, nullptr, nullptr},
                                     [](const Pair& a, const Pair& b) { return a.key < b.key; });
    } else {
        // The trigger's shape first; of two triggers, the one enabled first.
        const bool pFirst = p.trigger && (!q.trigger || p.order < q.order);
        overlap = pFirst ? ShapesOverlap(p.shape, q.shape) : ShapesOverlap(q.shape, p.shape);
    }
    if (overlap) m_current.push_back({key, lo, hi});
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
