#pragma once

#include "core/TimerProxy.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class LineRenderer;
class Node;
class ParticleSystem;
} // namespace engine

// A laser-gun's beam: a two-point line that extends while firing, passes through every zombie on it,
// damages all of them ten times a second and shows a hit effect at each.
class LaserCheck : public engine::Component {
    ENGINE_COMPONENT(LaserCheck)
public:
    static constexpr float BeamSpeed = 80.0f;

    engine::LineRenderer* Laser = nullptr;
    float MainTextureLength = 1.0f;
    float NoiseTextureLength = 1.0f;
    glm::vec4 Length{1.0f};
    bool LaserSaver = false;
    engine::ParticleSystem* shootEffects = nullptr;
    std::uint32_t shootLayer = 0;
    double Damage = 1.0;
    std::optional<TimerProxy> damageTimer;
    float Distance = 0.0f;
    float MaxDistance = 15.0f;
    float FireSpeed = -BeamSpeed;
    std::vector<engine::Node*> hitEffects;

    void Reflect(engine::Fields& f) override;
    void Update() override;

    void Init(std::uint32_t _shootLayer);
    void SetDamage(double damage) { Damage = damage; }
    void StartFire() { FireSpeed = BeamSpeed; }
    void StopFire(bool isForce);
    void Recycle();

private:
    void BeamOff();
    engine::Node* HitEffect(std::size_t index);
    std::vector<engine::RaycastHit> m_hits;
};
