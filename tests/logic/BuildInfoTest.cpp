/*
 * Follows a building from locked, through diamonds poured in with AddCost, to unlocked and
 * collecting income on a timer. Most tests build a BuildInfo straight from a table row, and those
 * about the order of buildings go through LevelMgr. The state is kept in LocalSave under keys
 * ending in the building's id, so a second BuildInfo on the same row acts as the next launch.
 * Waiting is done by shifting the clock.
 */
#include "LogicFixture.h"

#include "logic/BuildInfo.h"

namespace {

class LogicBuildInfo : public LogicFixture {
protected:
    // Three buildings 0, 1, 2 in the level manager's list, as at boot.
    void BootBuildings() {
        // The arguments are id, unlock cost, income per collection and minutes between
        // collections. The rows go in before InitData so that the list covers them.
        AddBuildRow(0, 100.0, 60.0, 1);
        AddBuildRow(1, 300.0, 600.0, 5);
        AddBuildRow(2, 900.0, 3600.0, 30);
        LevelMgr::Instance().InitData();
    }
    // GetBuildInfo returns null for an id outside the list, so BootBuildings must have run before
    // this dereference.
    BuildInfo& Build(int id) { return *LevelMgr::Instance().GetBuildInfo(id); }
};

TEST_F(LogicBuildInfo, ANewBuildingIsLockedWithNothingPoured) {
    const BuildInfo build(0, AddBuildRow(4, 100.0, 30.0, 2));
    // The id comes from the row, not from the constructor's first argument, which is 0 here.
    EXPECT_EQ(build.buildID, 4);
    EXPECT_EQ(build.CUR_LEVEL_KEY, "BUILD_CUR_LEVEL_4");
    EXPECT_EQ(build.CurLevel(), 0);
    EXPECT_FALSE(build.IsUnlock());
    EXPECT_EQ(build.Cost(), 0.0);
    EXPECT_EQ(build.GetCollectTime(), DateTime::MinValue());
    // SecondIncome is the row's rate, 30 over 2 minutes or 0.25 a second. GetBuildSecondIncome
    // stays 0 until the building is unlocked.
    EXPECT_DOUBLE_EQ(build.SecondIncome, 30.0 / 120.0);
    EXPECT_EQ(build.GetBuildSecondIncome(), 0.0);
    EXPECT_EQ(build.RewardTime(), 120);
    EXPECT_EQ(build.GetUnlockCost(), 100.0);
}

TEST_F(LogicBuildInfo, UnlocksOnceThePouredDiamondsReachTheCost) {
    BuildInfo build(0, AddBuildRow(3, 100.0));
    const auto& unlocked = Listen(SendType::BuildUnlock);
    build.AddCost(60);
    EXPECT_FALSE(build.IsUnlock());
    EXPECT_DOUBLE_EQ(build.GetUnlockProgress(), 0.6);
    EXPECT_FLOAT_EQ(build.GetBuildUnlockHeight(), 2.4f);
    build.AddCost(40);
    EXPECT_TRUE(build.IsUnlock());
    // Pouring goes on adding after the unlock, up to 150 here, but the level, the message and the
    // event must not repeat.
    build.AddCost(50);
    EXPECT_EQ(build.CurLevel(), 1);
    EXPECT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(EventsWithoutTime(),
              (std::vector<nlohmann::json>{{{"name", "Build_Unlock"}, {"values", {3}}}}));
    // Progress is not clamped; the height is.
    EXPECT_DOUBLE_EQ(build.GetUnlockProgress(), 1.5);
    EXPECT_FLOAT_EQ(build.GetBuildUnlockHeight(), 4.0f);
    EXPECT_EQ(LocalSave::GetString("BUILD_CUR_COST_3", ""), "150");
    EXPECT_EQ(LocalSave::GetInt("BUILD_CUR_LEVEL_3", 0), 1);
}

TEST_F(LogicBuildInfo, TheFirstCollectionComesRewardTimeMinutesAfterTheUnlock) {
    BuildInfo build(0, AddBuildRow(0, 10.0, 60.0, 2));
    build.AddCost(10);
    EXPECT_FALSE(build.CanCollect());
    // The clock keeps running between the calls, so the progress is compared with a tolerance.
    EXPECT_NEAR(build.CanCollectProgress(), 0.0, 1e-3);
    EXPECT_FALSE(build.TryCollect());

    DateTime::ShiftClock(TimeSpan::FromMinutes(1));
    EXPECT_FALSE(build.CanCollect());
    EXPECT_NEAR(build.CanCollectProgress(), 0.5, 1e-3);

    // One minute and 61 seconds make 121 seconds, just past the 120 needed. Progress then stops at
    // exactly 1.
    DateTime::ShiftClock(TimeSpan::FromSeconds(61));
    EXPECT_TRUE(build.CanCollect());
    EXPECT_EQ(build.CanCollectProgress(), 1.0);
    EXPECT_TRUE(build.TryCollect());
    // Collecting restarts the wait.
    EXPECT_FALSE(build.CanCollect());
    EXPECT_EQ(build.GetBuildSecondIncome(), 0.5);
}

TEST_F(LogicBuildInfo, TheStoredStateIsWhatTheNextLaunchReads) {
    const RefBuild& row = AddBuildRow(1, 100.0, 60.0, 1);
    {
        // The first building is gone before the next is made, so what the next one shows must come
        // from the store.
        BuildInfo build(0, row);
        build.AddCost(12.5);
        build.AddCost(100);
    }
    const BuildInfo next(0, row);
    EXPECT_EQ(next.Cost(), 112.5);
    EXPECT_TRUE(next.IsUnlock());
    EXPECT_NE(next.GetCollectTime(), DateTime::MinValue());
    EXPECT_FALSE(next.CanCollect());
}

TEST_F(LogicBuildInfo, PouredDiamondsThatAreNotANumberLogAndReadAsZero) {
    LocalSave::SetString("BUILD_CUR_COST_1", "12,,x");
    const BuildInfo build(0, AddBuildRow(1));
    EXPECT_EQ(build.Cost(), 0.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(LogicBuildInfo, ABuildingIsLockedUntilTheOneBeforeItUnlocks) {
    BootBuildings();
    // IsLock asks whether the building before this one is still locked, so building 0 is free to
    // fund although nothing is poured into it.
    EXPECT_FALSE(Build(0).IsLock());
    EXPECT_TRUE(Build(1).IsLock());
    EXPECT_TRUE(Build(2).IsLock());
    Build(0).AddCost(100);
    EXPECT_FALSE(Build(1).IsLock());
    EXPECT_TRUE(Build(2).IsLock());
}

TEST_F(LogicBuildInfo, TheLevelManagerFindsTheNextBuildingToFund) {
    BootBuildings();
    LevelMgr& level = LevelMgr::Instance();
    EXPECT_EQ(level.GetBuildInfo(3), nullptr);
    EXPECT_EQ(level.GetBuildInfo(-1), nullptr);
    EXPECT_EQ(level.GetLockBuildInfo(), &Build(0));
    Build(0).AddCost(100);
    Build(1).AddCost(300);
    EXPECT_EQ(level.GetLockBuildInfo(), &Build(2));
    EXPECT_EQ(level.GetUnlockBuildCount(), 2);
    // The unlocked buildings give 1 + 2 = 3 a second. Building 2 is still locked and adds nothing.
    EXPECT_DOUBLE_EQ(level.GetBuildSecondIncome(), 60.0 / 60 + 600.0 / 300);
    Build(2).AddCost(900);
    EXPECT_EQ(level.GetLockBuildInfo(), nullptr);
}

TEST_F(LogicBuildInfo, StoredNumbersOutOfRangeReadAsTheDefault) {
    const std::pair<const char*, const char*> costs[] = {
        {"BUILD_CUR_COST_1", "NaN"}, {"BUILD_CUR_COST_1", "Infinity"}, {"BUILD_CUR_COST_1", "-1"}};
    for (const auto& [key, text] : costs) {
        LocalSave::SetString(key, text);
        LocalSave::SetInt("BUILD_CUR_LEVEL_1", -1);
        const int errors = log.Count(engine::LogLevel::Error);
        const BuildInfo build(0, AddBuildRow(1));
        EXPECT_EQ(build.Cost(), 0.0) << text;
        EXPECT_EQ(build.CurLevel(), 0) << text;
        EXPECT_EQ(build.GetUnlockProgress(), 0.0) << text;
        // Each pass logs two errors, one for the cost and one for the level of -1.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + 2) << text;
    }
}

// The map's badge: the diamonds in hand pay what is left of the next building's cost.
class MapBadge : public LogicBuildInfo {
protected:
    CurrencyMgr& currency = CurrencyMgr::Instance();
};

TEST_F(MapBadge, ShowsWhenTheRemainingCostIsInHand) {
    struct Case {
        double poured, flying, diamonds;
        bool badge;
    };
    // Diamonds in flight count as paid: 90 poured and 4 flying leave 6, so 6 in hand show the
    // badge. With 60 poured and 40 flying nothing is left to pay, and the badge stays off.
    for (const Case c :
         {Case{0, 0, 99, false}, Case{0, 0, 100, true}, Case{94, 0, 6, true}, Case{94, 0, 5, false},
          Case{90, 4, 6, true}, Case{0, 0, 1000, true}, Case{60, 40, 0, false}}) {
        BuildInfo build(0, AddBuildRow(5, 100.0));
        // SetCost fixes the poured amount for this pass, whatever is already stored for id 5.
        build.SetCost(c.poured);
        build.Fly(c.flying);
        currency.SetDiamond(c.diamonds);
        EXPECT_EQ(build.CanUpgrade(), c.badge)
            << c.poured << " poured, " << c.flying << " flying, " << c.diamonds << " in hand";
        EXPECT_DOUBLE_EQ(build.RemainingCost(), 100.0 - c.poured - c.flying);
    }
}

TEST_F(MapBadge, AnUnlockedBuildingWantsNothing) {
    BuildInfo build(0, AddBuildRow(5, 100.0));
    build.AddCost(100);
    currency.SetDiamond(5000);
    EXPECT_FALSE(build.CanUpgrade());
    EXPECT_EQ(build.RemainingCost(), 0.0);
}

} // namespace
