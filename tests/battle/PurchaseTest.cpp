#include "BattleFixture.h"

#include "core/BattleMgr.h"
#include "engine/physics/Collider.h"
#include "engine/util/Random.h"
#include "logic/CurrencyMgr.h"
#include "logic/TutorialMgr.h"
#include "units/SoldierProxy.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class BattlePurchase : public BattleFixture {
protected:
    LineView& Lane(int index) { return Car().lineViews[static_cast<std::size_t>(index)]; }
    // Every soldier on the bus, standing or on its way, per lane.
    std::vector<int> Counts() {
        std::vector<int> counts;
        for (const LineView& lane : Car().lineViews)
            counts.push_back(static_cast<int>(lane.soldierList.size() + lane.inMoveSoldierList.size()));
        return counts;
    }
    void Fill(int line, int lv) {
        Car().AddSoldier(line, Lane(line).StandPointCount(), LevelMgr::Instance().GetSoldierInfoWithLV(lv),
                         lv, false);
    }
    double Gold() { return CurrencyMgr::Instance().Gold(); }
    int CostLv() { return LevelMgr::Instance().CostLv(); }
    glm::vec2 LaneOnScreen(int line) {
        const LineView& lane = Lane(line);
        const auto* tap = lane.ItemGo->GetComponent<engine::Collider>();
        return glm::vec2(GameCam()->WorldToScreenPoint(lane.ItemGo->TransformPoint(tap->center)));
    }
    // A relaunch's bus: the run saved with lanes 0 to 2 and 4 held and lane 3 empty.
    static void SaveARunWithLaneThreeEmpty() {
        LocalSave::SetString("Soldier_LV_List_Key", "[[1],[1],[1],[],[4]]");
        LocalSave::SetString("CAR_HP_Key", "150");
        LocalSave::SetInt("Wave_Key", 3);
    }
    // What the bus holds, as a relaunch must find it: per lane the standing soldiers, then those on
    // their way; a merging lane holds its product.
    std::vector<std::vector<int>> Held() {
        std::vector<std::vector<int>> held;
        for (const LineView& lane : Car().lineViews) {
            std::vector<int>& levels = held.emplace_back();
            if (lane.InMerge()) {
                levels.push_back(lane.soldierList.front()->soldierLV + 1);
                continue;
            }
            for (const SoldierProxy* s : lane.soldierList) levels.push_back(s->soldierLV);
            for (const SoldierProxy* s : lane.inMoveSoldierList) levels.push_back(s->soldierLV);
        }
        return held;
    }
    // A kill now: the store holds the lanes the bus holds, with the purchase count and gold they cost.
    void ExpectSavedAsHeld(const char* after) {
        EXPECT_EQ(LocalSave::GetNestList<std::vector<int>>("Soldier_LV_List_Key"), Held()) << after;
        EXPECT_EQ(LocalSave::GetInt("Cost_Key", -1), CostLv()) << after;
        EXPECT_NEAR(std::stod(LocalSave::GetString("Gold", "")), Gold(), 1.0) << after;
    }
};

TEST_F(BattlePurchase, ThePlayerIsChargedOnlyWhenTheBusHasRoom) {
    Boot();
    // Mixed levels, so the full lanes never merge.
    for (int line = 0; line < 3; ++line) {
        Car().AddSoldier(line, 1, LevelMgr::Instance().GetSoldierInfoWithLV(1), 1, false);
        Car().AddSoldier(line, Lane(line).StandPointCount() - 1, LevelMgr::Instance().GetSoldierInfoWithLV(2),
                         2, false);
    }
    ASSERT_FALSE(Car().CanAddSoldier());
    const std::vector<int> before = Counts();
    View().AddSoldier(25.0, -1);
    View().AddSoldier(0.0, -1);
    EXPECT_DOUBLE_EQ(Gold(), 100.0);
    EXPECT_EQ(CostLv(), 0);
    EXPECT_EQ(Counts(), before);
}

