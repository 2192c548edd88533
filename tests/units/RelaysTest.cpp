/*
 * Checks three small components that act on their own node as the engine ticks.
 * ColTriggerEventProxy passes trigger contacts to a handler, RecycleProxy sends its node back to
 * the ObjectPool after a wait, and RotateProxy turns its node at a given speed. The tests set the
 * public fields or call Init, then tick at 60 frames a second and read the node, the pool or the
 * recorded contacts.
 */
#include "core/CoreFixture.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "units/ColTriggerEventProxy.h"
#include "units/RecycleProxy.h"
#include "units/RotateProxy.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class UnitsRelays : public CoreFixture {
protected:
    UnitsRelays() { ObjectPool::Instance().Init(); }
};

TEST_F(UnitsRelays, TriggerEnterAndLeaveReachTheFirstHandlerWithTheOtherNode) {
    engine::Node* area = engine.GetScene().CreateNode("ShootArea");
    auto* trigger = area->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 2.0f;
    auto* proxy = area->AddComponent<ColTriggerEventProxy>();
    std::vector<std::string> seen;
    proxy->Init([&seen](TriggerType type, engine::Node* other) {
        seen.push_back((type == TriggerType::In ? "in " : "out ") + other->Name());
    });
    // A second Init does not replace or join the first handler; its text must be missing from the
    // list at the end.
    proxy->Init([&seen](TriggerType, engine::Node*) { seen.push_back("second handler"); });
    EXPECT_EQ(proxy->m_collider, trigger);

    engine::Node* zombie = engine.GetScene().CreateNode("Zombie");
    zombie->SetPosition({10, 0, 0});
    zombie->AddComponent<engine::SphereCollider>();
    // The zombie is 10 units away from an area of radius 2, so this frame reports nothing. Each
    // later move gets a frame of its own, because contacts are noticed on a tick and two moves
    // within one frame would hide the entry.
    Tick();
    EXPECT_TRUE(seen.empty());
    zombie->SetPosition({1, 0, 0});
    Tick();
    zombie->SetPosition({10, 0, 0});
    Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"in Zombie", "out Zombie"}));
}

TEST_F(UnitsRelays, ATriggerProxyWithoutAColliderSaysSo) {
    engine::Node* bare = engine.GetScene().CreateNode("CarModel");
    bare->AddComponent<ColTriggerEventProxy>()->Init(nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "ColTriggerEventProxy: no collider on CarModel"));
}

TEST_F(UnitsRelays, APooledEffectReturnsToThePoolAfterItsWaitOnEveryUse) {
    engine::Node* effect = engine.GetScene().CreateNode("Hit");
    effect->AddComponent<RecycleProxy>()->waitTime = 0.5f;
    // The template is inactive, so its own wait doesn't run while the copies are in use.
    effect->SetActive(false);
    engine::Node* parent = engine.GetScene().CreateNode("Beam");
    ObjectPool& pool = ObjectPool::Instance();

    engine::Node* hit = pool.Get(effect, parent, true);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->GetComponent<RecycleProxy>()->waitTime, 0.5f);
    Tick(27); // 0.45 s
    EXPECT_TRUE(hit->ActiveSelf());
    // 27 + 5 frames are 0.53 s, just over the wait of 0.5 s.
    Tick(5);
    EXPECT_FALSE(hit->ActiveSelf());
    EXPECT_EQ(hit->Parent(), pool.PoolTrans());

    // Fetched again, it waits the whole time anew.
    EXPECT_EQ(pool.Get(effect, parent, true), hit);
    // If the time from the first use were kept, the effect would vanish almost at once.
    EXPECT_FLOAT_EQ(hit->GetComponent<RecycleProxy>()->curTime, 0.0f);
    Tick(27);
    EXPECT_TRUE(hit->ActiveSelf());
    Tick(5);
    EXPECT_FALSE(hit->ActiveSelf());
    // Getting the same node a third time shows that the second use also ended in the pool.
    EXPECT_EQ(pool.Get(effect, parent, true), hit);
}

TEST_F(UnitsRelays, RotateTurnsBySpeedTimesFrameTime) {
    engine::Node* fan = engine.GetScene().CreateNode("Fan");
    auto* rotate = fan->AddComponent<RotateProxy>();
    rotate->speed = {0, 90, 0};
    Tick(30);
    // The rotate field holds the turn of a single frame, 1.5 degrees here; 30 of them make the 45
    // below.
    EXPECT_NEAR(rotate->rotate.y, 90.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(fan->LocalEulerAngles().y, 45.0f, 1e-3f);
    rotate->speed = {0, 0, -60};
    Tick(30);
    EXPECT_NEAR(fan->LocalEulerAngles().y, 45.0f, 1e-3f);
    // Half a second at -60 degrees a second is -30, which reads back as 330. The earlier 45
    // degrees about y stay as they were.
    EXPECT_NEAR(fan->LocalEulerAngles().z, 330.0f, 1e-3f);
}

// The turn between two frames: about the same axis, by the same angle, whatever the axis.
TEST_F(UnitsRelays, ASpinStaysConstantAboutAnyAxis) {
    struct Case {
        const char* name;
        glm::vec3 speed;
    };
    for (const Case& c : {Case{"x", {90, 0, 0}}, Case{"y", {0, 90, 0}}, Case{"z", {0, 0, -90}},
                          Case{"slanted", {60, -45, 30}}}) {
        SCOPED_TRACE(c.name);
        engine::Node* fan = engine.GetScene().CreateNode("Fan");
        // Starts from a tilted pose, so that turning about the node's own axes gives a different
        // result from turning about the parent's.
        fan->SetLocalEulerAngles({10, 20, 30});
        fan->AddComponent<RotateProxy>()->speed = c.speed;
        const glm::vec3 axis = glm::normalize(c.speed);
        // The length of the speed vector is the angle per second: for (60, -45, 30) about 80.8
        // degrees, or 1.35 per frame.
        const float perFrame = glm::length(c.speed) / 60.0f;
        // Three seconds: through 90° and on, where added Euler angles would stall or wobble.
        float angleError = 0.0f, axisError = 0.0f;
        for (int frame = 0; frame < 180; ++frame) {
            const glm::quat before = fan->LocalRotation();
            Tick();
            // Taking out the earlier rotation from the left leaves the frame's turn in the node's
            // own axes, the ones in which speed is given. The reverse order would express it in
            // the parent's axes.
            const glm::quat step = glm::inverse(before) * fan->LocalRotation();
            // Keeps the largest deviation of the 180 frames, so one bad frame fails the test even
            // if the average is right. glm::angle returns radians, hence the conversion.
            angleError = std::max(angleError, std::abs(glm::degrees(glm::angle(step)) - perFrame));
            axisError = std::max(axisError, glm::distance(glm::normalize(glm::axis(step)), axis));
        }
        EXPECT_LT(angleError, 1e-2f);
        EXPECT_LT(axisError, 1e-2f);
    }
}

} // namespace
