/*
 * Exercises the cell getters that table records use to read their fields. RefProbe makes those
 * getters callable from a test, and the fixture loads one row before each test; the getters then
 * read that row from RefBase's static lineValue. The tests separate three outcomes: a usable cell,
 * a present cell that quietly gives a default, and a cell that gives a default and logs an error.
 */
#include "refdata/RefBase.h"

#include "RefDataFixture.h"
#include "refdata/GunType.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Reads cells of the row given to Load, as a record does inside LoadByLine.
class RefProbe : public RefBase {
public:
    // The name passed here is the table name quoted in the cell errors below.
    RefProbe() : RefBase("RefProbe") {}
    // The line number has no effect on parsing; it reappears in the error text, as the 9 in 第9行.
    void Load(const TableRow& row, int _line = 9) { LoadByLine(row, _line); }
    using RefBase::GetBool;
    using RefBase::GetDouble;
    using RefBase::GetEnum;
    using RefBase::GetFloat;
    using RefBase::GetInt;
    using RefBase::GetString;
};

} // namespace

class RefBaseGetters : public RefDataFixture {
protected:
    RefBaseGetters() { probe.Load({{"Text", "12abc"}, {"Empty", ""}}); }
    RefProbe probe;
};

TEST_F(RefBaseGetters, LoadByLineStoresTheRowAndTheCounter) {
    EXPECT_EQ(probe.line, 9);
    // The row is held in static storage, so it outlives LoadByLine and stays readable until
    // ClearData or the next load.
    EXPECT_EQ(RefBase::lineValue.at("Text"), "12abc");
    RefBase::ClearData();
    EXPECT_TRUE(RefBase::lineValue.empty());
}

// The fields exist here, and that alone keeps the log quiet; the same getters on an absent field
// each log an error.
TEST_F(RefBaseGetters, TextThatIsNotANumberGivesZeroWithoutALog) {
    EXPECT_EQ(probe.GetInt("Text"), 0);
    EXPECT_EQ(probe.GetFloat("Text"), 0.0f);
    EXPECT_EQ(probe.GetDouble("Text"), 0.0);
    EXPECT_EQ(probe.GetInt("Empty"), 0);
    EXPECT_EQ(probe.GetFloat("Empty"), 0.0f);
    EXPECT_FALSE(probe.GetBool("Empty"));
    EXPECT_EQ(probe.GetString("Empty"), "");
    EXPECT_EQ(probe.GetEnum<GunType>("Empty"), GunType::None);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(RefBaseGetters, AnAbsentFieldLogsTheCellError) {
    const std::string cellError = "表\"RefProbe\"：第9行第Missing列数据填写错误: ";
    EXPECT_EQ(probe.GetInt("Missing"), 0);
    EXPECT_EQ(probe.GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(probe.GetBool("Missing"));
    EXPECT_EQ(probe.GetString("Missing"), "");
    EXPECT_EQ(probe.GetDouble("Missing"), 0.0);
    EXPECT_THAT(Errors(), ElementsAre(cellError, cellError, cellError, cellError, cellError));
}

TEST_F(RefBaseGetters, AnAbsentEnumFieldLogsTheCellErrorThenTheEnumError) {
    // One call gives two errors: the failed cell lookup, then the failed enum match. The second
    // has no value between its words because there was no text to quote. A present but empty cell
    // logs neither.
    EXPECT_EQ(probe.GetEnum<GunType>("Gun"), GunType::None);
    EXPECT_THAT(Errors(), ElementsAre("表\"RefProbe\"：第9行第Gun列数据填写错误: ",
                                      "字段名Gun:填写错误 GunType枚举不存在这个值, 将返回一个默认值"));
}

TEST_F(RefBaseGetters, EnumsByNameInAnyLetterCase) {
    probe.Load({{"A", "machinegun"}, {"B", "LaserGun"}, {"C", "PISTOL"}, {"D", "Bazooka"}, {"E", "5"}});
    EXPECT_EQ(probe.GetEnum<GunType>("A"), GunType::MachineGun);
    EXPECT_EQ(probe.GetEnum<GunType>("B"), GunType::LaserGun);
    EXPECT_EQ(probe.GetEnum<GunType>("C"), GunType::Pistol);
    EXPECT_THAT(Errors(), IsEmpty());
    // Numbers are not names.
    EXPECT_EQ(probe.GetEnum<GunType>("D"), GunType::None);
    EXPECT_EQ(probe.GetEnum<GunType>("E"), GunType::None);
    EXPECT_THAT(Errors(), ElementsAre("字段名D:填写错误 GunType枚举不存在Bazooka这个值, 将返回一个默认值",
                                      "字段名E:填写错误 GunType枚举不存在5这个值, 将返回一个默认值"));
}

TEST_F(RefBaseGetters, BoolsAreTrueOrFalseInAnyLetterCase) {
    const struct {
        const char* text;
        bool value;
        bool logs;
    } cases[] = {{"true", true, false}, {"True", true, false}, {"FALSE", false, false},
                 {"1", false, true},    {"yes", false, true},  {"0", false, true}};
    for (const auto& c : cases) {
        // Captured lines pile up across the loop, so without this a later case would see the
        // errors of earlier ones.
        log.lines.clear();
        probe.Load({{"Flag", c.text}}, 4);
        // "0" and "FALSE" both give false; only the log tells a refused text from a real one.
        EXPECT_EQ(probe.GetBool("Flag"), c.value) << c.text;
        if (c.logs)
            EXPECT_THAT(Errors(),
                        ElementsAre(std::string("表\"RefProbe\"：第4行第Flag列数据填写错误: ") + c.text));
        else
            EXPECT_THAT(Errors(), IsEmpty()) << c.text;
    }
}

TEST_F(RefBaseGetters, TheCellErrorQuotesAtMostTwoHundredBytesOfTheCell) {
    // Of the 100000 letters the message keeps the first 200 and ends in an ellipsis, so one broken
    // cell cannot flood the log.
    probe.Load({{"Flag", std::string(100000, 'y')}}, 4);
    EXPECT_FALSE(probe.GetBool("Flag"));
    EXPECT_THAT(Errors(),
                ElementsAre("表\"RefProbe\"：第4行第Flag列数据填写错误: " + std::string(200, 'y') + "…"));
}

TEST_F(RefBaseGetters, NumbersAndText) {
    probe.Load({{"I", "-42"}, {"F", "1,234.5"}, {"D", "2.5e3"}, {"S", "Laser Gun"}});
    EXPECT_EQ(probe.GetInt("I"), -42);
    EXPECT_EQ(probe.GetFloat("F"), 1234.5f);
    EXPECT_EQ(probe.GetDouble("D"), 2500.0);
    EXPECT_EQ(probe.GetString("S"), "Laser Gun");
    // The answer does not follow the "RefProbe" name given to the constructor.
    EXPECT_EQ(probe.GetFirstKeyName(), "refbase");
}
