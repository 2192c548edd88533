#include "BattleFixture.h"

#include "core/BattleMgr.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/anim/Animator.h"
#include "logic/CurrencyMgr.h"
#include "refdata/RefZombie.h"
#include "units/AnimatorEventProxy.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"
#include "units/NormalZombieView.h"
#include "units/SoldierProxy.h"
#include "units/ZombieState.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class BattleZombieWave : public BattleFixture {
protected:
    // A returning player's run under way, wave timer left alone: waves are sent by the tests, which
    // hit the zombies themselves (the soldiers find no target).
    void Run() {
        Boot();
        Start();
        HoldWaves();
        SoldierProxy::SetHooks({});
    }
    // This is the view's own list, not a copy: a kill removes its zombie from it at once. Don't
    // kill inside a range-for over it; take the back element in a loop or copy the pointers first.
    std::vector<BaseZombieView*>& Live() { return View().inUseZombieViews; }
    // Deals exactly the HP that is left, with strength 0 from the zombie's own position, so no
    // knockback mixes into the result.
    static void Kill(BaseZombieView* z) { z->Hurt(z->HP, z->GetNode()->Position(), 0.0f, false); }
};

TEST(BattleGameViewSpawnLv, LevelsFollowTheFixedWavesThenTheThresholds) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},  {2, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2}},
        {3, {1, 1, 1, 1, 1, 1, 1, 2, 2, 2}},  {4, {1, 1, 1, 1, 1, 2, 2, 2, 2, 3}},
        {5, {1, 1, 1, 2, 2, 2, 2, 2, 3, 3}},  {6, {1, 2, 2, 2, 2, 2, 2, 3, 3, 3}},
        {7, {2, 2, 2, 2, 2, 3, 3, 3, 3, 4}},  {10, {3, 3, 3, 3, 3, 4, 4, 4, 4, 5}},
        {13, {4, 4, 4, 4, 4, 5, 5, 5, 5, 6}},
    };
    for (const auto& [wave, levels] : cases) {
        std::vector<int> got;
        for (int i = 1; i <= 10; ++i) got.push_back(GameView::GetSpawnLv(wave, i));
        EXPECT_EQ(got, levels) << "wave " << wave;
    }
}

TEST(BattleGameViewSpawnLv, TypeIdsWrapEveryTenLevels) {
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {5, 5}, {10, 10}, {11, 1}, {20, 10}, {27, 7}};
    for (const auto& [lv, id] : cases) EXPECT_EQ(GameView::ZombieIdFor(lv), id) << "level " << lv;
}

// From wave 28 the formula's levels pass 10 and the type id wraps to 1: the table keeps every level
// tougher than the one below it, so a later wave is never easier than an earlier one. The gold of a kill
// past the wrap grows with the level alone (type 10 pays what type 1 does): gold growing by a factor every
// ten levels outgrew the soldier price and let late runs run away.
TEST_F(BattleZombieWave, EveryLevelIsTougherThanTheOneBelowAcrossTheTypeWrap) {
    Boot();
    for (const int lv : {11, 25, 51})
        EXPECT_DOUBLE_EQ(BaseZombieView::ScaledByLevel(*RefZombie::GetRef(GameView::ZombieIdFor(lv)),
                                                       &RefZombie::BaseReward, lv),
                         BaseZombieView::ScaledByLevel(*RefZombie::GetRef(GameView::ZombieIdFor(lv - 10)),
                                                       &RefZombie::BaseReward, lv - 10) *
                             lv / (lv - 10))
            << "level " << lv;
    for (int lv = 1; lv < 60; ++lv) {
        const RefZombie* a = RefZombie::GetRef(GameView::ZombieIdFor(lv));
        const RefZombie* b = RefZombie::GetRef(GameView::ZombieIdFor(lv + 1));
        ASSERT_TRUE(a && b);
        for (double RefZombie::*field : {&RefZombie::BaseHP, &RefZombie::BaseAtk}) {
            const double below = BaseZombieView::ScaledByLevel(*a, field, lv);
            const double above = BaseZombieView::ScaledByLevel(*b, field, lv + 1);
            EXPECT_GT(above, below) << "level " << lv;
            // No cliff either: the wrap is no steeper than the table's own steps (type 9 to 10: ×4.2).
            EXPECT_LT(above, below * 5.0) << "level " << lv;
        }
    }
    // Up to level 10 the numbers are the row's times the level.
    EXPECT_DOUBLE_EQ(BaseZombieView::ScaledByLevel(*RefZombie::GetRef(3), &RefZombie::BaseHP, 3),
                     RefZombie::GetRef(3)->BaseHP * 3);
}