TEST_F(BattlePurchase, AMergingLaneBlocksPurchasesEvenWithRoomElsewhere) {
    Boot();
    Fill(0, 1);
    for (int frame = 0; frame < 600 && !Lane(0).InMerge(); ++frame) Tick();
    ASSERT_TRUE(Lane(0).InMerge());
    EXPECT_FALSE(Car().CanAddSoldier());
    View().AddSoldier(25.0, -1);
    EXPECT_DOUBLE_EQ(Gold(), 100.0);
}

TEST_F(BattlePurchase, TheAdvertSoldierIsOneOfTheHighestLevelInTheFirstLaneWithRoom) {
    Boot();
    Fill(0, 2);
    Car().AddSoldier(2, 1, LevelMgr::Instance().GetSoldierInfoWithLV(4), 4, false);
    ASSERT_EQ(LevelMgr::UpSoldierLV(), 4);
    Seconds(0.2f);
    View().AddSoldier(0.0, -1);
    ASSERT_EQ(Lane(1).inMoveSoldierList.size(), 1u);
    EXPECT_EQ(Lane(1).inMoveSoldierList[0]->soldierLV, 4);
    EXPECT_EQ(CostLv(), 1) << "the advert soldier counts as a purchase";
    EXPECT_DOUBLE_EQ(Gold(), 100.0);
}

TEST_F(BattlePurchase, ASquadFillsAllButOneOfTheLanesAndChargesOnce) {
    Boot();
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        for (LineView& lane : Car().lineViews) lane.Recycle();
        LevelMgr::ClearMoveSoldier();
        CurrencyMgr::Instance().SetGold(100.0);
        const int costLv = CostLv();
        engine::Random::Seed(seed);
        View().AddSoldier(25.0, -1);
        const std::vector<int> counts = Counts();
        const int lanesFilled =
            static_cast<int>(std::count_if(counts.begin(), counts.begin() + 3, [](int c) { return c > 0; }));
        EXPECT_EQ(lanesFilled, 2);
        for (int c : counts) EXPECT_LE(c, 2);
        EXPECT_DOUBLE_EQ(Gold(), 75.0);
        EXPECT_EQ(CostLv(), costLv + 1);
        EXPECT_EQ(LevelMgr::InMoveSoldier(), counts[0] + counts[1] + counts[2]);
    }
}

// The starting squad counts as a purchase, so a returning player's first bought squad costs 26.
TEST_F(BattlePurchase, TheStartingSquadOfTheFirstWaveRaisesThePrice) {
    Boot();
    Start();
    Tick();
    EXPECT_EQ(CostLv(), 1);
    EXPECT_DOUBLE_EQ(LevelMgr::Instance().GetSoldierCost(), 26.0);
    EXPECT_GT(LevelMgr::InMoveSoldier(), 0);
    EXPECT_FALSE(Car().isWaitStop);
}

TEST_F(BattlePurchase, TheTutorialsPurchaseEndsItAndStartsTheBus) {
    Boot(0);
    TutorialMgr::Instance().CurTutorialType = TutorialType::BuySoldier;
    ASSERT_TRUE(Car().isWaitStop);
    View().AddSoldier(25.0, -1);
    EXPECT_EQ(TutorialMgr::Instance().CurTutorialType, TutorialType::None);
    EXPECT_FALSE(Car().isWaitStop);
    EXPECT_EQ(CostLv(), 1);
}

// A kill at any moment finds each purchase, move and merge in the store with the gold it cost: all are
// written in the frame they happen, so they reach the disk in that frame's one write.
TEST_F(BattlePurchase, APurchaseAMoveAndAMergeAreSavedWithTheirGold) {
    Boot();
    Start();
    HoldWaves();
    ExpectSavedAsHeld("the starting squad");
    Seconds(4.0f);
    // The squad left one of the first three lanes out: move a lane's soldiers onto it.
    int empty = -1, held = -1;
    for (int line = 0; line < 3; ++line) (Lane(line).soldierList.empty() ? empty : held) = line;
    ASSERT_GE(empty, 0);
    ASSERT_GE(held, 0);
    Car().TapLine(LaneOnScreen(held));
    Car().TapLine(LaneOnScreen(empty));
    ASSERT_FALSE(Lane(empty).soldierList.empty());
    ExpectSavedAsHeld("a move");

    Fill(held, 2);
    for (int frame = 0; frame < 600 && !Lane(held).InMerge(); ++frame) Tick();
    ASSERT_TRUE(Lane(held).InMerge());
    ExpectSavedAsHeld("a merge under way");
    Seconds(2.0f);
    ASSERT_EQ(Lane(held).GetAllSoldierLvList(), std::vector<int>{3});
    ExpectSavedAsHeld("a merge done");

    CurrencyMgr::Instance().SetGold(1000.0);
    View().AddSoldier(LevelMgr::Instance().GetSoldierCost(), -1);
    ASSERT_GT(LevelMgr::InMoveSoldier(), 0);
    ExpectSavedAsHeld("a squad on its way");
    View().AddSoldier(0.0, -1);
    ExpectSavedAsHeld("the advert soldier on its way");
}

