/*
 * Tests the numbers a SoldierInfo derives from its reference row and its level: upgrade cost,
 * strength, damage, hits and magazine. The level comes from the save under a key that ends in the
 * row's id, or from the row's default if nothing is saved. AddSoldierRow puts a row in place, and
 * a SoldierInfo is then built on it and asked. An upgrade raises the level, writes it to the save
 * and sends an analytics event.
 */
#include "LogicFixture.h"

#include "logic/SoldierInfo.h"

#include <cmath>
#include <utility>

namespace {

class LogicSoldierInfo : public LogicFixture {};

TEST_F(LogicSoldierInfo, TheLevelKeyIsPerTypeWithTheRowsDefault) {
    const SoldierInfo fresh(AddSoldierRow(3, GunType::ShotGun, 10.0, 0));
    EXPECT_EQ(fresh.CUR_LEVEL_KEY, "GUN_CUR_LEVEL_3");
    EXPECT_EQ(fresh.CurLevel(), 0);
    EXPECT_FALSE(fresh.IsUnlock());
    LocalSave::SetInt("GUN_CUR_LEVEL_3", 4);
    // A second object for the same row finds the saved 4, which wins over the row's default of 0.
    EXPECT_EQ(SoldierInfo(*RefSoldier::GetRef(3)).CurLevel(), 4);
    EXPECT_EQ(fresh.GetSaveKey("X_{0}_{0}"), "X_3_3");
}

TEST_F(LogicSoldierInfo, TheUpgradeCostGrowsWithLevelAndId) {
    SoldierInfo info(AddSoldierRow(3, GunType::ShotGun, 10.0));
    const std::pair<int, double> cases[] = {{0, 10.0}, {1, 25.5702}, {2, 41.1729}, {5, 88.1951}};
    for (const auto& [level, cost] : cases) {
        info.SetCurLevel(level);
        EXPECT_NEAR(info.GetUpgradeCost(), cost, 1e-4) << level;
        // Taking off 15 per level and dividing by the base cost of 10 leaves the growth factor, at
        // level 1 (25.5702 - 15) / 10 = 1.05702. It must equal its own float rounding, so the
        // power has to be cut to single precision before it enters the double sum.
        const double power = (info.GetUpgradeCost() - 15.0 * level) / 10.0;
        EXPECT_EQ(power, static_cast<double>(static_cast<float>(power))) << level;
    }
}

TEST_F(LogicSoldierInfo, StrengthCountsTheLevelItself) {
    SoldierInfo info(AddSoldierRow(1, GunType::Pistol, 10.0, 2, 0.25f));
    // 1 + 0.25 * 2 = 1.5: without an argument the current level, here the row's default 2, is
    // used.
    EXPECT_EQ(info.GetStrength(), 1.5f);
    EXPECT_EQ(info.GetStrength(0), 1.0f);
    EXPECT_EQ(info.GetStrength(4), 2.0f);
}

TEST_F(LogicSoldierInfo, DamageOfOneHit) {
    struct Case {
        GunType gun;
        int gunLevel;
        int mergeLevel;
        double damage;
    };
    // 5 * 1.6^(n - 1) / hits per attack * (profit * L + 2), profit 0.25.
    const Case cases[] = {
        {GunType::Pistol, 2, 3, 32.0},          {GunType::Pistol, 1, 1, 11.25},
        {GunType::Pistol, 1, 0, 11.25},         {GunType::Pistol, 0, -2, 10.0},
        {GunType::ShotGun, 1, 1, 3.75},         {GunType::FlameGun, 1, 2, 3.6},
        {GunType::AutomaticRifle, 4, 4, 20.48}, {GunType::LaserGun, 2, 1, 2.5},
    };
    for (const Case& c : cases) {
        // The cases share id 1, so the cached row of the one before is dropped first.
        RefSoldier::cacheMap.Clear();
        // The rifle at gun level 4 and merge level 4 gives 5 * 1.6^3 / 3 * (0.25 * 4 + 2) = 20.48.
        // Merge levels 0 and -2 count as 1.
        SoldierInfo info(AddSoldierRow(1, c.gun, 10.0, c.gunLevel, 0.25f));
        EXPECT_NEAR(info.GetDamage(c.mergeLevel), c.damage, 1e-9) << Name(c.gun) << " " << c.mergeLevel;
    }
}

TEST_F(LogicSoldierInfo, BaseDamageMatchesRepeatedMultiplicationOverEveryLevelARunHolds) {
    SoldierInfo info(AddSoldierRow(1, GunType::Pistol));
    double byLoop = 5.0;
    for (int lv = 1; lv <= SoldierInfo::kMaxSoldierLevel; ++lv) {
        // The tolerance is relative, as the value grows 1.6 times a level and the loop's rounding
        // errors grow with it.
        EXPECT_NEAR(info.GetBaseDamage(lv), byLoop, byLoop * 1e-13) << lv;
        byLoop *= 1.6;
    }
}

TEST_F(LogicSoldierInfo, ALevelOutsideARunsReachReadsAsTheNearestOne) {
    SoldierInfo info(AddSoldierRow(1, GunType::Pistol));
    const double top = info.GetBaseDamage(SoldierInfo::kMaxSoldierLevel);
    const std::pair<int, double> cases[] = {
        {-3, 5.0}, {0, 5.0}, {SoldierInfo::kMaxSoldierLevel + 1, top}, {999, top}, {2147483647, top}};
    for (const auto& [lv, damage] : cases) {
        EXPECT_EQ(info.GetBaseDamage(lv), damage) << lv;
        // Without the clamp, the power for 2147483647 would overflow to infinity.
        EXPECT_TRUE(std::isfinite(info.GetDamage(lv))) << lv;
    }
}

TEST_F(LogicSoldierInfo, HitsPerAttackAndMagazineByGun) {
    struct Case {
        GunType gun;
        int hits;
        int magazine;
    };
    // The two cast values at the end fall back to one hit and one round, as None does.
    const Case cases[] = {{GunType::None, 1, 1},
                          {GunType::Pistol, 1, 6},
                          {GunType::SingleShotRifle, 1, 6},
                          {GunType::AutomaticRifle, 3, 18},
                          {GunType::ShotGun, 3, 8},
                          {GunType::MachineGun, 5, 20},
                          {GunType::GrenadeGun, 1, 5},
                          {GunType::RotaryGun, 10, 36},
                          {GunType::FlameGun, 5, 50},
                          {GunType::LaserGun, 5, 40},
                          {static_cast<GunType>(10), 1, 1},
                          {static_cast<GunType>(-1), 1, 1}};
    for (const Case& c : cases) {
        RefSoldier::cacheMap.Clear();
        const SoldierInfo info(AddSoldierRow(1, c.gun));
        EXPECT_EQ(info.GetAtkCount(), c.hits) << Name(c.gun);
        EXPECT_EQ(info.GetBulletCount(), c.magazine) << Name(c.gun);
    }
}

TEST_F(LogicSoldierInfo, AnUpgradeReportsTheGunTypesName) {
    SoldierInfo info(AddSoldierRow(2, GunType::MachineGun, 10.0, 1));
    CurrencyMgr::Instance().SetDiamond(100);
    EXPECT_TRUE(info.TryUpgrade());
    EXPECT_EQ(info.CurLevel(), 2);
    EXPECT_EQ(LocalSave::GetInt("GUN_CUR_LEVEL_2", 0), 2);
    // The event carries the level reached, 2, not the 1 it started from.
    EXPECT_EQ(EventsWithoutTime(), (std::vector<nlohmann::json>{{{"name", "MachineGun"}, {"values", {2}}}}));
}

} // namespace
