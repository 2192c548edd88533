/*
 * Checks the moves of a projectile: one move at a time, an action on arrival, and a shared list of
 * the moves in progress. A test starts a move on a BulletProxy, ticks the engine past or partway
 * through its duration, and compares the position, the arrival counters and
 * BulletProxy::InFlight(). Starting another move or recycling the projectile ends the current move
 * without running its arrival.
 */
#include "units/BulletProxy.h"
#include "core/CoreFixture.h"
#include "engine/scene/Node.h"

#include <glm/geometric.hpp>

#include <vector>

namespace {

class UnitsBulletProxy : public CoreFixture {
protected:
    UnitsBulletProxy() { ObjectPool::Instance().Init(); }
    BulletProxy* Make() {
        engine::Node* node = engine.GetScene().CreateNode("bullet");
        return node->AddComponent<BulletProxy>();
    }
};

TEST_F(UnitsBulletProxy, ANewMoveCancelsTheRunningOneAndItsArrival) {
    BulletProxy* bullet = Make();
    int first = 0;
    int second = 0;
    bullet->MoveToTarget(
        false, {10, 0, 0}, 1.0f, [&first] { ++first; }, engine::Ease::Linear);
    // 30 frames are half of the 1 s move, so x has reached about 5 of 10.
    Tick(30);
    bullet->MoveZ(
        false, 4.0f, 0.5f, [&second] { ++second; }, engine::Ease::Linear);
    // One second outlasts both the 0.5 s move and what was left of the first, so a first move
    // still alive would have arrived and counted.
    Tick(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(bullet->GetNode()->Position().z, 4.0f, 1e-4f);
    // One frame of the first move covers 10/60, about 0.17, so the tolerance allows a single frame
    // of difference.
    EXPECT_NEAR(bullet->GetNode()->Position().x, 5.0f, 0.2f) << "the first move stopped halfway";
    EXPECT_TRUE(BulletProxy::InFlight().empty());
}

TEST_F(UnitsBulletProxy, InFlightListsRunningMovesUntilTheyLandOrAreRecycled) {
    BulletProxy* a = Make();
    BulletProxy* b = Make();
    // Lasts 15 frames, so the 20 ticks below land it while b, with 120 frames, is still under way.
    // A null arrival action is allowed.
    a->MoveToTarget(false, {1, 0, 0}, 0.25f, nullptr, engine::Ease::Linear);
    b->MoveToTarget(
        false, {1, 0, 0}, 2.0f, [] {}, engine::Ease::Linear);
    EXPECT_EQ(BulletProxy::InFlight(), (std::vector<BulletProxy*>{a, b}));
    Tick(20);
    EXPECT_EQ(BulletProxy::InFlight(), (std::vector<BulletProxy*>{b}));
    b->Recycle();
    EXPECT_TRUE(BulletProxy::InFlight().empty());
    EXPECT_FALSE(b->GetNode()->ActiveSelf());
    // Runs well past b's 120 frames, so a move that had survived the recycling would have reached
    // its target.
    Tick(200);
    EXPECT_NE(b->GetNode()->Position(), glm::vec3(1, 0, 0)) << "a recycled projectile is not moved on";
}

TEST_F(UnitsBulletProxy, SetPointTakesThePositionAndWithScaleTheWorldScale) {
    engine::Node* muzzle = engine.GetScene().CreateNode("muzzle");
    muzzle->SetPosition({1, 2, 3});
    muzzle->SetLocalScale({2, 4, 8});
    BulletProxy* loose = Make();
    loose->SetPoint(*muzzle, true);
    EXPECT_EQ(loose->GetNode()->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(loose->GetNode()->LocalScale(), glm::vec3(2, 4, 8));

    engine::Node* parent = engine.GetScene().CreateNode("parent");
    parent->SetLocalScale({2, 2, 2});
    BulletProxy* held = Make();
    held->GetNode()->SetParent(parent, false);
    held->SetPoint(*muzzle, true);
    // The parent doubles every axis, so the muzzle's scale of (2, 4, 8) becomes a local (1, 2, 4).
    EXPECT_EQ(held->GetNode()->LocalScale(), glm::vec3(1, 2, 4));
    BulletProxy* unscaled = Make();
    unscaled->SetPoint(*muzzle, false);
    EXPECT_EQ(unscaled->GetNode()->LocalScale(), glm::vec3(1, 1, 1));
}

// The arrival action starts a move on the same projectile, so finishing the first move must not
// clear the second. Each takes 6 frames, and the 30 ticks cover both.
TEST_F(UnitsBulletProxy, AnArrivalThatStartsANewMoveKeepsIt) {
    BulletProxy* bullet = Make();
    int landed = 0;
    bullet->MoveToTarget(
        false, {1, 0, 0}, 0.1f,
        [bullet, &landed] {
            ++landed;
            bullet->MoveToTarget(
                false, {2, 0, 0}, 0.1f, [&landed] { ++landed; }, engine::Ease::Linear);
        },
        engine::Ease::Linear);
    Tick(30);
    EXPECT_EQ(landed, 2);
    EXPECT_NEAR(bullet->GetNode()->Position().x, 2.0f, 1e-4f);
}

} // namespace
