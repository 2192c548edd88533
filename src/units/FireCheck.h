#pragma once

#include "core/TimerProxy.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class ParticleSystem;
}

// A flame-gun's jet: its reach grows while firing and collapses after a stop, and a box swept along
// it damages every zombie inside ten times a second while the reach is past damageDist.
class FireCheck : public engine::Component {
    ENGINE_COMPONENT(FireCheck)
public:
    static constexpr float GrowSpeed = 5.0f;
    static constexpr float ShrinkSpeed = -20.0f;

    engine::ParticleSystem* firePs = nullptr;
    std::uint32_t shootLayer = 0;
    double Damage = 1.0;
    float Distance = 0.0f;
    float MaxDistance = 6.0f;
    float FireSpeed = ShrinkSpeed;
    float damageDist = 1.0f;
    glm::vec3 halfExtents{0.5f, 3.0f, 0.5f};
    std::optional<TimerProxy> damageTimer;

    void Reflect(engine::Fields& f) override;
    void Update() override;
    void OnDisable() override { Distance = 0.0f; }

    void Init(engine::ParticleSystem* ps, std::uint32_t _shootLayer);
    void SetDamage(double damage);
    void StartFire();
    void StopFire();
    void ReFire() { Distance = 0.0f; }

private:
    void CheckDamage(float length);
    std::vector<engine::RaycastHit> m_hits;
};
