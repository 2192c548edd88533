#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Node;
}
class BaseZombieView;
class BulletProxy;

// One launcher on the bus: its visible missile rises, a flying missile arcs onto the spot where the
// target stood at launch and blows up every zombie within reach there.
class MissileView {
public:
    static constexpr float Reach = 1.5f;
    static constexpr double Damage = 999.0;

    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    BulletProxy* launchTr = nullptr;

    explicit MissileView(engine::Node* _itemGo);

    void Launch(BaseZombieView& targetZombie);
    // The explosion at `pos`: "Hit 10" shown there, 999 damage to every zombie collider within reach.
    static void Explode(const glm::vec3& pos, const glm::vec3& forcePoint);
};
