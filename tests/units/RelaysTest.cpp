#include "core/CoreFixture.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "units/ColTriggerEventProxy.h"
#include "units/RecycleProxy.h"
#include "units/RotateProxy.h"

#include <string>
#include <vector>

namespace {

class Units_Relays : public CoreFixture {
protected:
    Units_Relays() { ObjectPool::Instance().Init(); }
};

TEST_F(Units_Relays, TriggerEnterAndLeaveReachTheFirstHandlerWithTheOtherNode) {
    engine::Node* area = engine.GetScene().CreateNode("ShootArea");
    auto* trigger = area->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 2.0f;
    auto* proxy = area->AddComponent<ColTriggerEventProxy>();
    std::vector<std::string> seen;
    proxy->Init([&seen](TriggerType type, engine::Node* other) {
        seen.push_back((type == TriggerType::In ? "in " : "out ") + other->Name());
    });
    proxy->Init([&seen](TriggerType, engine::Node*) { seen.push_back("second handler"); });
    EXPECT_EQ(proxy->m_collider, trigger);

    engine::Node* zombie = engine.GetScene().CreateNode("Zombie");
    zombie->SetPosition({10, 0, 0});
    zombie->AddComponent<engine::SphereCollider>();
    Tick();
    EXPECT_TRUE(seen.empty());
    zombie->SetPosition({1, 0, 0});
    Tick();
    zombie->SetPosition({10, 0, 0});
    Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"in Zombie", "out Zombie"}));
}

TEST_F(Units_Relays, ATriggerProxyWithoutAColliderSaysSo) {
    engine::Node* bare = engine.GetScene().CreateNode("CarModel");
    bare->AddComponent<ColTriggerEventProxy>()->Init(nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "ColTriggerEventProxy: no collider on CarModel"));
}

TEST_F(Units_Relays, APooledEffectReturnsToThePoolAfterItsWaitOnEveryUse) {
    engine::Node* effect = engine.GetScene().CreateNode("Hit");
    effect->AddComponent<RecycleProxy>()->waitTime = 0.5f;
    effect->SetActive(false);
    engine::Node* parent = engine.GetScene().CreateNode("Beam");
    ObjectPool& pool = ObjectPool::Instance();

    engine::Node* hit = pool.Get(effect, parent, true);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->GetComponent<RecycleProxy>()->waitTime, 0.5f);
    Tick(27); // 0.45 s
    EXPECT_TRUE(hit->ActiveSelf());
    Tick(5);
    EXPECT_FALSE(hit->ActiveSelf());
    EXPECT_EQ(hit->Parent(), pool.PoolTrans());

    // Fetched again, it waits the whole time anew.
    EXPECT_EQ(pool.Get(effect, parent, true), hit);
    EXPECT_FLOAT_EQ(hit->GetComponent<RecycleProxy>()->curTime, 0.0f);
    Tick(27);
    EXPECT_TRUE(hit->ActiveSelf());
    Tick(5);
    EXPECT_FALSE(hit->ActiveSelf());
    EXPECT_EQ(pool.Get(effect, parent, true), hit);
}

TEST_F(Units_Relays, RotateTurnsBySpeedTimesFrameTime) {
    engine::Node* fan = engine.GetScene().CreateNode("Fan");
    auto* rotate = fan->AddComponent<RotateProxy>();
    rotate->speed = {0, 90, 0};
    Tick(30);
    EXPECT_NEAR(rotate->rotate.y, 90.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(fan->LocalEulerAngles().y, 45.0f, 1e-3f);
    rotate->speed = {0, 0, -60};
    Tick(30);
    EXPECT_NEAR(fan->LocalEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(fan->LocalEulerAngles().z, 330.0f, 1e-3f);
}

} // namespace
