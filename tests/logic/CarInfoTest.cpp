/*
 * Checks the bus: the formulas that follow its level, the upgrade paid in diamonds, and the run it
 * saves, which is its lanes, hit points, distance and opened lanes. CarInfo reads its keys from
 * LocalSave when it is constructed, so a test sets the keys or the tutorial step first and then
 * makes the object. A second CarInfo plays the next launch. Bad stored values are judged by what
 * is read in their place and by the errors logged.
 */
#include "LogicFixture.h"

#include "engine/log/LogCapture.h"
#include "logic/CarInfo.h"
#include "logic/SoldierInfo.h"

#include <cmath>

namespace {

using Lanes = std::vector<std::vector<int>>;

class LogicCarInfo : public LogicFixture {};

TEST_F(LogicCarInfo, CostHitPointsAndStepFollowTheLevel) {
    struct Case {
        int level;
        double cost;
        double maxHp;
        int step;
    };
    // The cost is 25 * 2^(0.08 L) + 8 L, the hit points 180 + 20 L and the step L / 10 + 1 in
    // whole numbers. Level 10 gives 43.5275 + 80 = 123.5275, 380 and 2. Levels 9 and 10, and 19
    // and 20, sit on either side of a step.
    const Case cases[] = {{0, 25.0, 180.0, 1},      {1, 34.4255, 200.0, 1},   {2, 43.9322, 220.0, 1},
                          {9, 113.1795, 360.0, 1},  {10, 123.5275, 380.0, 2}, {19, 223.6978, 560.0, 2},
                          {20, 235.7858, 580.0, 3}, {40, 549.7396, 980.0, 5}, {45, 663.1433, 1080.0, 5}};
    CarInfo car;
    for (const Case& c : cases) {
        car.SetCurLevel(c.level);
        const double cost = car.GetUpgradeCost();
        EXPECT_NEAR(cost, c.cost, 1e-4) << c.level;
        // The power is taken in single precision: 25 * 2^(0.08 L) is 25 times a float.
        const double power = (cost - 8.0 * c.level) / 25.0;
        // A float times 25 plus a small whole number fits a double exactly, so undoing the sum
        // gives the power back without error. A power computed in double would not survive the
        // cast.
        EXPECT_EQ(power, static_cast<double>(static_cast<float>(power))) << c.level;
        EXPECT_NEAR(car.GetMaxHp(), c.maxHp, 1e-3) << c.level;
        EXPECT_EQ(car.GetStepIndex(), c.step) << c.level;
    }
}

TEST_F(LogicCarInfo, AFreshBusIsLevelOneWithTheDefaultsOfItsKeys) {
    CarInfo car;
    EXPECT_EQ(car.CurLevel(), 1);
    EXPECT_TRUE(car.IsUnlock());
    // A missing key reads as 100, not as the level's maximum, which is 200 at level 1.
    EXPECT_EQ(car.CurHp(), 100.0);
    EXPECT_EQ(car.MoveDis(), 0.0f);
    EXPECT_EQ(car.MoveReward(), 0);
    EXPECT_TRUE(car.SoldierList().empty());
    EXPECT_TRUE(car.CanInitCoin());
}

TEST_F(LogicCarInfo, StretchRewardsCountUpFromFifty) {
    CarInfo car;
    car.SetMoveDis(150.0f);
    // The reward is 50 + 20 for each stretch already taken. Passing false only looks. Passing true
    // counts a stretch and resets the distance, then returns the reward for the new count, here 50
    // + 20 = 70.
    EXPECT_EQ(car.GetMoveReward(false), 50);
    EXPECT_EQ(car.MoveDis(), 150.0f);
    EXPECT_EQ(car.GetMoveReward(true), 70);
    EXPECT_EQ(LocalSave::GetInt("CAR_MOVE_REWARD_Key", -1), 1);
    EXPECT_EQ(LocalSave::GetFloat("CAR_MOVE_PROGRESS_Key", -1.0f), 0.0f);
    EXPECT_EQ(car.GetMoveReward(true), 90);
}

TEST_F(LogicCarInfo, TheTutorialsFirstStepAppendsItsStartingLanes) {
    // The step must be set before the bus is made, since the starting lanes are added during
    // construction.
    TutorialMgr::Instance().CurTutorialType = TutorialType::SelectLine1;
    CarInfo car;
    EXPECT_EQ(car.SoldierList(), (Lanes{{1, 1}, {1, 1, 1, 1}, {2, 2, 2, 2, 2}, {}, {}}));
    EXPECT_FALSE(car.CanInitCoin());
    // In memory only.
    EXPECT_FALSE(LocalSave::HasKey("Soldier_LV_List_Key"));

    for (TutorialType step : {TutorialType::MergeSoldier1, TutorialType::BuySoldier, TutorialType::None}) {
        TutorialMgr::Instance().CurTutorialType = step;
        EXPECT_TRUE(CarInfo().SoldierList().empty()) << Name(step);
    }
}

TEST_F(LogicCarInfo, AWaveSavedIsWhatTheNextLaunchReads) {
    CarInfo car;
    car.SaveWaveInfo({{3, 3}, {}, {1}}, 123.456789, 87.25f);
    EXPECT_EQ(LocalSave::GetString("Soldier_LV_List_Key", ""), "[[3,3],[],[1]]");
    EXPECT_EQ(LocalSave::GetString("CAR_HP_Key", ""), "123.456789");
    const CarInfo next;
    EXPECT_EQ(next.SoldierList(), (Lanes{{3, 3}, {}, {1}}));
    EXPECT_EQ(next.CurHp(), 123.456789);
    EXPECT_EQ(next.MoveDis(), 87.25f);
    EXPECT_FALSE(next.CanInitCoin());
}

TEST_F(LogicCarInfo, ClearingAWaveEmptiesTheLanesButKeepsTheirNumber) {
    CarInfo car;
    car.SaveWaveInfo({{3, 3}, {2}, {}}, 80.0, 12.0f);
    // This raises the stretch count to 1, so that the 0 read later proves the clearing reset it.
    car.GetMoveReward(true);
    car.ClearWaveInfo();
    EXPECT_EQ(car.SoldierList(), (Lanes{{}, {}, {}}));
    // Lanes without soldiers count as no saved run, even though the list itself is not empty.
    EXPECT_TRUE(car.CanInitCoin());
    const CarInfo next;
    EXPECT_EQ(next.SoldierList(), (Lanes{{}, {}, {}}));
    // The 0 is a stored value, because a missing key would read as 100.
    EXPECT_EQ(next.CurHp(), 0.0);
    EXPECT_EQ(next.MoveDis(), 0.0f);
    EXPECT_EQ(next.MoveReward(), 0);
}

// A bus that fell saves its lanes but not its hit points: a relaunch on 0 or less would drop the run.
TEST_F(LogicCarInfo, AFallenBussHitPointsAreNotSaved) {
    CarInfo car;
    car.SaveWaveInfo({{2}}, 90.0, 5.0f);
    // NaN compares false with everything, so a guard written as hp <= 0 would let it through.
    for (const double hp : {0.0, -1.0, std::nan("")}) {
        car.SaveWaveInfo({{2}, {3}}, hp, 6.0f);
        EXPECT_EQ(LocalSave::GetString("CAR_HP_Key", ""), "90") << hp;
        EXPECT_EQ(car.CurHp(), 90.0) << hp;
    }
    EXPECT_EQ(CarInfo().SoldierList(), (Lanes{{2}, {3}}));
}

// The lanes a run opened are stored one bit each until the run is cleared; a stored set that cannot
// be one logs and reads as none.
TEST_F(LogicCarInfo, OpenedLanesAreKeptUntilTheRunIsCleared) {
    {
        CarInfo car;
        // Opening lane 4 twice must leave its bit set. The lanes -1 and MaxSavedLines lie just
        // outside the range and are ignored without an error.
        for (const int lane : {3, 4, 4, -1, CarInfo::MaxSavedLines}) car.SetLineOpen(lane);
    }
    EXPECT_EQ(LocalSave::GetInt("Line_Unlock_Key", -1), (1 << 3) | (1 << 4));
    CarInfo next;
    for (int lane = -1; lane <= CarInfo::MaxSavedLines; ++lane)
        EXPECT_EQ(next.IsLineOpen(lane), lane == 3 || lane == 4) << lane;
    next.ClearWaveInfo();
    EXPECT_FALSE(CarInfo().IsLineOpen(3));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // In binary -8 has bit 3 set, so lane 3 would look open if the negative set were not turned
    // away as a whole.
    LocalSave::SetInt("Line_Unlock_Key", -8);
    EXPECT_FALSE(CarInfo().IsLineOpen(3));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(LogicCarInfo, HitPointsThatAreNotANumberLogAndReadAsTheDefault) {
    LocalSave::SetString("CAR_HP_Key", "full");
    const CarInfo car;
    EXPECT_EQ(car.CurHp(), 100.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // Reading does not repair the key; the bad text stays as it was.
    EXPECT_EQ(LocalSave::GetString("CAR_HP_Key", ""), "full");
}

TEST_F(LogicCarInfo, AnUpgradeReportsTheBusAndKeepsTheSavedHitPoints) {
    CarInfo car;
    car.SetCurHp(150.0);
    CurrencyMgr::Instance().SetDiamond(40);
    EXPECT_TRUE(car.TryUpgrade());
    EXPECT_EQ(car.CurLevel(), 2);
    EXPECT_EQ(LocalSave::GetInt("GUN_CUR_LEVEL", 0), 2);
    // The upgrade raises the maximum but does not heal the bus.
    EXPECT_EQ(car.CurHp(), 150.0);
    // 40 - 34.43 = 5.57, kept as 6.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 6.0);
    EXPECT_EQ(EventsWithoutTime(), (std::vector<nlohmann::json>{{{"name", "BUS"}, {"values", {2}}}}));
}

TEST_F(LogicCarInfo, AnUpgradeTheDiamondsDoNotReachChangesNothing) {
    CarInfo car;
    // The price at level 1 is 34.4255, so 34 falls short; rounding the price down first would
    // wrongly allow the upgrade.
    CurrencyMgr::Instance().SetDiamond(34);
    EXPECT_FALSE(car.CanUpgrade());
    EXPECT_FALSE(car.TryUpgrade());
    EXPECT_EQ(car.CurLevel(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 34.0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(LogicCarInfo, ASavedSoldierLevelNoRunReachesReadsAsTheNearestOneAndSaysSo) {
    const int top = SoldierInfo::kMaxSoldierLevel;
    struct Case {
        const char* saved;
        Lanes read;
        int errors;
    };
    // Each level out of range is pulled to the nearest bound and logs one error of its own, while
    // its neighbours stay. The value 99 is still allowed. The saved 99 and the message below spell
    // out the limit, so both must change along with kMaxSoldierLevel.
    const Case cases[] = {
        {"[[1,5],[99]]", {{1, 5}, {top}}, 0},
        {"[[999,2],[2147483647]]", {{top, 2}, {top}}, 2},
        {"[[0],[-7,3]]", {{1}, {1, 3}}, 2},
    };
    for (const Case& c : cases) {
        LocalSave::SetString("Soldier_LV_List_Key", c.saved);
        // A capture made anew in each pass starts its count at zero.
        const engine::LogCapture caseLog;
        const CarInfo car;
        EXPECT_EQ(car.SoldierList(), c.read) << c.saved;
        EXPECT_EQ(caseLog.Count(engine::LogLevel::Error), c.errors) << c.saved;
    }
    const engine::LogCapture boundLog;
    LocalSave::SetString("Soldier_LV_List_Key", "[[999]]");
    CarInfo car;
    EXPECT_TRUE(boundLog.Has(engine::LogLevel::Error,
                             "CarInfo: the soldier level 999 under Soldier_LV_List_Key is "
                             "outside 1 to 99, read as 99"));
}

} // namespace
