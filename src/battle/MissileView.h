#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Node;
class Parts;
struct TemplateRequires;
} // namespace engine
class BaseZombieView;
class BulletProxy;

// One launcher on the bus: its visible missile rises, a flying missile arcs onto the spot where the
// target stood at launch and blows up every zombie within reach there.
class MissileView {
public:
    static constexpr float Reach = 1.5f;
    static constexpr double Damage = 999.0;
    // What a blast looks like beyond its fire: a white flash, a ring a little wider than its reach, and the
    // camera's shake (seconds and strength), above any zombie's blow.
    static constexpr float RingRadius = Reach * 1.6f;
    static constexpr float FlashSize = 5.0f;
    static constexpr float BlastShake = 0.45f;

    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    BulletProxy* launchTr = nullptr;

    // What a launcher looks up below its node, each child of the bus's "Car/CarModel/Missile".
    static const engine::TemplateRequires& Declared();

    // Takes the launcher's parts, found complete through Declared().
    explicit MissileView(const engine::Parts& parts);

    void Launch(BaseZombieView& targetZombie);
    // The explosion at `pos`: "Hit 10" shown there, 999 damage to every zombie collider within reach.
    static void Explode(const glm::vec3& pos, const glm::vec3& forcePoint);
};