TEST_F(BattleZombieWave, AWaveSpawnsTenZombiesOfItsLevelsAndTypeSixAtADropPlaceStandsOnLand) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(13, 5, 5));
    ASSERT_EQ(Live().size(), 10u);
    std::vector<int> levels;
    for (BaseZombieView* z : Live()) levels.push_back(z->Level);
    EXPECT_EQ(levels, (std::vector<int>{4, 4, 4, 4, 4, 5, 5, 5, 5, 6}));
    for (std::size_t i = 0; i < 10; ++i) {
        BaseZombieView* z = Live()[i];
        EXPECT_EQ(z->ZombieID, GameView::ZombieIdFor(z->Level));
        EXPECT_EQ(z->GetNode()->Name(), "Zombie_" + std::to_string(z->ZombieID) + "(Clone)");
        const bool land = i < 5 || z->ZombieID > 5;
        if (z->ZombieID == 5) {
            EXPECT_EQ(z->m_State, ZombieState::Idle) << "a boss always stands";
        } else {
            EXPECT_EQ(z->m_State, land ? ZombieState::Idle : ZombieState::ClimbOut) << i;
        }
        const RefZombie& ref = *RefZombie::GetRef(z->ZombieID);
        EXPECT_DOUBLE_EQ(z->MaxHP, ref.BaseHP * z->Level);
        EXPECT_DOUBLE_EQ(z->Damage, ref.BaseAtk * z->Level);
        EXPECT_DOUBLE_EQ(z->KillReward, ref.BaseReward * z->Level);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BattleZombieWave, KillingTheLastZombieSavesTheWaveAndPaysEveryReward) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 5, 5));
    ASSERT_EQ(Live().size(), 10u);
    double reward = 0.0;
    for (BaseZombieView* z : Live()) reward += z->KillReward;
    const double gold = CurrencyMgr::Instance().Gold();
    while (Live().size() > 1) Kill(Live().back());
    EXPECT_EQ(LevelMgr::Wave(), 1) << "the wave is not over while one zombie lives";
    BaseZombieView* last = Live().front();
    Kill(last);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(LevelMgr::Wave(), 2);
    EXPECT_EQ(View().kills, 10);
    EXPECT_FALSE(last->GetNode()->ActiveSelf());
    Seconds(3.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), gold + reward);
    // The pool hands the same objects out again: eight of the nine idle type-1 zombies.
    ASSERT_EQ(View().waitUseZombieViews[1].size(), 9u);
    Send::SendMsg(SendType::SpawnZombie, Payload(2, 5, 5));
    EXPECT_EQ(View().waitUseZombieViews[1].size(), 1u);
    EXPECT_EQ(View().waitUseZombieViews[1].front(), last);
}

// Kills after the bus fell win nothing: the wave waits for the revive, which wins it, and a relaunch in
// between finds the run's hit points and lanes, never hit points of 0 or less.
TEST_F(BattleZombieWave, KillsAfterTheBusFellEndNoWaveAndTheReviveWinsIt) {
    Run();
    Seconds(4.0f); // the starting squad stands
    LevelMgr::SetInBattle(true);
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 5, 5));
    const int wave = LevelMgr::Wave();
    Car().Hurt(Car().curHp + 1.0);
    ASSERT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);
    while (!Live().empty()) Kill(Live().back());
    EXPECT_EQ(LevelMgr::Wave(), wave);
    EXPECT_TRUE(LevelMgr::InBattle());
    EXPECT_GT(std::stod(LocalSave::GetString("CAR_HP_Key", "")), 0.0);
    const std::vector<std::vector<int>> lanes =
        LocalSave::GetNestList<std::vector<int>>("Soldier_LV_List_Key");
    EXPECT_TRUE(
        std::any_of(lanes.begin(), lanes.end(), [](const std::vector<int>& l) { return !l.empty(); }));

    BattleMgr::Instance().StartBattle(BattleState::Game);
    EXPECT_EQ(LevelMgr::Wave(), wave + 1);
    EXPECT_FALSE(LevelMgr::InBattle());
    EXPECT_DOUBLE_EQ(std::stod(LocalSave::GetString("CAR_HP_Key", "")), Car().MaxHp);
}

