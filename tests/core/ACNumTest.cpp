/*
 * Pins how large numbers are shortened to text with a unit taken from a shared table that the
 * fixture fills before each test.
 */
#include "CoreFixture.h"

#include "logic/ToolMgr.h"
#include "refdata/RefUnits.h"

#include <limits>
#include <memory>

namespace {

// The units table the examples assume: rows 0, 1, 2 hold K, M, B.
class CoreACNum : public CoreFixture {
protected:
    CoreACNum() {
        int id = 0;
        for (const char* part : {"K", "M", "B"}) {
            auto row = std::make_unique<RefUnits>();
            row->UnitsID = id;
            row->Part = part;
            RefUnits::cacheMap.Set(id++, std::move(row));
        }
    }
};

TEST_F(CoreACNum, AbbreviatesWithTheUnitsTable) {
    // The unit is picked before rounding: 999.5 becomes 1000 with no unit, and 999999 / 1000 =
    // 999.999 becomes 1000K rather than 1M.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-5, "-5"},
        {999, "999"},
        {999.4, "999"},
        {999.5, "1000"},
        {1000, "1K"},
        {1234, "1.23K"},
        {1500, "1.5K"},
        {2000, "2K"},
        {10010, "10.01K"},
        {123456, "123.5K"},
        {100000, "100K"},
        {100099, "100K"},
        {999999, "1000K"},
        {2500000, "2.5M"},
        {1000000, "1M"},
        // Three divisions need a fourth row: the table has only three, so no suffix.
        {2500000000.0, "2.5"},
        {7.5e12, "7.5"},
    };
    for (const auto& [num, text] : cases) EXPECT_EQ(ToolMgr::ACNum(num, false, 3), text) << num;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CoreACNum, SmallNumbersCanKeepOneDecimalAndTheLimitFollowsUnitCount) {
    EXPECT_EQ(ToolMgr::ACNum(12.34, true, 3), "12.3");
    EXPECT_EQ(ToolMgr::ACNum(12.0, true, 3), "12.0");
    // The last argument sets the limit as a count of digits: with 4, 5000 stays whole because it
    // is below 10000, while 50000 is shortened.
    EXPECT_EQ(ToolMgr::ACNum(5000, false, 4), "5000");
    EXPECT_EQ(ToolMgr::ACNum(50000, false, 4), "50K");
}

TEST_F(CoreACNum, UnitsComeFromRowUnitsMinusOneAndNeverTheLastRow) {
    EXPECT_EQ(ToolMgr::GetUnit(0), "");
    EXPECT_EQ(ToolMgr::GetUnit(-1), "");
    EXPECT_EQ(ToolMgr::GetUnit(1), "K");
    EXPECT_EQ(ToolMgr::GetUnit(2), "M");
    EXPECT_EQ(ToolMgr::GetUnit(3), "");
    // GetNumToUnit steps up only above 1000, so 1000000 / 1000 = 1000 stays at K, whereas ACNum
    // already turns 1000 into 1K.
    EXPECT_EQ(ToolMgr::GetNumToUnit(1000), "");
    EXPECT_EQ(ToolMgr::GetNumToUnit(1001), "K");
    EXPECT_EQ(ToolMgr::GetNumToUnit(1000000), "K");
    EXPECT_EQ(ToolMgr::GetNumToUnit(1000001), "M");
}

// Infinity divided by 1000 is still infinity, so dividing until the value is small would never
// end.
TEST_F(CoreACNum, InfinityDoesNotHang) {
    EXPECT_EQ(ToolMgr::ACNum(std::numeric_limits<double>::infinity(), false, 3), "Infinity");
    EXPECT_EQ(ToolMgr::GetNumToUnit(std::numeric_limits<double>::infinity()), "");
}

TEST_F(CoreACNum, WithoutAUnitsTableNumbersHaveNoSuffix) {
    RefUnits::cacheMap.Clear();
    // The value is still divided by 1000 when the table has no rows; only the suffix is dropped.
    EXPECT_EQ(ToolMgr::ACNum(1500, false, 3), "1.5");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace
