/*
 * Feeds damaged building tables through the real load path and pins, for each, the record count,
 * the exact error lines and the closing log line. Cases() supplies the texts, and the first test
 * writes them one after another to the same asset path, so it has to empty the shared record cache
 * and the captured log between cases. The second test looks inside the records to see what a bad
 * cell leaves behind.
 */
#include "RefDataFixture.h"

#include <gmock/gmock.h>

// Broken building tables as designers write them by accident: each loads what it can, says what
// was wrong and never stops the game.
using namespace std::string_literals;

namespace {

struct BadTable {
    const char* what;
    // A std::string and not a char pointer, because the binary case contains a NUL byte that would
    // cut a C string short.
    std::string text;
    int records;
    std::vector<std::string> errors;
};

const std::string kHeader =
    "id\tcost\treward\tminutes\theight\nBuildId\tUnlockCost\tReward\tRewardTime\tBuildHeight\n";

std::vector<BadTable> Cases() {
    return {
        {"empty file", "", 0, {}},
        {"white space only", " \n\t\n\r\n", 0, {}},
        {"header only", kHeader, 0, {}},
        {"UTF-8 byte order mark on the description line",
         "\xEF\xBB\xBF" + kHeader + "0\t300\t30\t5\t3\n",
         1,
         {}},
        {"no final line feed", kHeader + "0\t300\t30\t5\t3", 1, {}},
        // Without the description line the first row is taken for the field names.
        {"missing description line",
         "BuildId\tUnlockCost\tReward\tRewardTime\tBuildHeight\n0\t300\t30\t5\t3\n1\t500\t50\t10\t3\n",
         1,
         {"表\"RefBuild\"：第3行第BuildId列数据填写错误: ",
          "表\"RefBuild\"：第3行第UnlockCost列数据填写错误: ",
          "表\"RefBuild\"：第3行第Reward列数据填写错误: ",
          "表\"RefBuild\"：第3行第RewardTime列数据填写错误: ",
          "表\"RefBuild\"：第3行第BuildHeight列数据填写错误: "}},
        {"old Mac line endings make one line", "d\rBuildId\tUnlockCost\r0\t300\r", 0, {}},
        {"spaces instead of tabs",
         kHeader + "0 300 30 5 3\n1\t500\t50\t10\t3\n",
         1,
         {"这是一个空行,表:build , 行:3"}},
        {"a tab-only line is blank", kHeader + "\t\t\t\n0\t300\t30\t5\t3\n", 1, {}},
        {"duplicate id",
         kHeader + "0\t300\t30\t5\t3\n0\t999\t1\t1\t1\n",
         1,
         {"An item with the same key has already been added. Key: 0 build : 键:0 , 行:4"}},
        {"misspelt column",
         "d\nBuildId\tUnlockCots\tReward\tRewardTime\tBuildHeight\n0\t300\t30\t5\t3\n1\t5\t5\t5\t5\n",
         2,
         {"表\"RefBuild\"：第3行第UnlockCost列数据填写错误: ",
          "表\"RefBuild\"：第4行第UnlockCost列数据填写错误: "}},
        {"text in number cells", kHeader + "0\tlots\tsome\tsoon\ttall\n", 1, {}},
        {"number out of range", kHeader + "0\t1e400\t30\t99999999999\t1e50\n", 1, {}},
        // Both keys read as id 0, so the later row stays.
        {"binary garbage", kHeader + "\x01\x02\t\xff\xfe\n\0\t1\n"s, 1, {}},
    };
}

} // namespace

using InvalidBuildTable = RefDataFixture;

TEST_F(InvalidBuildTable, LoadsWhatItCanAndReportsTheRest) {
    for (const BadTable& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The cache is static. A record with id 0 left from the case before would turn this case's
        // id 0 into a duplicate and add an error.
        RefBuild::cacheMap.Clear();
        log.lines.clear();
        WriteAsset("refdata/build.txt", c.text);
        RefDataMgr::LoadGeneric(RefBuild::cacheMap);
        EXPECT_EQ(RefBuild::cacheMap.Count(), c.records);
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(RefDataMgr::pendings, 0);
        EXPECT_TRUE(
            log.Has(engine::LogLevel::Info, "LoadTable:<build> end !!! cnt:" + std::to_string(c.records)));
    }
}

TEST_F(InvalidBuildTable, BadCellsLoadAsZero) {
    WriteAsset("refdata/build.txt", kHeader + "0\t\t30\t5\t3\n1\tlots\t1e400\t-2\t1,5\n");
    RefDataMgr::LoadGeneric(RefBuild::cacheMap);
    // Stops here on a wrong count, since the lookups below dereference their results unchecked.
    ASSERT_EQ(RefBuild::cacheMap.Count(), 2);
    EXPECT_EQ(RefBuild::GetRef(0)->UnlockCost, 0.0);
    EXPECT_EQ(RefBuild::GetRef(0)->Reward, 30.0);
    EXPECT_EQ(RefBuild::GetRef(1)->UnlockCost, 0.0);
    EXPECT_EQ(RefBuild::GetRef(1)->Reward, 0.0);
    EXPECT_EQ(RefBuild::GetRef(1)->RewardTime, -2);
    // The comma is dropped as a thousands separator, so "1,5" reads as 15 and not 1.5.
    EXPECT_EQ(RefBuild::GetRef(1)->BuildHeight, 15.0f);
}
