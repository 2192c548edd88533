#pragma once

#include "engine/scene/Component.h"
#include "engine/view/LiveList.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

// A point emitter of camera-facing square particles: a burst at the start of each cycle and/or a
// steady rate, shot into a cone around the node's forward axis, pulled by gravity, fading from the
// start to the end colour over their life. Simulated on scaled time in the frame's update.
// Play while playing starts a new cycle (a new burst) and keeps the live particles; Stop ends
// emission at once and lets the live particles finish; deactivating the node clears them.
class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    struct Particle {
        glm::vec3 position; // world space, or the node's local space without worldSpace
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    ~ParticleSystem() override;

    bool playOnAwake = true; // play each time the node becomes active
    float duration = 1.0f;   // seconds of one emission cycle
    bool looping = false;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 0.2f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 0.0f; // multiple of 9.81 units/s² downward
    float spreadAngle = 25.0f;    // half-angle of the emission cone in degrees; 180 emits all around
    float rateOverTime = 10.0f;   // particles per second while emitting
    int burstCount = 0;           // particles at the start of each cycle
    int maxParticles = 100;
    bool worldSpace = true; // live particles stay where they were emitted when the node moves

    void Play();
    void Stop();
    // True from Play until Stop, or until a non-looping cycle has ended and its particles have died.
    bool IsPlaying() const;
    // Emitting or with live particles.
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    // Advances the simulation; the frame's update calls it with the scaled frame time.
    void Simulate(float deltaTime);

    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    glm::vec4 ColorOf(const Particle& p) const;

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    LiveSlot m_live; // in LiveList<ParticleSystem>
    void Emit(int count);

    std::vector<Particle> m_particles;
    bool m_emitting = false;
    bool m_stopped = true;
    float m_cycleTime = 0.0f;
    float m_rateCarry = 0.0f;
};

} // namespace engine
