/*
 * Drives rigid bodies through a small physics scene and checks where they end up: what a push does
 * to velocity, how frame steps turn velocity into motion, and what stops a fall. A test builds a
 * collider with a scene helper, puts a Rigidbody on its node, applies forces and then calls Tick
 * to advance whole frames of 1/60 s. Impulses show in the velocity before any Tick, while movement
 * and contacts need one. The ground lies at y = 0, and Lowest measures how near a collider comes
 * to it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::ForceMode;
using engine::Rigidbody;

// Asks for the point of the shape nearest to a target 10000 units straight below its centre. From
// that far away the nearest point is in practice the bottom one, however the shape is turned, so
// one measure serves boxes, spheres and capsules alike.
float Lowest(const engine::Collider& c) {
    const glm::vec3 centre = c.WorldShape().center;
    return engine::ClosestPoint(c.WorldShape(), centre - glm::vec3(0, 1e4f, 0)).y;
}

class Rigidbodies : public PhysicsScene {
protected:
    Rigidbody* Body(engine::Collider* collider, float mass = 1) {
        auto* body = collider->GetNode()->AddComponent<Rigidbody>();
        body->mass = mass;
        return body;
    }
};

// The distance for the falloff runs from the true centre, the direction from the lowered one,
// which is what lifts a body standing level with the blast. At (2, 1, 0) the distance is 2 of 5,
// leaving 1 - 2/5 = 0.6 of 50 / 2 = 25, so a speed of 15 along (2, 1, 0).
TEST_F(Rigidbodies, ExplosionPushesAwayAndUpWithLinearFalloff) {
    const glm::vec3 centre(0, 1, 0);
    struct Case {
        const char* name;
        glm::vec3 position;
        // 0 turns off both the cut-off and the falloff, so the body gets the full 25 at any
        // distance.
        float radius;
        bool kinematic;
        glm::vec3 velocity;
    };
    // Force 50 on a mass of 2; directions come from the centre lowered by 1.
    const Case cases[] = {
        {"two units away", {2, 1, 0}, 5, false, glm::normalize(glm::vec3(2, 1, 0)) * (25 * 0.6f)},
        {"behind, near the edge", {0, 1, -4}, 5, false, glm::normalize(glm::vec3(0, 1, -4)) * (25 * 0.2f)},
        {"at the centre: straight up", {0, 1, 0}, 5, false, {0, 25, 0}},
        {"beyond the radius", {6, 1, 0}, 5, false, {0, 0, 0}},
        {"radius 0 reaches everywhere", {6, 1, 0}, 0, false, glm::normalize(glm::vec3(6, 1, 0)) * 25.0f},
        {"kinematic", {2, 1, 0}, 5, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = Body(Sphere(c.name, c.position, 0.2f), 2);
        body->isKinematic = c.kinematic;
        // The velocity is read without a Tick, so gravity and contacts play no part and the bodies
        // of earlier cases can stay in the scene.
        body->AddExplosionForce(50, centre, c.radius, 1, ForceMode::Impulse);
        EXPECT_NEAR(glm::length(body->velocity - c.velocity), 0, 1e-4f);
    }
}

TEST_F(Rigidbodies, ForcesActOverTheStepAndImpulsesAtOnce) {
    Rigidbody* body = Body(Sphere("ball", {0, 5, 0}), 2);
    body->useGravity = false;
    // A continuous force waits for the next step: 120 / 2 over 1/60 s adds 1. An impulse ignores
    // the step length and gives 4 / 2 = 2 straight away.
    body->AddForce({120, 0, 0}, ForceMode::Force);
    EXPECT_EQ(body->velocity, glm::vec3(0));
    Tick();
    EXPECT_NEAR(body->velocity.x, 1, 1e-5f);
    Tick();
    EXPECT_NEAR(body->velocity.x, 1, 1e-5f); // spent in one step
    body->AddForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_NEAR(body->velocity.z, 2, 1e-5f);
}

TEST_F(Rigidbodies, TorqueSpinsTheNodeAboutItsAxis) {
    Rigidbody* body = Body(Sphere("ball", {0, 5, 0}, 0.5f));
    body->useGravity = false;
    body->AddTorque({0, 0.5f, 0}, ForceMode::Impulse); // inertia 0.4 * 1 * 0.5^2 = 0.1
    EXPECT_NEAR(glm::length(body->angularVelocity - glm::vec3(0, 5, 0)), 0, 1e-4f);
    Tick(6);
    // A positive turn about y takes +z toward +x: 5 rad/s for 0.1 s (less the angular drag).
    const glm::vec3 forward = body->GetNode()->Forward();
    // The node starts out facing +z, so the angle of its forward vector in the xz plane is the
    // turn made so far. The tolerance of 0.01 leaves room for the drag.
    EXPECT_NEAR(std::atan2(forward.x, forward.z), 0.5f, 0.01f);
    EXPECT_NEAR(body->GetNode()->Position().y, 5, 1e-5f);

    // Unlimited, this would add 100 / 0.1 = 1000 rad/s. The limit is expected as soon as the
    // torque is applied, not at the next step.
    body->AddTorque({0, 100, 0}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body->angularVelocity), body->maxAngularVelocity, 1e-4f);
}

// The soldier's death: every bone thrown by an explosion under it, spun at random, then lying still.
TEST_F(Rigidbodies, AnExplodedRagdollComesToRestOnTheGround) {
    // A fixed seed makes the blast position and the spins repeat from run to run.
    engine::Random::Seed(7);
    engine::Node* soldier = Place("soldier", {0, 0, 0});
    std::vector<engine::Collider*> bones;
    const auto bone = [&](const char* name, engine::Collider* c, const glm::vec3& at) {
        c->GetNode()->SetName(name);
        c->GetNode()->SetParent(soldier);
        // Set after the parent, so that the position counts as an offset from the soldier.
        c->GetNode()->SetLocalPosition(at);
        bones.push_back(c);
    };
    bone("hips", Box("", {}, {0.4f, 0.3f, 0.25f}), {0, 1, 0});
    bone("head", Sphere("", {}, 0.15f), {0, 1.7f, 0});
    auto* leg = Place("", {})->AddComponent<engine::CapsuleCollider>();
    leg->radius = 0.08f;
    leg->height = 0.8f;
    bone("leg", leg, {0.1f, 0.45f, 0});
    auto* arm = Place("", {})->AddComponent<engine::CapsuleCollider>();
    arm->radius = 0.06f;
    arm->height = 0.6f;
    arm->direction = 0;
    bone("arm", arm, {0.45f, 1.4f, 0});

    // The blast sits at foot height and the push is aimed from 1 below that, so every bone is
    // driven upward as well as away.
    const glm::vec3 blast = soldier->Position() + glm::vec3(0, 0, engine::Random::Range(0.0f, 1.0f));
    float highest = 0;
    for (engine::Collider* c : bones) {
        Rigidbody* body = Body(c, 2);
        body->AddExplosionForce(50, blast, 5, 1, ForceMode::Impulse);
        body->AddTorque(engine::Random::OnUnitSphere() * engine::Random::Range(10.0f, 50.0f),
                        ForceMode::Impulse);
    }
    // Ten seconds of frames. The ground check runs in every one, since a bone that dips in and is
    // pushed out again would pass a check at the end.
    for (int frame = 0; frame < 600; ++frame) {
        Tick();
        for (engine::Collider* c : bones) {
            SCOPED_TRACE(c->GetNode()->Name() + " at frame " + std::to_string(frame));
            ASSERT_GE(Lowest(*c), -1e-3f); // never into the ground
            highest = std::max(highest, c->GetNode()->Position().y);
        }
    }
    // The highest bone, the head, starts at 1.7, so the starting pose cannot meet this bound.
    EXPECT_GT(highest, 2.5f); // thrown well up first
    std::vector<glm::vec3> resting;
    for (engine::Collider* c : bones) {
        SCOPED_TRACE(c->GetNode()->Name());
        const Rigidbody* body = c->GetNode()->GetComponent<Rigidbody>();
        // Exactly zero, not merely small: drag alone would leave a shrinking remainder, so a
        // resting body has to be stopped outright.
        EXPECT_EQ(body->velocity, glm::vec3(0));
        EXPECT_EQ(body->angularVelocity, glm::vec3(0));
        EXPECT_NEAR(Lowest(*c), 0, 0.01f);
        resting.push_back(c->GetNode()->Position());
    }
    // One more second shows up slow creeping that the velocities would not reveal.
    Tick(60);
    for (std::size_t i = 0; i < bones.size(); ++i)
        EXPECT_NEAR(glm::length(bones[i]->GetNode()->Position() - resting[i]), 0, 1e-4f);
}

TEST_F(Rigidbodies, KinematicBodiesAreLeftWhereTheyArePut) {
    Rigidbody* body = Body(Box("bone", {1, 2, 3}));
    body->isKinematic = true;
    body->velocity = {5, 5, 5};
    body->AddExplosionForce(50, {0, 0, 0}, 10, 1, ForceMode::Impulse);
    body->AddTorque({0, 40, 0}, ForceMode::Impulse);
    Tick(30);
    EXPECT_EQ(body->GetNode()->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(body->GetNode()->EulerAngles(), glm::vec3(0));
    EXPECT_EQ(body->velocity, glm::vec3(0)); // a kinematic body keeps no velocity for later

    body->isKinematic = false;
    // The body must start falling from rest. Had the upward 5 survived, it would still be above 2
    // after half a second of earth-like gravity.
    Tick(30);
    EXPECT_LT(body->GetNode()->Position().y, 2);
}

// Physics writes world poses: a bone moved by its parent bone's step would move twice.
TEST_F(Rigidbodies, ChildBodiesAreNotDraggedByTheirParents) {
    engine::Node* parent = Place("upper", {0, 5, 0});
    engine::Node* child = engine.GetScene().CreateNode("lower", parent);
    child->SetLocalPosition({0, -1, 0});
    Rigidbody* lower = child->AddComponent<Rigidbody>(); // stepped first
    Rigidbody* upper = parent->AddComponent<Rigidbody>();
    lower->useGravity = upper->useGravity = false;
    upper->velocity = {6, 0, 0};
    // 6 over 1/60 s moves the parent by 0.1, and its child node would normally follow. The child's
    // own world pose has to win for x to stay 0.
    Tick();
    EXPECT_NEAR(parent->Position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(child->Position().x, 0, 1e-5f);
    EXPECT_NEAR(child->Position().y, 4, 1e-5f);
}

TEST_F(Rigidbodies, StepWithTheScaledFrameTime) {
    Rigidbody* body = Body(Sphere("ball", {0, 5, 0}));
    // With scale 0 a frame lasts no time, so ten of them must leave the position exactly as it
    // was, gravity included.
    engine::Time::SetTimeScale(0);
    Tick(10);
    EXPECT_EQ(body->GetNode()->Position(), glm::vec3(0, 5, 0));
    engine::Time::SetTimeScale(1);
    Tick(10);
    EXPECT_LT(body->GetNode()->Position().y, 5);
}

TEST_F(Rigidbodies, WithoutCollisionDetectionABodyFallsThroughTheGround) {
    Rigidbody* body = Body(Sphere("ball", {0, 1, 0}));
    body->detectCollisions = false;
    Tick(120);
    EXPECT_LT(body->GetNode()->Position().y, -10);
}

// A bone dropped onto a solid box (a bus roof, a road piece) rests on its top; a trigger box or a box
// under another body is no floor; a tilted box still holds it off along its own axis.
TEST_F(Rigidbodies, BodiesRestOnStaticSolidBoxesAndFallThroughTriggers) {
    struct Case {
        const char* name;
        bool trigger;
        bool underBody;
        float expectedY; // the ball's centre at rest
    };
    const std::vector<Case> cases = {
        {"roof", false, false, 3.5f},
        {"trigger", true, false, 0.5f},
        {"moving", false, true, 0.5f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // The top lies at 1.5 + 3 / 2 = 3 and the ball has radius 0.5, which gives 3.5. Where the
        // box is no floor the ball ends on the ground at 0.5.
        engine::BoxCollider* roof = Box(std::string(c.name) + " roof", {x, 1.5f, 0}, {6, 3, 10});
        roof->isTrigger = c.trigger;
        // Having a Rigidbody is what counts here, even a kinematic one that stays put.
        if (c.underBody) roof->GetNode()->AddComponent<Rigidbody>()->isKinematic = true;
        Rigidbody* ball = Body(Sphere(std::string(c.name) + " ball", {x, 8, 0}));
        Tick(300);
        EXPECT_NEAR(ball->GetNode()->Position().y, c.expectedY, 0.02f) << c.name;
        EXPECT_EQ(ball->velocity, glm::vec3(0.0f)) << c.name << " comes to rest";
        // Retired pairs are switched off and the next one stands 20 further along, well clear of a
        // box 6 wide.
        ball->GetNode()->SetActive(false);
        roof->GetNode()->SetActive(false);
        x += 20.0f;
    }
}

TEST_F(Rigidbodies, ABodyThrownAtAWallIsStoppedAtItsFace) {
    Box("wall", {0, 2, 5}, {10, 4, 1});
    Rigidbody* ball = Body(Sphere("ball", {0, 1, 0}));
    ball->velocity = {0, 0, 20};
    Tick(120);
    const glm::vec3 p = ball->GetNode()->Position();
    // The near face is at 5 - 1 / 2 = 4.5, so the ball's centre may reach 4. This is only an upper
    // bound, as the ball may bounce back; one that went through would end beyond it.
    EXPECT_LE(p.z, 4.5f - 0.5f + 0.01f) << "never inside the wall";
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
}

TEST_F(Rigidbodies, ABoxBoneRestsFlatOnATiltedSlabAlongItsNormal) {
    engine::BoxCollider* slab = Box("slab", {0, 1, 0}, {8, 1, 8});
    slab->GetNode()->SetEulerAngles({10, 0, 0});
    Rigidbody* bone = Body(Box("bone", {0, 5, 0}, {0.4f, 0.4f, 0.4f}));
    // A block needs a friction of tan 10°, about 0.18, to hold on this slope; 1 leaves a wide
    // margin.
    bone->friction = 1.0f;
    Tick(240);
    // Never below the slab's top surface under its centre.
    const glm::vec3 up = slab->GetNode()->Up();
    // Height is measured along the slab's normal, where half the slab (0.5) and half the bone
    // (0.2) add up to 0.7 whatever the tilt. World y would change with the place on the slope.
    const float above = glm::dot(bone->GetNode()->Position() - slab->GetNode()->Position(), up);
    EXPECT_GE(above, 0.5f + 0.2f - 0.05f);
}

} // namespace
