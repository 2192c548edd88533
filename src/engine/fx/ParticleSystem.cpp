/*
 * Emits, moves and ages point particles kept in one unordered vector. Update passes the frame time
 * to Simulate, which first emits by rate and cycle, then ages, drops and moves the particles. Play
 * restarts the cycle state and fires a burst through Emit; Stop only ends emission, while
 * OnDisable also clears the particles.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "engine/view/LiveList.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::~ParticleSystem() {
    LiveList<ParticleSystem>::Remove(m_live);
}

void ParticleSystem::Awake() {
    m_particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    LiveList<ParticleSystem>::Add(this, m_live);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    LiveList<ParticleSystem>::Remove(m_live);
    m_emitting = false;
    m_stopped = true;
    m_particles.clear();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
    m_particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    m_emitting = true;
    m_stopped = false;
    m_cycleTime = 0.0f;
    m_rateCarry = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    m_emitting = false;
    m_stopped = true;
}

bool ParticleSystem::IsPlaying() const {
    return !m_stopped && IsAlive();
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    // A lifetime of zero or less counts as fully aged, which avoids the division.
    const float t = p.lifetime > 0.0f ? glm::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, t);
}

void ParticleSystem::Emit(int count) {
    const Node* node = GetNode();
    const glm::vec3 origin = worldSpace ? node->Position() : glm::vec3(0.0f);
    const glm::quat turn = worldSpace ? node->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float cosSpread = std::cos(glm::radians(glm::clamp(spreadAngle, 0.0f, 180.0f)));
    // Once maxParticles are alive, the rest of the count is dropped, not deferred.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        // Uniform over the spherical cap around +z.
        const float cosTheta = 1.0f - Random::Value() * (1.0f - cosSpread);
        // Rounding can leave the difference just below zero, where sqrt would give NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Random::Range(0.0f, 6.2831853f);
        const glm::vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        m_particles.push_back({origin, turn * dir * startSpeed, 0.0f, startLifetime});
    }
}

void ParticleSystem::Simulate(float dt) {
    float remaining = dt;
    while (m_emitting && remaining > 0.0f) {
        // A long frame is split at cycle ends: with duration 1, cycle time 0.9 and dt 0.3, a
        // looping system steps 0.1, bursts, then steps 0.2.
        const float step = std::min(remaining, std::max(duration - m_cycleTime, 0.0f));
        m_rateCarry += rateOverTime * step;
        Emit(static_cast<int>(m_rateCarry));
        // Keeps the fraction for later steps: rate 10 over 0.25 s gives 2.5, so 2 are emitted and
        // 0.5 carries over.
        m_rateCarry -= std::floor(m_rateCarry);
        m_cycleTime += step;
        remaining -= step;
        if (m_cycleTime < duration) continue;
        // With a zero duration each step would be zero and the loop would never end, so emission
        // stops instead.
        if (looping && duration > 0.0f) {
            m_cycleTime = 0.0f;
            Emit(burstCount);
        } else {
            m_emitting = false;
        }
    }
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // Local particles turn with the node, so world down is rotated into its space.
    const glm::vec3 localGravity = worldSpace ? gravity : glm::inverse(GetNode()->Rotation()) * gravity;
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so order changes; i stays put to visit the moved
            // one next.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity += localGravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleSystem::Reflect(Fields& f) {
    f.Field("playOnAwake", playOnAwake);
    f.Field("duration", duration);
    f.Field("looping", looping);
    f.Field("startLifetime", startLifetime);
    f.Field("startSpeed", startSpeed);
    f.Field("startSize", startSize);
    f.Field("startColor", startColor);
    f.Field("endColor", endColor);
    f.Field("gravityModifier", gravityModifier);
    f.Field("spreadAngle", spreadAngle);
    f.Field("rateOverTime", rateOverTime);
    f.Field("burstCount", burstCount);
    f.Field("maxParticles", maxParticles);
    f.Field("worldSpace", worldSpace);
}

} // namespace engine