// An old save, with no record of the lanes the run opened: lane 3 is shut after the relaunch, lane 4
// open, and purchases go only into open lanes.
TEST_F(BattlePurchase, SquadsAndSingleSoldiersGoOnlyIntoOpenLanes) {
    SaveARunWithLaneThreeEmpty();
    Boot();
    ASSERT_FALSE(Lane(3).IsUnlocked());
    ASSERT_TRUE(Lane(4).IsUnlocked());
    // Lanes 0 to 2 full of mixed levels: the advert soldier passes the shut lane 3 for lane 4.
    for (int line = 0; line < 3; ++line) {
        Lane(line).Recycle();
        Car().AddSoldier(line, 1, LevelMgr::Instance().GetSoldierInfoWithLV(1), 1, false);
        Car().AddSoldier(line, Lane(line).StandPointCount() - 1, LevelMgr::Instance().GetSoldierInfoWithLV(2),
                         2, false);
    }
    const std::size_t inLaneFour = Lane(4).inMoveSoldierList.size();
    View().AddSoldier(0.0, -1);
    EXPECT_TRUE(Lane(3).inMoveSoldierList.empty());
    EXPECT_EQ(Lane(4).inMoveSoldierList.size(), inLaneFour + 1);
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        for (int line = 0; line < 3; ++line) Lane(line).Recycle();
        LevelMgr::ClearMoveSoldier();
        CurrencyMgr::Instance().SetGold(100.0);
        engine::Random::Seed(seed);
        View().AddSoldier(25.0, -1);
        EXPECT_TRUE(Lane(3).inMoveSoldierList.empty());
        EXPECT_GT(Counts()[0] + Counts()[1] + Counts()[2] + Counts()[4], 1);
    }
    EXPECT_FALSE(Lane(3).standTr->ActiveSelf());
}

// A lane the run opened stays open after a relaunch, though it was empty when the game closed; the
// run's end forgets it.
TEST_F(BattlePurchase, ALaneTheRunOpenedStaysOpenAfterARelaunch) {
    SaveARunWithLaneThreeEmpty();
    LocalSave::SetInt("Line_Unlock_Key", (1 << 3) | (1 << 4));
    Boot();
    EXPECT_TRUE(Lane(3).IsUnlocked());
    EXPECT_TRUE(Lane(3).standTr->ActiveSelf());
    EXPECT_EQ(LevelMgr::LineLv(), 5);
    BattleMgr::Instance().StartBattle(BattleState::GameOver);
    BattleMgr::Instance().StartBattle(BattleState::Wait);
    EXPECT_EQ(LocalSave::GetInt("Line_Unlock_Key", -1), 0);
    EXPECT_FALSE(Lane(3).IsUnlocked());
    EXPECT_EQ(LevelMgr::LineLv(), 3);
}

// In a run the first soldier of lane 3's type opens it, and the store says so in the same frame.
TEST_F(BattlePurchase, OpeningALaneIsSavedAtOnce) {
    Boot();
    ASSERT_FALSE(Lane(3).IsUnlocked());
    Car().AddSoldier(0, 1, LevelMgr::Instance().GetSoldierInfoWithLV(3), 3, false);
    EXPECT_TRUE(Lane(3).IsUnlocked());
    EXPECT_EQ(LocalSave::GetInt("Line_Unlock_Key", 0), 1 << 3);
}

} // namespace
