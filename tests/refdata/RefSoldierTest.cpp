/*
 * Follows table text into typed records: soldier rows in detail, then one row each of the shop,
 * units, sign and task tables, and last the enum names those cells rely on. Each loading test
 * writes its own file, runs LoadGeneric on the record type's static cache and reads the result
 * back through GetRef or the cache's iterator. Expected errors are compared as a complete list in
 * order, so an extra message fails a test as surely as a missing one.
 */
#include "refdata/RefSoldier.h"

#include "RefDataFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RefSoldierLoad = RefDataFixture;

TEST_F(RefSoldierLoad, RowsBecomeRecordsInFileOrder) {
    // The rows end in CRLF and the ids run 5 then 1. The first shows that no carriage return
    // sticks to the last cell, the second that the cache keeps file order.
    WriteAsset("refdata/soldier.txt", "id\tgun\tcost\tlevel\tprofit\tname\r\n"
                                      "SoldierID\tGunType\tUpgradeCost\tDefaultLv\tProfit\tGunName\r\n"
                                      "5\tmachinegun\t1,250.5\t0\t0.2\tMachine Gun\r\n"
                                      "1\tPistol\t150\t1\t0.25\tPistol\r\n");
    RefDataMgr::LoadGeneric(RefSoldier::cacheMap);

    ASSERT_EQ(RefSoldier::cacheMap.Count(), 2);
    // The first entry is id 5, the first row of the file, and not the lowest id.
    const RefSoldier& first = *RefSoldier::cacheMap.begin()->record;
    EXPECT_EQ(first.SoldierId, 5);
    EXPECT_EQ(first.GunType, GunType::MachineGun);
    // "1,250.5" loses its comma and reads as 1250.5.
    EXPECT_EQ(first.UpgradeCost, 1250.5);
    EXPECT_EQ(first.DefaultLv, 0);
    EXPECT_EQ(first.Profit, 0.2f);
    EXPECT_EQ(first.GunName, "Machine Gun");
    EXPECT_EQ(first.line, 3);
    EXPECT_EQ(RefSoldier::GetRef(1)->GunName, "Pistol");
    EXPECT_EQ(RefSoldier::GetRef(1)->line, 4);
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_EQ(RefDataMgr::pendings, 0);
    // The static row shared by all records is emptied once the load ends, so no cell of the last
    // row lingers.
    EXPECT_TRUE(RefBase::lineValue.empty());
}

TEST_F(RefSoldierLoad, ABadGunNameOrAMissingColumnLoadsTheRowWithDefaults) {
    // Three faults in one table: an unknown gun name, text in a number cell, and no Profit column
    // at all.
    WriteAsset("refdata/soldier.txt", "desc\n"
                                      "SoldierID\tGunType\tUpgradeCost\tDefaultLv\tGunName\n"
                                      "1\tBazooka\tlots\t2\tBig\n");
    RefDataMgr::LoadGeneric(RefSoldier::cacheMap);

    const RefSoldier* soldier = RefSoldier::GetRef(1);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->GunType, GunType::None);
    EXPECT_EQ(soldier->UpgradeCost, 0.0);
    EXPECT_EQ(soldier->Profit, 0.0f);
    EXPECT_EQ(soldier->DefaultLv, 2);
    // Only two of the three faults are logged. The text "lots" becomes 0 without a message, while
    // the unknown name and the absent column each report themselves.
    EXPECT_THAT(Errors(),
                ElementsAre("字段名GunType:填写错误 GunType枚举不存在Bazooka这个值, 将返回一个默认值",
                            "表\"RefSoldier\"：第3行第Profit列数据填写错误: "));
}

TEST_F(RefSoldierLoad, GetRefOfAMissingIdLogsAndGivesNull) {
    EXPECT_EQ(RefSoldier::GetRef(42), nullptr);
    // The message says RefGun, not RefSoldier, and the text is compared exactly.
    EXPECT_THAT(Errors(), ElementsAre("error RefGun key:42"));
}

using RecordLookup = RefDataFixture;