TEST_F(BattleZombieWave, AResetAtGameOverRecyclesTheWaveWithoutSavingOrPaying) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 5, 5));
    const double gold = CurrencyMgr::Instance().Gold();
    BattleMgr::Instance().StartBattle(BattleState::GameOver);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(LevelMgr::Wave(), 1);
    EXPECT_EQ(View().kills, 0);
    int idle = 0;
    for (const auto& [id, list] : View().waitUseZombieViews) idle += static_cast<int>(list.size());
    EXPECT_EQ(idle, 10);
    Seconds(3.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), gold);
}

TEST_F(BattleZombieWave, HitsKillAtExactlyZeroAndADeadZombieTakesNoMore) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 10, 0));
    BaseZombieView* z = Live().front();
    const double hp = z->HP;
    z->Hurt(hp - 1.0, z->GetNode()->Position(), 0.0f, false);
    EXPECT_DOUBLE_EQ(z->HP, 1.0);
    EXPECT_NE(z->m_State, ZombieState::Die);
    z->Hurt(1.0, z->GetNode()->Position(), 0.0f, false);
    EXPECT_TRUE(z->IsDie());
    EXPECT_EQ(Live().size(), 9u);
    z->Hurt(5.0, z->GetNode()->Position(), 3.0f, false);
    EXPECT_DOUBLE_EQ(z->HP, 0.0);
    EXPECT_EQ(Live().size(), 9u);
}

TEST_F(BattleZombieWave, AStrongHitKnocksBackOnceAndALightOneOnlyShakesTheBody) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 10, 0));
    BaseZombieView* z = Live().front();
    ASSERT_FLOAT_EQ(z->WeightReduction, 1.0f);
    const glm::vec3 start = z->GetNode()->Position();
    const glm::vec3 from = start + glm::vec3(0.0f, 0.0f, -10.0f);
    z->Hurt(1.0, from, 3.0f, false);
    z->Hurt(1.0, from + glm::vec3(10.0f, 0.0f, 10.0f), 3.0f, false);
    EXPECT_DOUBLE_EQ(z->HP, z->MaxHP - 2.0) << "the second hit deals its damage";
    // The farthest point of the jump: once it lands, the zombie walks back toward the bus.
    glm::vec3 end = start;
    for (int i = 0; i < 22; ++i) {
        Seconds(0.05f);
        if (z->GetNode()->Position().z > end.z) end = z->GetNode()->Position();
    }
    EXPECT_NEAR(end.z - start.z, 3.0f, 0.3f) << "3 units away from the force point, once";
    EXPECT_NEAR(end.x, start.x, 0.3f);
    EXPECT_EQ(z->m_State, ZombieState::MoveToCar) << "the jump's end forces the chase";

    BaseZombieView* light = Live()[1];
    const glm::vec3 lightStart = light->GetNode()->Position();
    light->Hurt(1.0, from, 0.3f, false);
    EXPECT_TRUE(light->shakeTw.IsActive());
    EXPECT_EQ(light->GetNode()->Position(), lightStart);
}

