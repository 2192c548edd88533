/*
 * Checks the record of a player's progress and prices: starting gold and its upgrade, the soldier
 * records, the rising price of props and the stored scene index. Each test fills the soldier table
 * or the key-value store first and then builds a GameInfo, which makes its records from those
 * rows. Purchases go through the shared CurrencyMgr, so a test sets gold or diamonds, calls the
 * operation, and reads back the balance, the messages sent and the store. The last test writes
 * numbers outside their range and expects a default plus one logged error.
 */
#include "LogicFixture.h"

#include "logic/GameInfo.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The nine rows are in the table before a test body runs, because a GameInfo makes its soldier
// records while it is constructed. Tests that need other rows clear the table and add their own
// before building one.
class LogicGameInfo : public LogicFixture {
protected:
    LogicGameInfo() { AddNineSoldierRows(); }
    CurrencyMgr& currency = CurrencyMgr::Instance();
};

TEST_F(LogicGameInfo, StartCoinAndUpgradeCostFollowTheLevel) {
    GameInfo info;
    EXPECT_EQ(info.CurLevel(), 1);
    struct Case {
        int level;
        double startCoin;
        double cost;
    };
    // Start coin is 100 + 25 * (level - 1), so level 10 gives 100 + 225 = 325. The cost is 5 *
    // level plus 30 times a power that grows by the same factor each level: (36.7105 - 5) / 30 =
    // 1.0570 at level 1, and 1.1173, its square, at level 2.
    const Case cases[] = {{1, 100, 36.7105}, {2, 125, 43.5186}, {3, 150, 50.4298}, {10, 325, 102.2330}};
    for (const Case& c : cases) {
        info.SetCurLevel(c.level);
        EXPECT_DOUBLE_EQ(info.GetStartCoin(), c.startCoin) << c.level;
        EXPECT_NEAR(info.GetUpgradeCost(), c.cost, 1e-4) << c.level;
        // Solves the cost for its power term. The next check holds only if that term was rounded
        // to float before it was widened; a power worked out in double would keep digits that a
        // float cannot hold.
        const double power = (info.GetUpgradeCost() - 5.0 * c.level) / 30.0;
        EXPECT_EQ(power, static_cast<double>(static_cast<float>(power))) << c.level;
    }
}

TEST_F(LogicGameInfo, BuildsOneGunRecordPerSoldierRowInTableOrder) {
    RefSoldier::cacheMap.Clear();
    // Ids out of numerical order, so records sorted by id would put 2 first and fail the checks
    // below.
    for (int id : {7, 2, 5}) AddSoldierRow(id, GunType::Pistol);
    GameInfo info;
    ASSERT_EQ(info.AllSoldierInfoCount(), 3);
    EXPECT_EQ(info.soldierInfos[0].SoldierID, 7);
    EXPECT_EQ(info.soldierInfos[2].SoldierID, 5);
    ASSERT_NE(info.CarInfo, nullptr);
}

TEST_F(LogicGameInfo, SoldierLevelsCycleThroughTheTypes) {
    GameInfo info;
    // The type is (level - 1) % 9 + 1 with nine rows: level 10 wraps to 1, and level 23 gives 22 %
    // 9 + 1 = 5.
    const std::pair<int, int> cases[] = {{1, 1}, {9, 9}, {10, 1}, {18, 9}, {19, 1}, {23, 5}};
    for (const auto& [level, id] : cases) {
        const SoldierInfo* soldier = info.GetSoldierInfo(level);
        ASSERT_NE(soldier, nullptr) << level;
        EXPECT_EQ(soldier->SoldierID, id) << level;
    }
}

TEST_F(LogicGameInfo, ALevelWithoutARecordIsAnError) {
    GameInfo info;
    // Levels count from 1, so 0 lies below the first record.
    EXPECT_EQ(info.GetSoldierInfo(0), nullptr);
    RefSoldier::cacheMap.Clear();
    // Built after the table was emptied, so it has no records and even level 1 finds nothing.
    GameInfo empty;
    EXPECT_EQ(empty.GetSoldierInfo(1), nullptr);
    // The count covers the whole test: two failed lookups, two errors.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(LogicGameInfo, EachPropBoughtRaisesItsNextPrice) {
    GameInfo info;
    const double base = info.BaseCost;
    currency.SetGold(5000);
    // The returned reference is the live inbox, so messages sent later show up in it.
    const auto& used = Listen(SendType::UseProp);
    EXPECT_DOUBLE_EQ(info.GetPropUseCost(PropType::SlowDown), base);
    info.TryUseProp(PropType::SlowDown, false);
    EXPECT_DOUBLE_EQ(currency.Gold(), 5000.0 - base);
    // The price is the prop's first price times one more than its uses so far, and each prop has
    // its own count: one use doubles SlowDown while Invincible stays at its base.
    EXPECT_DOUBLE_EQ(info.GetPropUseCost(PropType::SlowDown), 2.0 * base);
    EXPECT_DOUBLE_EQ(info.GetPropUseCost(PropType::Invincible), base);

    // A missile starts at 1.2 times the base, and one use takes it to 2 * 1.2 = 2.4 times.
    EXPECT_DOUBLE_EQ(info.GetPropUseCost(PropType::Missile), 1.2 * base);
    info.TryUseProp(PropType::Missile, false);
    EXPECT_DOUBLE_EQ(info.GetPropUseCost(PropType::Missile), 2.4 * base);
    // Both purchases together: 1.0 + 1.2 = 2.2 times the base. Each was charged at the price
    // before its own use was counted.
    EXPECT_DOUBLE_EQ(currency.Gold(), 5000.0 - 2.2 * base);

    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[1].Get<PropType>(0), PropType::Missile);
    // The payload is the prop and then its new state, true for switched on.
    EXPECT_TRUE(used[1].Get<bool>(1));

    // A new run starts every price again.
    info.ClearPropUses();
    EXPECT_DOUBLE_EQ(info.GetPropUseCost(PropType::SlowDown), base);
    EXPECT_DOUBLE_EQ(info.GetPropUseCost(PropType::Missile), 1.2 * base);
}

