/*
 * Keeps the physics world's collider list in step with each collider's life: enabling adds it,
 * disabling or destroying removes it.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
std::uint32_t g_nextId = 1;
}

// Ids count up from 1 in order of construction.
Collider::Collider() : m_id(g_nextId++) {}

// Scene::Clear frees nodes without disabling their components first.
Collider::~Collider() {
    // Otherwise the world would keep a dangling pointer. After OnDisable this finds nothing left
    // to remove.
    PhysicsWorld::Instance().RemoveCollider(this);
}

int Collider::Layer() const {
    return GetNode()->Layer();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetNode()->GetComponent<Rigidbody>();
}

void Collider::Reflect(Fields& f) {
    f.Field("isTrigger", isTrigger);
    f.Field("center", center);
}

void Collider::OnEnable() {
    PhysicsWorld::Instance().AddCollider(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Instance().RemoveCollider(this);
}

} // namespace engine