// Rammed at the bus's centre, a zombie jumps nowhere and lands inside the bus with no new contact to
// come: it strikes the bus from there rather than ride along, a wave that would never end.
TEST_F(BattleZombieWave, AZombieLandingInsideTheBusStrikesIt) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 10, 0));
    std::vector<BaseZombieView*> others(Live().begin() + 1, Live().end());
    BaseZombieView* z = Live().front();
    for (BaseZombieView* other : others) Kill(other);
    Seconds(2.0f);
    ASSERT_EQ(Live(), std::vector<BaseZombieView*>{z});
    z->HP = z->MaxHP = 1000.0;
    Car().currentSpeed = 5.0f;
    z->GetNode()->SetPosition(Car().TargetPosition());
    z->ChangeState(ZombieState::MoveToCar, true);
    Seconds(1.5f);
    ASSERT_TRUE(Car().IsInFight(z->GetNode()));
    EXPECT_EQ(z->m_State, ZombieState::Attack);
    const double hp = Car().curHp;
    Seconds(5.0f);
    EXPECT_LT(Car().curHp, hp);
}

TEST_F(BattleZombieWave, WithoutWeightNoHitMovesAZombie) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 10, 0));
    BaseZombieView* z = Live().front();
    z->WeightReduction = 0.0f;
    const glm::vec3 start = z->GetNode()->Position();
    for (const float strength : {0.3f, 1.0f, 3.0f}) z->Hurt(1.0, start - glm::vec3(0, 0, 5), strength, false);
    EXPECT_FALSE(z->jumpTw.IsActive());
    EXPECT_FALSE(z->shakeTw.IsActive());
    EXPECT_EQ(z->GetNode()->Position(), start);
    EXPECT_EQ(z->m_State, ZombieState::MoveToCar) << "each hit only re-checks the state";
}

// A halt freezes a buried zombie where its climb is; the revive's blast then wakes it.
TEST_F(BattleZombieWave, AHaltFreezesABuriedZombieUntilTheReviveBlastWakesIt) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 0, 10));
    BaseZombieView* z = Live().front();
    ASSERT_EQ(z->m_State, ZombieState::ClimbOut);
    z->ChangeState(ZombieState::MoveToCar, false);
    EXPECT_EQ(z->m_State, ZombieState::ClimbOut) << "the climb goes on first";
    EXPECT_FLOAT_EQ(z->animEvent->anim->Speed(), 1.0f);
    View().StopZombie();
    EXPECT_EQ(z->m_State, ZombieState::None);
    EXPECT_FLOAT_EQ(z->animEvent->anim->Speed(), 0.0f);
    const glm::vec3 body = z->animEvent->GetNode()->LocalPosition();
    // The rest of the wave walks into the shooting area meanwhile, which wakes everyone else.
    View().EnableZombie();
    Seconds(3.0f);
    EXPECT_EQ(z->animEvent->GetNode()->LocalPosition(), body);
    EXPECT_EQ(z->m_State, ZombieState::None);
    View().Relive();
    Seconds(1.1f);
    EXPECT_EQ(z->m_State, ZombieState::MoveToCar);
    EXPECT_FLOAT_EQ(z->animEvent->anim->Speed(), 1.0f) << "woken, it walks frozen";
}

// A zombie recycled while halted in the ground (killed there, or the run ended) comes back from the
// pool animating.
TEST_F(BattleZombieWave, AZombieReusedAfterAHaltInTheGroundAnimatesAgain) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 0, 1));
    BaseZombieView* z = Live().front();
    ASSERT_EQ(z->m_State, ZombieState::ClimbOut);
    View().StopZombie();
    ASSERT_FLOAT_EQ(z->animEvent->anim->Speed(), 0.0f);
    Kill(z);
    ASSERT_TRUE(Live().empty());
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 1, 0));
    ASSERT_EQ(Live().front(), z) << "the pool handed out another zombie: the case is not made";
    EXPECT_EQ(z->m_State, ZombieState::Idle);
    EXPECT_FLOAT_EQ(z->animEvent->anim->Speed(), 1.0f) << "standing";
    z->ChangeState(ZombieState::MoveToCar, false);
    EXPECT_FLOAT_EQ(z->animEvent->anim->Speed(), 1.0f) << "walking";
}

