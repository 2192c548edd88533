#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class BaseZombieView;

// A pooled projectile: moved by one tween at a time, with an action on arrival. A new move cancels
// the running one and its action; every tween ends with the projectile's life in the pool.
class BulletProxy : public engine::Component {
    ENGINE_COMPONENT(BulletProxy)
public:
    // What a gun's shot does on arrival, kept on the projectile so that firing builds no closure state.
    struct Strike {
        BaseZombieView* zombie = nullptr; // the one a bullet's ray met, if any
        engine::NodeRef node;
        std::uint32_t spawn = 0;
        double damage = 0.0;
        glm::vec3 force{0.0f};
        float offsetY = 0.0f;
    };

    std::function<void()> moveAction;
    Strike strike;
    engine::Tween moveTw;
    engine::Tween rotTw;
    engine::Tween scaleTw;

    ~BulletProxy() override;

    // Projectiles whose move is running, in the order they started.
    static const std::vector<BulletProxy*>& InFlight();

    void Init() {}
    // At `tr`'s world position; with `ChangeScale` also at its world scale.
    void SetPoint(const engine::Node& tr, bool ChangeScale);
    void MoveToTarget(bool isLocal, const glm::vec3& targetPos, float duration, std::function<void()> action,
                      engine::Ease ease);
    void MovePath(bool isLocal, std::span<const glm::vec3> path, float duration, std::function<void()> action,
                  engine::Ease ease);
    void MoveZ(bool isLocal, float targetZ, float duration, std::function<void()> action, engine::Ease ease);
    void LocalMove(const glm::vec3& target, float duration, std::function<void()> action,
                   engine::Ease ease = engine::Ease::OutQuad);
    void DoLocalRot(const glm::vec3& target, float duration, engine::Ease ease);
    void DoScale(const glm::vec3& target, float duration, engine::Ease ease);
    void Recycle();

private:
    void BeginMove(engine::Tween tween, std::function<void()> action, engine::Ease ease);
    void Land();
};
