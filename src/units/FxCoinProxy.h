#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace engine {
class Camera;
class Node;
class SpriteRenderer;
} // namespace engine

// One flying reward icon under the normal canvas: grows and scatters from where the reward appeared,
// then flies to its target and runs its arrival action once as it returns to the pool.
class FxCoinProxy : public engine::Component {
    ENGINE_COMPONENT(FxCoinProxy)
public:
    engine::SpriteRenderer* imgCoin = nullptr;
    glm::vec3 spawnPos{0.0f};
    glm::vec3 flyPos{0.0f};
    engine::Node* targetTr = nullptr;
    engine::Tween tweener;
    float size = 1.0f;
    float speed = 8.0f; // units per second while collecting
    std::function<void()> action;
    bool isLockTarget = false;

    void Reflect(engine::Fields& f) override;

    // Shows the sprite `iconStr` of the "UI" sprites at sorting order `sortLayer`.
    void Init(const std::string& iconStr, int sortLayer);
    // Grows to `_size` in 0.3 s while moving `radius` away from `_spawnPos` in a random direction of the
    // canvas plane (radius 0: stays); with isCollect it then collects.
    void Spawn(const glm::vec3& _spawnPos, engine::Node* _targetTr, float radius, float _size, bool isCollect,
               std::function<void()> _action, bool lockTarget);
    // Flies to the target: to its position at this moment, or, locked, to where the city camera shows
    // it on the normal canvas, followed at every step. Without a target (or once the target has been
    // recycled) it lands where it is.
    void Collect();
    // Stops moving and goes back to the pool.
    void Clear();

private:
    bool m_partsChecked = false;
    void Arrive();
    // The target's point on the normal canvas as the city camera shows it now (the last one seen once
    // the target is gone).
    glm::vec3 LockedPoint();

    engine::Tween m_scaleTw;
    engine::NodeRef m_target; // targetTr's life when the flight began
    glm::vec3 m_collectFrom{0.0f};
    glm::vec3 m_lockedPoint{0.0f}; // the last point seen while the target lived
    const engine::Camera* m_lockCamera = nullptr;
    engine::Node* m_lockCanvas = nullptr;
};