// A thrown arrow or stone keeps the size it had in the zombie's hand: each part of it in flight is as
// large in the world as the same part was in the hand.
TEST_F(BattleZombieWave, ArrowsAndStonesFlyAtTheSizeTheyAreHeld) {
    Run();
    struct Case {
        AtkMode mode;
        engine::Node* NormalZombieView::*held;
    };
    const Case cases[] = {{AtkMode::ShootArrow, &NormalZombieView::ArrowGo},
                          {AtkMode::ThrowStone, &NormalZombieView::StoneGo}};
    for (const Case& c : cases) {
        Send::SendMsg(SendType::SpawnZombie, Payload(1, 1, 0));
        auto* z = dynamic_cast<NormalZombieView*>(Live().back());
        ASSERT_NE(z, nullptr);
        z->IsRanged = true;
        z->atkMode = c.mode;
        z->ChangeState(ZombieState::Attack, true);
        const std::size_t before = BulletProxy::InFlight().size();
        z->ZombieAnimEvent(0);
        engine::Node* hand = z->*c.held;
        ASSERT_TRUE(hand && hand->ActiveSelf()) << NormalZombieView::AtkModeName(c.mode);
        std::vector<glm::vec3> inHand;
        for (const auto& part : hand->Children()) inHand.push_back(part->LossyScale());
        z->ZombieAnimEvent(1);
        ASSERT_EQ(BulletProxy::InFlight().size(), before + 1) << NormalZombieView::AtkModeName(c.mode);
        const engine::Node* shot = BulletProxy::InFlight().back()->GetNode();
        ASSERT_EQ(shot->ChildCount(), inHand.size()) << NormalZombieView::AtkModeName(c.mode);
        for (std::size_t i = 0; i < inHand.size(); ++i)
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(shot->Children()[i]->LossyScale()[axis], inHand[i][axis], 1e-4f)
                    << NormalZombieView::AtkModeName(c.mode) << " part " << i;
        Kill(z);
    }
}

TEST_F(BattleZombieWave, TheSlowDownPropHalvesEveryLiveZombiesSpeed) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 10, 0));
    std::vector<float> before;
    for (BaseZombieView* z : Live()) before.push_back(z->moveSpeed);
    Send::SendMsg(SendType::UseProp, Payload(PropType::SlowDown, true));
    ASSERT_TRUE(LevelMgr::InUseSlowDownProp());
    for (std::size_t i = 0; i < Live().size(); ++i) EXPECT_FLOAT_EQ(Live()[i]->moveSpeed, before[i] * 0.5f);
}

TEST_F(BattleZombieWave, AZombieTypeMissingFromTheTableIsSkippedAndTheWaveStillEnds) {
    Run();
    RefZombie::cacheMap.Set(1, nullptr);
    Send::SendMsg(SendType::SpawnZombie, Payload(1, 5, 5));
    ASSERT_EQ(Live().size(), 1u) << "only the level-2 zombie has a row";
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
    Kill(Live().front());
    EXPECT_EQ(LevelMgr::Wave(), 2);
    RefZombie::cacheMap.Set(2, nullptr);
    Send::SendMsg(SendType::SpawnZombie, Payload(2, 5, 5));
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(LevelMgr::Wave(), 3) << "a wave that could not spawn ends at once";
}

TEST_F(BattleZombieWave, AnAbsurdSavedWaveSpawnsHugeLevelsAndABelowOneWaveSpawnsWaveOne) {
    Run();
    Send::SendMsg(SendType::SpawnZombie, Payload(2000000000, 5, 5));
    ASSERT_EQ(Live().size(), 10u);
    for (BaseZombieView* z : Live()) EXPECT_GT(z->HP, 0.0);
    BattleMgr::Instance().StartBattle(BattleState::GameOver);
    BattleMgr::Instance().StartBattle(BattleState::Wait);
    Start();
    HoldWaves();
    Send::SendMsg(SendType::SpawnZombie, Payload(-4, 5, 5));
    ASSERT_EQ(Live().size(), 10u);
    EXPECT_EQ(Live().back()->Level, 2);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const auto& line) {
        return line.text.find("wave -4 below 1") != std::string::npos;
    }));
}

} // namespace