// No table is loaded here, so every cache is empty and any id misses, negative ones included. Each
// lookup adds one error, in call order.
TEST_F(RecordLookup, EveryRecordTypeNamesItselfWhenAnIdIsMissing) {
    EXPECT_EQ(RefBuild::GetRef(3), nullptr);
    EXPECT_EQ(RefSoldier::GetRef(-1), nullptr);
    EXPECT_EQ(RefZombie::GetRef(11), nullptr);
    EXPECT_EQ(RefShop::GetRef(0), nullptr);
    EXPECT_EQ(RefUnits::GetRef(7), nullptr);
    EXPECT_EQ(RefSign::GetRef(1), nullptr);
    EXPECT_EQ(RefTask::GetRef(2), nullptr);
    EXPECT_THAT(Errors(), ElementsAre("error RefBuild key:3", "error RefGun key:-1", "error RefZombie key:11",
                                      "error RefShop key:0", "error RefUnits key:7", "error RefSign key:1",
                                      "error RefTask key:2"));
}

TEST_F(RecordLookup, FrameworkRecordsReadTheirColumns) {
    // The enum cells are written in lower case or with a small first letter in places, as "gold"
    // and "reliveTimes", since names match in any letter case.
    WriteAsset("refdata/shop.txt", "d\nItemId\tUnLockType\tParam\tDesc\n2\tgold\t500\tRed bus\n");
    WriteAsset("refdata/units.txt", "d\nUnitsID\tPart\n0\tK\n");
    WriteAsset("refdata/sign.txt", "d\nDay\tRewardType\tRewardNum\n1\tItem\t3\n");
    WriteAsset("refdata/task.txt", "d\nTaskId\tTaskType\tCondition\n4\treliveTimes\t2\n");
    RefDataMgr::LoadGeneric(RefShop::cacheMap);
    RefDataMgr::LoadGeneric(RefUnits::cacheMap);
    RefDataMgr::LoadGeneric(RefSign::cacheMap);
    RefDataMgr::LoadGeneric(RefTask::cacheMap);

    ASSERT_NE(RefShop::GetRef(2), nullptr);
    EXPECT_EQ(RefShop::GetRef(2)->UnLockType, UnLockType::Gold);
    EXPECT_EQ(RefShop::GetRef(2)->Param, 500);
    EXPECT_EQ(RefShop::GetRef(2)->Desc, "Red bus");
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(RefSign::GetRef(1)->RewardType, RewardType::Item);
    EXPECT_EQ(RefSign::GetRef(1)->RewardNum, 3);
    EXPECT_EQ(RefTask::GetRef(4)->TaskType, TaskType::ReliveTimes);
    EXPECT_EQ(RefTask::GetRef(4)->Condition, 2);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST(TableEnums, NamesAndParsing) {
    EXPECT_EQ(Name(GunType::RotaryGun), "RotaryGun");
    // A value without a name prints as its number, so a bad cast stays readable.
    EXPECT_EQ(Name(static_cast<GunType>(10)), "10");
    EXPECT_EQ(Name(UnLockType::Task), "Task");
    EXPECT_EQ(Name(RewardType::Coin), "Coin");
    EXPECT_EQ(Name(TaskType::GameTimes), "GameTimes");
    EXPECT_EQ(ParseEnumName<GunType>("shotgun"), GunType::ShotGun);
    EXPECT_EQ(ParseEnumName<TaskType>("signinday"), TaskType::SignInDay);
    // Only letter case is forgiven: a space inside the name makes it unknown.
    EXPECT_EQ(ParseEnumName<GunType>("Shot Gun"), std::nullopt);
    EXPECT_EQ(ParseEnumName<GunType>("1"), std::nullopt);
    // Number values matter as well as names: the shipped soldier table is checked by comparing
    // each gun type, cast to int, with soldier ids 1 to 9.
    EXPECT_EQ(static_cast<int>(GunType::LaserGun), 9);
    EXPECT_EQ(static_cast<int>(TaskType::ReliveTimes), 5);
}
