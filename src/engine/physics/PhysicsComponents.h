#pragma once

namespace engine {

// Makes BoxCollider, SphereCollider, CapsuleCollider and Rigidbody known to templates, and starts the
// physics step.
void RegisterPhysicsComponents();

} // namespace engine
