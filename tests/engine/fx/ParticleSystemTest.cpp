/*
 * Checks when a particle system starts, emits, ends and fades by stepping a real engine at 60
 * frames a second and counting the particles. A test builds a configured system on an inactive
 * node, activates the node, runs simulated time and compares the count with what burst, rate and
 * lifetime predict. Unless a test changes them, the cycle lasts 0.5 s and a particle 1 s, so the
 * end of emission and the death of particles fall at different times and can be told apart.
 */
#include "engine/fx/ParticleSystem.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::ParticleSystem;

class Particles : public ::testing::Test {
protected:
    // The fixed seed gives each test the same random sequence, so checks on emitted directions
    // repeat from run to run.
    void SetUp() override { engine::Random::Seed(7); }
    // A system on an inactive node, configured before it first becomes active.
    ParticleSystem* Make(bool playOnAwake = true) {
        node = scene.CreateNode("fx");
        node->SetActive(false);
        ParticleSystem* ps = node->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->burstCount = 12;
        ps->rateOverTime = 0.0f;
        ps->duration = 0.5f;
        ps->startLifetime = 1.0f;
        return ps;
    }
    void Run(float seconds) {
        // Rounding rather than truncating keeps the frame count right when the float product lands
        // just under a whole number: 0.75 s gives 45 frames, 1.1 s gives 66.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) engine.Tick(1.0f / 60.0f);
    }
    engine::Engine engine;
    // Bound from the engine, so it must stay declared after it: members are initialised in
    // declaration order.
    engine::Scene& scene = engine.GetScene();
    engine::Node* node = nullptr;
};

TEST_F(Particles, PlayOnAwakeStartsEachTimeTheNodeBecomesActive) {
    ParticleSystem* ps = Make();
    Run(0.1f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    node->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 12);
    // Deactivating clears the effect; the next activation plays it again (a pooled hit effect).
    node->SetActive(false);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    node->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 12);
}

TEST_F(Particles, WithoutPlayOnAwakeItWaitsForPlay) {
    ParticleSystem* ps = Make(false);
    node->SetActive(true);
    Run(0.1f);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 12);
}

TEST_F(Particles, StopEndsEmissionAndLetsLiveParticlesFinish) {
    ParticleSystem* ps = Make();
    ps->looping = true;
    ps->rateOverTime = 30.0f;
    node->SetActive(true);
    Run(0.5f);
    const int live = ps->ParticleCount();
    // The first burst gives 12 and half a second at 30 a second adds about 15; with a 1 s lifetime
    // none has died yet.
    EXPECT_GT(live, 12);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Run(0.1f);
    EXPECT_LE(ps->ParticleCount(), live);
    EXPECT_GT(ps->ParticleCount(), 0);
    // Together with the 0.1 s above, 1.1 s have passed since Stop, longer than the 1 s lifetime.
    Run(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, AOneShotCycleEndsWhenItsParticlesHaveDied) {
    ParticleSystem* ps = Make();
    node->SetActive(true);
    Run(0.75f); // past the cycle, particles still alive
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 12);
    // Now at 1.25 s, past the lifetime of the burst. IsPlaying turns false with the last particle,
    // not with the end of the cycle.
    Run(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, LoopingRepeatsTheBurstEachCycle) {
    ParticleSystem* ps = Make();
    ps->looping = true;
    ps->startLifetime = 5.0f;
    node->SetActive(true);
    Run(1.1f); // cycles start at 0, 0.5 and 1.0
    // Three bursts of 12; the 5 s lifetime keeps the first one alive to be counted.
    EXPECT_EQ(ps->ParticleCount(), 36);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(Particles, RateEmitsOverTheCycleAndRespectsTheCap) {
    ParticleSystem* ps = Make();
    ps->burstCount = 0;
    ps->rateOverTime = 20.0f;
    ps->duration = 1.0f;
    ps->startLifetime = 5.0f;
    node->SetActive(true);
    Run(1.0f);
    EXPECT_NEAR(ps->ParticleCount(), 20, 1);
    Run(1.0f);
    EXPECT_NEAR(ps->ParticleCount(), 20, 1); // one cycle, no loop
    // Make points node at the new node, so the activation below starts only the capped system.
    ParticleSystem* capped = Make();
    capped->burstCount = 500;
    capped->maxParticles = 40;
    node->SetActive(true);
    EXPECT_EQ(capped->ParticleCount(), 40);
}

TEST_F(Particles, PlayWhilePlayingAddsANewBurstAndKeepsTheLiveOnes) {
    ParticleSystem* ps = Make();
    node->SetActive(true);
    Run(0.2f);
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 24);
}

TEST_F(Particles, ParticlesFlyInTheConeFallAndFade) {
    ParticleSystem* ps = Make();
    ps->spreadAngle = 10.0f;
    ps->startSpeed = 4.0f;
    ps->gravityModifier = 1.0f;
    node->SetPosition({2, 3, 4});
    node->SetEulerAngles({0, 90, 0}); // forward is +x
    node->SetActive(true);
    for (const auto& p : ps->Particles()) {
        EXPECT_EQ(p.position, glm::vec3(2, 3, 4));
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
        // 0.1746 rad is just over 10 degrees, so its cosine is the lower bound for a direction
        // inside the cone.
        EXPECT_GT(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), std::cos(0.1746f) - 1e-4f);
    }
    const float vy = ps->Particles()[0].velocity.y;
    Run(0.5f);
    // World-space particles stay behind when the emitter moves.
    node->SetPosition({-50, 0, 0});
    // One step after the jump, particles tied to the emitter would be near x -50 instead of beyond
    // 2.
    engine.Tick(1.0f / 60.0f);
    for (const auto& p : ps->Particles()) {
        EXPECT_GT(p.position.x, 2.0f);
        EXPECT_LT(p.velocity.y, vy - 4.0f);
        const glm::vec4 c = ps->ColorOf(p);
        EXPECT_NEAR(c.a, 1.0f - p.age / p.lifetime, 1e-5f);
    }
}

TEST_F(Particles, FollowsScaledTime) {
    ParticleSystem* ps = Make();
    node->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
    // Two seconds are twice the lifetime, so 12 survivors show that age stands still at scale 0.
    Run(2.0f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    engine::Time::SetTimeScale(1.0f);
    Run(1.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

} // namespace
