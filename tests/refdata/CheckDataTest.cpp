/*
 * Runs RunCheckData on a folder of reference tables and checks its three results: the return code,
 * the record counts on stdout and the errors in the log. Most tests copy the shipped tables into
 * the fixture's folder and then overwrite or remove some, so the errors listed come from those
 * changes alone. Stdout is captured around each run, while the errors are read back through the
 * fixture's Errors().
 */
#include "refdata/CheckData.h"

#include "RefDataFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Copies the shipped tables into `dir` so that a test can break one of them.
void CopyShippedTables(const std::string& dir) {
    // copy_file neither makes folders nor replaces an existing file, so the folder comes first,
    // and tests call this function before they write their own tables over the copies.
    std::filesystem::create_directories(std::filesystem::path(dir) / "refdata");
    for (const char* table : {"shop", "units", "build", "soldier", "zombie"})
        std::filesystem::copy_file(std::filesystem::path(LANEFIRE_ASSETS_DIR) / "refdata" /
                                       (std::string(table) + ".txt"),
                                   std::filesystem::path(dir) / "refdata" / (std::string(table) + ".txt"));
}

} // namespace

using CheckData = RefDataFixture;

TEST_F(CheckData, TheShippedTablesPass) {
    ::testing::internal::CaptureStdout();
    const int result = RunCheckData(LANEFIRE_ASSETS_DIR);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    // The whole text is compared, which also fixes the order of the tables; a row added to a
    // shipped table changes a count here.
    EXPECT_EQ(out, "refdata/shop: 3 records\nrefdata/units: 108 records\nrefdata/build: 8 records\n"
                   "refdata/soldier: 9 records\nrefdata/zombie: 10 records\n");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(CheckData, ReportsLoaderErrorsAsTheGameLogsThem) {
    const std::string dir = AssetsDir();
    CopyShippedTables(dir);
    WriteAsset("refdata/soldier.txt", "d\nSoldierID\tGunType\tUpgradeCost\tDefaultLv\tProfit\tGunName\n"
                                      "1\tPistol\t150\t1\t0.25\tPistol\n1\tRifle\t1\t1\t1\tRifle\n");
    // A missing table is an error with 0 records, but it does not stop the run: soldier is still
    // loaded and counted.
    std::filesystem::remove(std::filesystem::path(dir) / "refdata" / "shop.txt");

    ::testing::internal::CaptureStdout();
    const int result = RunCheckData(dir);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 1);
    EXPECT_THAT(
        Errors(),
        ElementsAre("Failed Load_RefData from refdata/shop",
                    "An item with the same key has already been added. Key: 1 soldier : 键:1 , 行:4"));
    EXPECT_THAT(out, HasSubstr("refdata/shop: 0 records\n"));
    EXPECT_THAT(out, HasSubstr("refdata/soldier: 1 records\n"));
}

TEST_F(CheckData, ReportsIdsTheGameNeedsAndValuesItDividesBy) {
    const std::string dir = AssetsDir();
    CopyShippedTables(dir);
    // Ids 1 to 9 only, so the single gap is type 10.
    WriteAsset("refdata/zombie.txt",
               "d\nZombieID\tBaseHp\tBaseAtk\tBaseMoveSpeed\tBaseReward\tRangedRate\n"
               "1\t20\t3\t1.5\t4\t0\n2\t34\t4\t1.6\t5\t0.1\n3\t58\t6\t1.7\t7\t0.2\n"
               "4\t100\t9\t1.8\t9\t0.3\n5\t210\t15\t1.2\t14\t0.15\n6\t600\t24\t1.9\t18\t0.3\n"
               "7\t1800\t40\t2\t25\t0.3\n8\t5400\t65\t2\t34\t0.35\n9\t16000\t105\t2.1\t46\t0.4\n");
    // The second row alone causes three errors: its id is 2 at row index 1, its UnlockCost is 0
    // and its RewardTime is 0. Row indexes in these messages start at 0.
    WriteAsset("refdata/build.txt", "d\nBuildId\tUnlockCost\tReward\tRewardTime\tBuildHeight\n"
                                    "0\t300\t30\t5\t3\n2\t0\t50\t0\t3\n");
    // Ids must equal the row index, so a table that starts at 1 already fails at row 0.
    WriteAsset("refdata/units.txt", "d\nUnitsID\tPart\n1\tK\n");

    ::testing::internal::CaptureStdout();
    const int result = RunCheckData(dir);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 1);
    EXPECT_THAT(Errors(),
                ElementsAre("check-data: zombie has no ZombieID 10 (waves spawn types 1 to 10)",
                            "check-data: build row 1 has BuildId 2; ids must be 0, 1, 2 ... in table order",
                            "check-data: build 2 needs an UnlockCost above 0",
                            "check-data: build 2 needs a RewardTime above 0",
                            "check-data: units row 0 has UnitsID 1; ids must be 0, 1, 2 ... in table order"));
}

TEST_F(CheckData, ReportsRowsTheGameWouldReadAsZeros) {
    const std::string dir = AssetsDir();
    CopyShippedTables(dir);
    WriteAsset("refdata/zombie.txt",
               "d\nZombieID\tBaseHp\tBaseAtk\tBaseMoveSpeed\tBaseReward\tRangedRate\n"
               "1\t20\t3\t1.5\t4\t0\n2\t34\t4\t1.6\t5\t0.1\n3\t58\t6\t1.7\t7\t0.2\n"
               "4\t100\t9\t1.8\t9\t0.3\n5\t210\t15\t1.2\t14\t0.15\n6\t600\t24\t1.9\t18\t0.3\n"
               "7\t1800\t40\t2\t25\t0.3\n8\t5400\t65\t2\t34\t0.35\n9\t16000\t105\t2.1\t46\t0.4\n"
               "10\t6OOOO\t200\t1.3\t70\t0.2\n\t\t\nabc\tdef\n11\t1\t1\t1\t1\t0\t7\n");

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunCheckData(dir), 1);
    ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(
        Errors(),
        ElementsAre("check-data: zombie line 14 has 2 cells for 6 fields",
                    "check-data: zombie line 14: the key 'abc' is not a whole number",
                    "check-data: zombie line 15 has 7 cells for 6 fields",
                    "check-data: zombie line 12: BaseHp holds '6OOOO', where the other rows hold numbers",
                    "check-data: zombie line 14: BaseHp holds 'def', where the other rows hold numbers"));
}

TEST_F(CheckData, EmptySoldierAndBuildingTablesAreReported) {
    const std::string dir = AssetsDir();
    CopyShippedTables(dir);
    WriteAsset("refdata/soldier.txt", "d\nSoldierID\n");
    // Carriage returns alone do not separate lines here, so the 0 does not become a row.
    WriteAsset("refdata/build.txt", "d\rBuildId\r0\r");

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunCheckData(dir), 1);
    ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(Errors(), ElementsAre("check-data: soldier has no rows", "check-data: build has no rows"));
}

TEST_F(CheckData, AFolderThatIsNotThereIsOneClearError) {
    const std::string dir = AssetsDir() + "/no-such-folder";
    ::testing::internal::CaptureStdout();
    // The run stops before the first table, so not even a count of 0 records is printed.
    EXPECT_EQ(RunCheckData(dir), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(Errors(), ElementsAre("check-data: " + dir + " is not a folder"));
}