TEST_F(LogicGameInfo, AnAdvertPaidPropIsFreeButRaisesTheGoldPrice) {
    GameInfo info;
    currency.SetGold(0);
    const auto& used = Listen(SendType::UseProp);
    // The second argument says an advert paid. Gold is neither needed nor taken, but the use is
    // counted, so the next price in gold is already doubled.
    info.TryUseProp(PropType::Missile, true);
    EXPECT_EQ(currency.Gold(), 0.0);
    EXPECT_EQ(used.size(), 1u);
    EXPECT_EQ(info.GetPropUseCost(PropType::Missile), 2.4 * info.BaseCost);
}

TEST_F(LogicGameInfo, APropTheGoldDoesNotReachChangesNothing) {
    GameInfo info;
    const double base = info.BaseCost;
    // One short of the price. The refusal must leave the gold, the message list and the use count
    // alone; a use counted here would raise the price of a purchase that never happened.
    currency.SetGold(base - 1.0);
    const auto& used = Listen(SendType::UseProp);
    EXPECT_FALSE(info.CanUseProp(PropType::Invincible));
    info.TryUseProp(PropType::Invincible, false);
    EXPECT_EQ(currency.Gold(), base - 1.0);
    EXPECT_TRUE(used.empty());
    EXPECT_EQ(info.GetPropUseCost(PropType::Invincible), base);
    // Exactly the price is enough.
    currency.SetGold(base);
    EXPECT_TRUE(info.CanUseProp(PropType::Invincible));
}

TEST_F(LogicGameInfo, UpgradingTheStartingGoldBetweenRunsSetsTheGold) {
    GameInfo info;
    currency.SetGold(40);
    // The level 1 cost is 36.7105, yet all 37 diamonds go: the charge is rounded up to whole
    // diamonds.
    currency.SetDiamond(37);
    EXPECT_TRUE(info.TryUpgrade());
    EXPECT_EQ(info.CurLevel(), 2);
    EXPECT_EQ(LocalSave::GetInt("GOLD_CUR_LEVEL", 0), 2);
    // The gold is set to the start coin of level 2, not added to the 40 held before.
    EXPECT_EQ(currency.Gold(), 125.0);
    EXPECT_EQ(currency.Diamond(), 0.0);
    EXPECT_EQ(EventsWithoutTime(),
              (std::vector<nlohmann::json>{{{"name", "STARTING GOLD"}, {"values", {2}}}}));
}

TEST_F(LogicGameInfo, UpgradingTheStartingGoldDuringARunLeavesTheGold) {
    GameInfo info;
    // A saved wave is what makes this a run in progress; without one, the upgrade would overwrite
    // the gold, as in the test above.
    info.SaveWaveInfo({{1}, {}, {}}, 200.0, 0.0f);
    currency.SetGold(40);
    // Applies the upgrade without the payment step, so no diamonds are set up. The new start coin
    // of 125 is ready for a later run, while the gold in hand stays at 40.
    info.UpgradeSuccess();
    EXPECT_EQ(currency.Gold(), 40.0);
    EXPECT_EQ(info.GetStartCoin(), 125.0);
}

TEST_F(LogicGameInfo, SomethingCanBeUpgradedWhenAnyRecordOnSaleCanPay) {
    RefSoldier::cacheMap.Clear();
    AddSoldierRow(1, GunType::Pistol, 500.0);
    // A default level of 0 is what makes this row locked.
    AddSoldierRow(2, GunType::ShotGun, 20.0, 0); // locked, and the cheapest
    GameInfo info;
    // A locked gun is unlocked by merging, never sold: its price counts for nothing.
    currency.SetDiamond(20);
    EXPECT_FALSE(info.CanUpgrade());
    EXPECT_FALSE(info.CarInfo->CanUpgrade());
    EXPECT_FALSE(info.CanUpgradeGun());
    EXPECT_FALSE(info.CanUpgradeSomething());
    // Starting gold costs 36.7105 and no gun is affordable at 35, so of the three kinds of record
    // it is the bus that can pay here.
    currency.SetDiamond(35);
    EXPECT_TRUE(info.CanUpgradeSomething());
    EXPECT_FALSE(info.CanUpgradeGun());
    // Rounded up because upgrades are charged in whole diamonds; this is the smallest whole
    // balance that pays for the gun.
    currency.SetDiamond(std::ceil(info.GetSoldierInfo(1)->GetUpgradeCost()));
    EXPECT_TRUE(info.CanUpgradeGun());
}

