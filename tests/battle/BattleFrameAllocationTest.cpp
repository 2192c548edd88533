#include "BattleFixture.h"

#include "battle/LineView.h"
#include "core/ObjectPool.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "logic/SoldierInfo.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"

#include "engine/scene/Scene.h"
#include "engine/util/AllocationCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

class BattleFrameAllocation : public BattleFixture {};

// A full wave that neither dies nor wins, every lane unlocked and full of soldiers of distinct levels
// (so none merges and every gun type fires): once warm, a frame of bullets, grenades, pellets, flames,
// beams, thrown shots and zombies striking the bus allocates nothing.
TEST_F(BattleFrameAllocation, AWarmFrameUnderFireAllocatesNothing) {
    Boot();
    Start();
    HoldWaves();
    Send::SendMsg(SendType::SpawnZombie, Payload(13, 5, 5));
    ASSERT_EQ(View().inUseZombieViews.size(), 10u);
    Car().curHp = Car().MaxHp = 1.0e300;
    for (BaseZombieView* z : View().inUseZombieViews) z->HP = z->MaxHP = 1.0e300;
    int standPoints = 0;
    int lv = 1;
    for (LineView& lane : Car().lineViews) {
        lane.Unlock();
        standPoints += lane.StandPointCount();
        for (int i = 0; i < lane.StandPointCount(); ++i, lv = lv % 9 + 1)
            Car().AddSoldier(lane.index, 1, LevelMgr::Instance().GetSoldierInfoWithLV(lv), lv, false);
    }
    Seconds(30.0f);
    int soldiers = 0;
    for (const LineView& lane : Car().lineViews) soldiers += lane.GetSoldierCount();
    ASSERT_EQ(soldiers, standPoints);
    ASSERT_GE(standPoints, 9);

    const std::uint64_t counting = engine::AllocationCount();
    ::operator delete(::operator new(16));
    ASSERT_GT(engine::AllocationCount(), counting); // the counter is live, so the zero below means something

    std::size_t inFlight = 0;
    const std::uint64_t before = engine::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        Tick();
        inFlight = std::max(inFlight, BulletProxy::InFlight().size());
    }
    EXPECT_EQ(engine::AllocationCount() - before, 0u);
    EXPECT_GT(inFlight, 0u); // the soldiers really fired
    EXPECT_EQ(View().inUseZombieViews.size(), 10u);
}

// The boot only queues what the pools hold ahead. A battle started at once, whose wave comes in its
// first frame, has the rest made as the wave comes: later frames and waves make no node.
TEST_F(BattleFrameAllocation, AWaveRightAfterTheBootFindsThePoolsFilled) {
    Boot();
    ASSERT_TRUE(ObjectPool::Instance().ReservePending()) << "the boot made the pools' objects itself";
    Start();
    HoldWaves();
    Send::SendMsg(SendType::SpawnZombie, Payload(13, 5, 5));
    EXPECT_EQ(View().inUseZombieViews.size(), 10u);
    EXPECT_FALSE(ObjectPool::Instance().ReservePending());
    const int nodes = engine::Scene::Current().NodeCount();
    Tick();
    EXPECT_EQ(engine::Scene::Current().NodeCount(), nodes) << "the next frame made nodes";
    Send::SendMsg(SendType::SpawnZombie, Payload(13, 5, 5));
    EXPECT_EQ(View().inUseZombieViews.size(), 20u);
    EXPECT_EQ(engine::Scene::Current().NodeCount(), nodes) << "the second wave made nodes";
}

// Without a battle the home screen's frames fill the pools.
TEST_F(BattleFrameAllocation, TheHomeScreensFramesFillThePools) {
    Boot();
    ASSERT_TRUE(ObjectPool::Instance().ReservePending());
    Seconds(3.0f);
    EXPECT_FALSE(ObjectPool::Instance().ReservePending());
    const int nodes = engine::Scene::Current().NodeCount();
    Seconds(1.0f);
    EXPECT_EQ(engine::Scene::Current().NodeCount(), nodes) << "the idle home screen went on making nodes";
}

} // namespace
