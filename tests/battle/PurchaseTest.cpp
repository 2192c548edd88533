/*
 * Buys soldiers through View().AddSoldier and checks the gold, the cost level and the lanes the
 * soldiers go to. The first argument is the price, and a price of 0 is the advert's free soldier.
 * A purchase goes through only if the bus can take soldiers, which CanAddSoldier refuses when the
 * open lanes are full or one is merging; gold and cost level then stay as they were. Soldiers are
 * usually counted right after the purchase, while they are still on their way.
 */
#include "BattleFixture.h"

#include "engine/util/Random.h"
#include "logic/CurrencyMgr.h"
#include "logic/TutorialMgr.h"
#include "units/SoldierProxy.h"

#include <algorithm>
#include <vector>

namespace {

class Battle_Purchase : public BattleFixture {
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
};

TEST_F(Battle_Purchase, ThePlayerIsChargedOnlyWhenTheBusHasRoom) {
    Boot();
    // Mixed levels, so the full lanes never merge.
    for (int line = 0; line < 3; ++line) {
        Car().AddSoldier(line, 1, LevelMgr::Instance().GetSoldierInfoWithLV(1), 1, false);
        Car().AddSoldier(line, Lane(line).StandPointCount() - 1, LevelMgr::Instance().GetSoldierInfoWithLV(2),
                         2, false);
    }
    ASSERT_FALSE(Car().CanAddSoldier());
    const std::vector<int> before = Counts();
    // One paid and one free purchase are tried, and neither may charge, raise the cost level or
    // add a soldier.
    View().AddSoldier(25.0, -1);
    View().AddSoldier(0.0, -1);
    EXPECT_DOUBLE_EQ(Gold(), 100.0);
    EXPECT_EQ(CostLv(), 0);
    EXPECT_EQ(Counts(), before);
}

TEST_F(Battle_Purchase, AMergingLaneBlocksPurchasesEvenWithRoomElsewhere) {
    Boot();
    Fill(0, 1);
    // Frames are run until the merge has just begun; 600 is a cap so that the loop ends in any
    // case.
    for (int frame = 0; frame < 600 && !Lane(0).InMerge(); ++frame) Tick();
    ASSERT_TRUE(Lane(0).InMerge());
    EXPECT_FALSE(Car().CanAddSoldier());
    View().AddSoldier(25.0, -1);
    EXPECT_DOUBLE_EQ(Gold(), 100.0);
}

TEST_F(Battle_Purchase, TheAdvertSoldierIsOneOfTheHighestLevelInTheFirstLaneWithRoom) {
    Boot();
    // Lane 0 is filled and lane 2 receives a level 4 soldier, which sets the highest level. The
    // first lane with room is therefore lane 1, and the free soldier has to be of level 4.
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

TEST_F(Battle_Purchase, ASquadFillsAllButOneOfTheLanesAndChargesOnce) {
    Boot();
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        for (LineView& lane : Car().lineViews) lane.Recycle();
        // The count of moving soldiers is kept apart from the lanes. Without this reset the total
        // checked below would include the squads of earlier seeds.
        LevelMgr::ClearMoveSoldier();
        CurrencyMgr::Instance().SetGold(100.0);
        // The cost level is not reset between seeds, so each round is compared with the value it
        // began with.
        const int costLv = CostLv();
        engine::Random::Seed(seed);
        View().AddSoldier(25.0, -1);
        const std::vector<int> counts = Counts();
        // Only the first three lanes are counted; a squad leaves one of them empty, so two are
        // filled whatever the seed.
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
TEST_F(Battle_Purchase, TheStartingSquadOfTheFirstWaveRaisesThePrice) {
    Boot();
    Start();
    Tick();
    EXPECT_EQ(CostLv(), 1);
    EXPECT_DOUBLE_EQ(LevelMgr::Instance().GetSoldierCost(), 26.0);
    EXPECT_GT(LevelMgr::InMoveSoldier(), 0);
    EXPECT_FALSE(Car().isWaitStop);
}

TEST_F(Battle_Purchase, TheTutorialsPurchaseEndsItAndStartsTheBus) {
    Boot(0);
    // The tutorial is put directly at its purchase step, where the bus is still waiting; buying
    // ends the tutorial and releases the bus.
    TutorialMgr::Instance().CurTutorialType = TutorialType::BuySoldier;
    ASSERT_TRUE(Car().isWaitStop);
    View().AddSoldier(25.0, -1);
    EXPECT_EQ(TutorialMgr::Instance().CurTutorialType, TutorialType::None);
    EXPECT_FALSE(Car().isWaitStop);
    EXPECT_EQ(CostLv(), 1);
}

} // namespace