TEST_F(LogicGameInfo, TheSceneIndexIsStored) {
    LocalSave::SetInt("SCENE_INDEX_KEY", 2);
    GameInfo info;
    EXPECT_EQ(info.SceneIndex(), 2);
    info.SetSceneIndex(3);
    EXPECT_EQ(LocalSave::GetInt("SCENE_INDEX_KEY", 0), 3);
}

TEST_F(LogicGameInfo, StoredNumbersOutOfRangeReadAsTheDefault) {
    // One stored value per case: `store` writes it, `read` fetches the matching number, and `key`
    // only labels a failure.
    struct Case {
        const char* key;
        std::function<void()> store;
        // Reads the number back from a fresh record.
        std::function<double(const GameInfo&)> read;
        double expected;
    };
    constexpr int max = std::numeric_limits<int>::max();
    const auto level = [](const GameInfo& info) { return info.CurLevel(); };
    const auto busLevel = [](const GameInfo& info) { return info.CarInfo->CurLevel(); };
    const auto gunLevel = [](const GameInfo& info) { return info.soldierInfos[0].CurLevel(); };
    const auto hp = [](const GameInfo& info) { return info.CarInfo->CurHp(); };
    const auto distance = [](const GameInfo& info) { return info.CarInfo->MoveDis(); };
    const auto stretches = [](const GameInfo& info) { return info.CarInfo->MoveReward(); };
    const auto scene = [](const GameInfo& info) { return info.SceneIndex(); };
    // 1599 is the highest level accepted. The cost's power term is 1.7411 at level 10, which is
    // 2^0.8, so it runs as 2^(0.08 * level): level 1600 would reach 2^128, just past the largest
    // float, while 1599 stays below it.
    const Case cases[] = {
        {"GOLD_CUR_LEVEL", [] { LocalSave::SetInt("GOLD_CUR_LEVEL", -2); }, level, 1},
        {"GOLD_CUR_LEVEL", [] { LocalSave::SetInt("GOLD_CUR_LEVEL", 1600); }, level, 1},
        {"GOLD_CUR_LEVEL", [] { LocalSave::SetInt("GOLD_CUR_LEVEL", 1599); }, level, 1599},
        {"GUN_CUR_LEVEL", [] { LocalSave::SetInt("GUN_CUR_LEVEL", max); }, busLevel, 1},
        {"GUN_CUR_LEVEL_1", [] { LocalSave::SetString("GUN_CUR_LEVEL_1", "5"); }, gunLevel, 1},
        {"CAR_HP_Key", [] { LocalSave::SetString("CAR_HP_Key", "NaN"); }, hp, 100},
        {"CAR_HP_Key", [] { LocalSave::SetString("CAR_HP_Key", "-Infinity"); }, hp, 100},
        {"CAR_HP_Key", [] { LocalSave::SetString("CAR_HP_Key", "-3"); }, hp, 100},
        {"CAR_MOVE_PROGRESS_Key",
         [] { LocalSave::SetFloat("CAR_MOVE_PROGRESS_Key", std::numeric_limits<float>::quiet_NaN()); },
         distance, 0},
        {"CAR_MOVE_REWARD_Key", [] { LocalSave::SetInt("CAR_MOVE_REWARD_Key", -1); }, stretches, 0},
        {"CAR_MOVE_REWARD_Key", [] { LocalSave::SetInt("CAR_MOVE_REWARD_Key", max / 20); }, stretches, 0},
        {"SCENE_INDEX_KEY", [] { LocalSave::SetInt("SCENE_INDEX_KEY", -1); }, scene, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Removes the previous case's bad value, which would otherwise log its own error again.
        engine::Store::Instance().DeleteAll();
        c.store();
        // The log keeps growing over the loop, so each case compares against the count at its
        // start.
        const int errors = log.Count(engine::LogLevel::Error);
        const GameInfo info;
        EXPECT_EQ(c.read(info), c.expected);
        // Told from the expected value: 1, 100 and 0 are the defaults used in the table. A new
        // case with a valid stored value equal to one of these would be taken for a bad one and
        // expect an error.
        const bool inRange = c.expected != 1 && c.expected != 100 && c.expected != 0;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + (inRange ? 0 : 1));
        // Matters most for the case at level 1599, where the power is close to the float limit and
        // must still give a finite price.
        EXPECT_TRUE(std::isfinite(info.GetUpgradeCost()) && std::isfinite(info.CarInfo->GetUpgradeCost()));
        EXPECT_TRUE(std::isfinite(info.soldierInfos[0].GetUpgradeCost()));
    }
}

} // namespace
