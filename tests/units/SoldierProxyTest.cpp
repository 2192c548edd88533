/*
 * Exercises a soldier's life in a lane through the real car and level data: boarding, walking to
 * its stand point, watching or idling, dying, reviving and being recycled. Each test boots the
 * fixture, adds soldiers, then advances simulated time before reading state, because the
 * transitions play out over frames. The last two tests recycle between a revive and the next tick,
 * so there the order of calls is the thing under test.
 */
#include "battle/BattleFixture.h"

#include "engine/anim/Animator.h"
#include "logic/CurrencyMgr.h"
#include "units/AnimatorEventProxy.h"
#include "units/SoldierProxy.h"

#include <vector>

namespace {

class UnitsSoldierProxy : public BattleFixture {
protected:
    LineView& Lane(int index) { return Car().lineViews[static_cast<std::size_t>(index)]; }
    // Takes the level before the count, while AddSoldier wants the count first: Send(0, 3, 2) adds
    // two soldiers of level 3 to lane 0.
    void Send(int line, int lv, int count) {
        Car().AddSoldier(line, count, LevelMgr::Instance().GetSoldierInfoWithLV(lv), lv, false);
    }
};

TEST_F(UnitsSoldierProxy, ABoughtSoldierJumpsOnWalksToItsPointAndWatchesAtTheFrontOrIdlesBehind) {
    Boot();
    Send(0, 3, 2);
    ASSERT_EQ(Lane(0).inMoveSoldierList.size(), 2u);
    // These refer to the soldiers themselves, not to list slots, so they stay usable once the
    // soldiers move from inMoveSoldierList to soldierList.
    SoldierProxy& front = *Lane(0).inMoveSoldierList[0];
    SoldierProxy& back = *Lane(0).inMoveSoldierList[1];
    EXPECT_EQ(front.curState, SoldierState::ToLand);
    EXPECT_EQ(back.StandIndex, 1) << "the index in the in-move list while jumping";
    // Long enough for the jump to end but not the walk, so ToLine can be seen before the next wait
    // brings both to their points.
    Seconds(1.3f);
    EXPECT_EQ(front.curState, SoldierState::ToLine);
    EXPECT_EQ(Lane(0).soldierList.size(), 2u);
    EXPECT_EQ(LevelMgr::InMoveSoldier(), 0);
    Seconds(3.0f);
    EXPECT_EQ(front.curState, SoldierState::Alert);
    EXPECT_TRUE(front.WeaponTr->ActiveSelf());
    EXPECT_EQ(back.curState, SoldierState::Idle);
    EXPECT_FALSE(back.WeaponTr->ActiveSelf());
    EXPECT_LT(glm::distance(back.GetNode()->Position(), Lane(0).GetStandPoint(1)->Position()), 0.1f);
    const int variation = back.animEvent->anim->GetInteger("State");
    EXPECT_GE(variation, 1);
    EXPECT_LE(variation, 4);
}

TEST_F(UnitsSoldierProxy, EnteringTheSameStateAgainDoesNothingUnlessForced) {
    Boot();
    Send(0, 2, 1);
    Seconds(4.0f);
    SoldierProxy& soldier = *Lane(0).soldierList[0];
    ASSERT_EQ(soldier.curState, SoldierState::Alert);
    soldier.ChangeState(SoldierState::None, false);
    EXPECT_FALSE(soldier.WeaponTr->ActiveSelf());
    // Switching the weapon on by hand leaves a marker: entering None switches it off, so a weapon
    // still on shows that the repeated call was skipped.
    soldier.WeaponTr->SetActive(true);
    soldier.ChangeState(SoldierState::None, false);
    EXPECT_TRUE(soldier.WeaponTr->ActiveSelf()) << "no entry actions ran";
    soldier.ChangeState(SoldierState::None, true);
    EXPECT_FALSE(soldier.WeaponTr->ActiveSelf());
}

TEST_F(UnitsSoldierProxy, ARecycleRefundsTheLevelInGoldUnlessTheRunIsOver) {
    Boot();
    Send(0, 7, 2);
    Seconds(4.0f);
    ASSERT_EQ(Lane(0).soldierList.size(), 2u);
    const double before = CurrencyMgr::Instance().Gold();
    Lane(0).soldierList[0]->Recycle(true);
    Seconds(2.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before);
    // Reading index 1 relies on the first recycle leaving its soldier in the list. Passing false
    // pays the level, so a level 7 soldier adds 7 gold, where true added nothing.
    Lane(0).soldierList[1]->Recycle(false);
    Seconds(2.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before + 7.0);
}

TEST_F(UnitsSoldierProxy, TheBusDestroyedThrowsTheSoldiersAndTheReviveStandsThemUp) {
    Boot();
    Send(0, 2, 2);
    Seconds(4.0f);
    Lane(0).ChangeShoot(false);
    for (const SoldierProxy* s : Lane(0).soldierList) {
        EXPECT_EQ(s->curState, SoldierState::Die);
        EXPECT_FALSE(s->animEvent->anim->Enabled());
    }
    Seconds(1.0f);
    Lane(0).ChangeShoot(true);
    // The revive finishes in a call on the next frame, so the states are read only after ticking.
    Tick(2);
    EXPECT_EQ(Lane(0).soldierList[0]->curState, SoldierState::Alert);
    EXPECT_EQ(Lane(0).soldierList[1]->curState, SoldierState::Idle);
    EXPECT_TRUE(Lane(0).soldierList[0]->animEvent->anim->Enabled());
}

TEST_F(UnitsSoldierProxy, ASoldierRecycledRightAfterTheReviveStaysDown) {
    Boot();
    Send(0, 2, 2);
    Seconds(4.0f);
    Lane(0).ChangeShoot(false);
    Seconds(1.0f);
    SoldierProxy& soldier = *Lane(0).soldierList[1];
    Lane(0).ChangeShoot(true);
    // Hidden, so the pool keeps it as it is and the revive's next-frame call still comes.
    soldier.GetNode()->SetActive(false);
    // Must come before any tick, while the revive's deferred call is still pending; that call must
    // then leave the soldier in Die.
    soldier.Recycle(true);
    Tick(2);
    EXPECT_EQ(soldier.curState, SoldierState::Die);
    EXPECT_EQ(Lane(0).soldierList[0]->curState, SoldierState::Alert);
}

TEST_F(UnitsSoldierProxy, ASoldierRecycledInTheFrameOfItsReviveStaysOutOfTheLane) {
    Boot();
    Send(0, 2, 2);
    Seconds(4.0f);
    Lane(0).ChangeShoot(false);
    Seconds(1.0f);
    // A copy, since recycling the lane empties soldierList and the pointers are still needed for
    // the checks below.
    const std::vector<SoldierProxy*> soldiers = Lane(0).soldierList;
    for (SoldierProxy* s : soldiers) s->GetNode()->SetActive(false);
    Lane(0).ChangeShoot(true);
    Lane(0).Recycle();
    Tick(2);
    for (const SoldierProxy* s : soldiers) EXPECT_EQ(s->lineView, nullptr);
    EXPECT_TRUE(Lane(0).soldierList.empty());
}

} // namespace
