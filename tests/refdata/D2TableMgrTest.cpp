/*
 * Checks how tab-separated table text becomes typed records. LoadTableByText and LoadTable turn
 * text into ordered pairs of key and row, taking the number of the field line and of the first
 * content line, both counted from 1. LoadByTable then converts the keys and fills a RefCache with
 * records, and LoadByText does both steps at once with the same outcome. Much of the contract is
 * in the log, so the tests compare error texts and their line numbers as well as the rows.
 */
#include "refdata/D2TableMgr.h"

#include "RefDataFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keys of the parsed rows, in order.
std::vector<std::string> Keys(const TableRows& rows) {
    std::vector<std::string> keys;
    for (const auto& entry : rows) keys.push_back(entry.first);
    return keys;
}

// A record with an enum key, which no shipped table has.
class RefGunKeyed : public RefBase {
public:
    // The table name in the log is made from this: without Ref and in lower case it is gunkeyed.
    static constexpr std::string_view kTypeName = "RefGunKeyed";
    RefGunKeyed() : RefBase(kTypeName) {}
    // Names the column whose cell is converted to the cache key.
    std::string GetFirstKeyName() const override { return "Gun"; }
    void LoadByLine(const TableRow& row, int _line) override {
        // GetString is given only a field name, so the base class has to receive the row first.
        RefBase::LoadByLine(row, _line);
        Name = GetString("Name");
    }
    std::string Name;
};

// A record keyed by text.
class RefNamed : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefNamed";
    RefNamed() : RefBase(kTypeName) {}
    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const TableRow& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Value = GetInt("Value");
    }
    int Value = 0;
};

} // namespace

using D2TableMgrParse = RefDataFixture;

TEST_F(D2TableMgrParse, CrLfLinesAndAWhitespaceOnlyLine) {
    // The third line holds nothing but a carriage return once split; it is skipped without an
    // error, unlike a line with a single cell.
    const TableRows rows = D2TableMgr::LoadTableByText("t", "desc\r\nId\tName\r\n1\tA\r\n\r\n2\tB\r\n", 2, 3);
    ASSERT_THAT(Keys(rows), ElementsAre("1", "2"));
    EXPECT_EQ(rows[0].second.at("Name"), "A");
    EXPECT_EQ(rows[1].second.at("Name"), "B");
    EXPECT_EQ(rows[0].second.at("Id"), "1");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(D2TableMgrParse, SkippedLinesKeepTheirNumberButEmptyPiecesDoNot) {
    // Line 4 is white space only and keeps its number; the doubled line feeds are not lines at all.
    const TableRows rows = D2TableMgr::LoadTableByText("t", "\n\ndesc\nId\tName\n1\tA\n \t \n\n\n3\n", 2, 3);
    EXPECT_THAT(Keys(rows), ElementsAre("1"));
    // The pieces are desc, the fields, row 1, the white space and then 3, which makes 3 the fifth
    // line. With one cell for two fields it is reported as an empty line and left out.
    EXPECT_THAT(Errors(), ElementsAre("这是一个空行,表:t , 行:5"));
}

TEST_F(D2TableMgrParse, TooFewAndTooManyCells) {
    const TableRows rows = D2TableMgr::LoadTableByText("t", "desc\nId\tName\n3\n4\tX\tY\n5\t\n", 2, 3);
    ASSERT_THAT(Keys(rows), ElementsAre("4", "5"));
    EXPECT_EQ(rows[0].second, (TableRow{{"Id", "4"}, {"Name", "X"}}));
    EXPECT_EQ(rows[1].second, (TableRow{{"Id", "5"}, {"Name", ""}}));
    EXPECT_THAT(Errors(), ElementsAre("这是一个空行,表:t , 行:3"));
}

TEST_F(D2TableMgrParse, MissingCellsAreEmptyAndASingleFieldTableTakesOneCellRows) {
    const TableRows two = D2TableMgr::LoadTableByText("t", "desc\nA\tB\tC\n1\tx\n", 2, 3);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].second, (TableRow{{"A", "1"}, {"B", "x"}, {"C", ""}}));

    // A row of one cell is refused only when the table has more than one field.
    const TableRows one = D2TableMgr::LoadTableByText("t", "desc\nA\n1\n2\n", 2, 3);
    EXPECT_THAT(Keys(one), ElementsAre("1", "2"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(D2TableMgrParse, DuplicateKeyKeepsTheFirstRowAndKeysAreCompared) {
    // Keys are compared as text at this stage, so 7 and 07 are different rows; they can still meet
    // later, when the keys are converted to int.
    const TableRows rows = D2TableMgr::LoadTableByText("t", "desc\nId\tName\n7\tA\n7\tB\n07\tC\n", 2, 3);
    ASSERT_THAT(Keys(rows), ElementsAre("7", "07"));
    EXPECT_EQ(rows[0].second.at("Name"), "A");
    EXPECT_THAT(Errors(),
                ElementsAre("An item with the same key has already been added. Key: 7 t : 键:7 , 行:4"));
}

TEST_F(D2TableMgrParse, CellsAndFieldNamesAreTrimmedButRowKeysAreNot) {
    // "\u3000" is the ideographic space a spreadsheet leaves behind; "\u00a0" the no-break space.
    const TableRows rows =
        D2TableMgr::LoadTableByText("t", "desc\n Id \t\u3000Name\u3000\n 8\t  C  \n8\t\u00a0D\u3000\n", 2, 3);
    // The key keeps its leading space, which is why the two rows do not clash, although the Id
    // cell of the first is trimmed to 8.
    ASSERT_THAT(Keys(rows), ElementsAre(" 8", "8"));
    EXPECT_EQ(rows[0].second, (TableRow{{"Id", "8"}, {"Name", "C"}}));
    EXPECT_EQ(rows[1].second.at("Name"), "D");
}

TEST_F(D2TableMgrParse, TheLaterOfTwoEqualFieldNamesWins) {
    // The second Name column overwrites the first even when its cell is missing: row 2 ends with
    // an empty Name, not A.
    const TableRows rows = D2TableMgr::LoadTableByText("t", "desc\nId\tName\tName\n1\tA\tB\n2\tA\n", 2, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].second.at("Name"), "B");
    EXPECT_EQ(rows[1].second.at("Name"), "");
}

TEST_F(D2TableMgrParse, NoFieldLineEndsParsing) {
    const TableRows blankFieldLine = D2TableMgr::LoadTableByText("t", "desc\n \t \n1\tA\n2\tB\n", 2, 3);
    EXPECT_THAT(blankFieldLine, IsEmpty());
    const TableRows contentFirst = D2TableMgr::LoadTableByText("u", "Id\tName\n1\tA\n", 2, 1);
    EXPECT_THAT(contentFirst, IsEmpty());
    EXPECT_THAT(Errors(), ElementsAre("ParseTable fieldCnt null(fieldLine: 2), name: t",
                                      "ParseTable fieldCnt null(fieldLine: 2), name: u"));
}

TEST_F(D2TableMgrParse, LinesBetweenFieldLineAndContentLineAreIgnored) {
    const TableRows rows = D2TableMgr::LoadTableByText("t", "desc\nId\tName\nint\tstring\n1\tA\n", 2, 4);
    EXPECT_THAT(Keys(rows), ElementsAre("1"));
}

TEST_F(D2TableMgrParse, AMissingResourceIsAnEmptyTable) {
    // No asset gives no rows and no error; the only error expected below comes from the duplicate
    // key in the second table.
    EXPECT_THAT(D2TableMgr::LoadTable(nullptr, 2, 3), IsEmpty());
    const TextAsset asset{"named", "desc\nId\n1\t\n1\n"};
    D2TableMgr::LoadTable(&asset, 2, 3);
    EXPECT_THAT(Errors(),
                ElementsAre("An item with the same key has already been added. Key: 1 named : 键:1 , 行:4"));
}

TEST(D2TableMgr, TableNameIsTheTypeNameWithoutRefInLowerCase) {
    EXPECT_EQ(D2TableMgr::TableName("RefBuild"), "build");
    EXPECT_EQ(D2TableMgr::TableName("RefZombie"), "zombie");
    EXPECT_EQ(D2TableMgr::TableName("RefLanguage"), "language");
}

using D2TableMgrLoad = RefDataFixture;

TEST_F(D2TableMgrLoad, IntKeysThatConvertAlikeLeaveTheLaterRowInTheFirstPlace) {
    const TableRows rows =
        D2TableMgr::LoadTableByText("zombie", "desc\nZombieID\tBaseHp\n07\t10\n3\t30\n7\t70\n", 2, 3);
    EXPECT_TRUE(D2TableMgr::LoadByTable(RefZombie::cacheMap, rows));
    ASSERT_EQ(RefZombie::cacheMap.Count(), 2);
    EXPECT_EQ(RefZombie::cacheMap.begin()->key, 7);
    EXPECT_EQ(RefZombie::cacheMap.begin()->record->BaseHP, 70.0);
    EXPECT_EQ(RefZombie::cacheMap.Find(7)->line, 5);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "LoadTable:<zombie> end !!! cnt:2"));
}

TEST_F(D2TableMgrLoad, AnEnumKeyThatIsNoMemberLeavesTheRowOutAndTheCounterCountsRows) {
    // The white-space line 4 does not reach the loader: row "bazooka" on line 5 is counted as 4.
    const TableRows rows = D2TableMgr::LoadTableByText(
        "gunkeyed", "desc\nGun\tName\npistol\tP\n \nbazooka\tB\nLASERGUN\tL\n", 2, 3);
    RefCache<GunType, RefGunKeyed> cache;
    D2TableMgr::LoadByTable(cache, rows);
    ASSERT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.Find(GunType::Pistol)->Name, "P");
    // Enum names match whatever their case, so LASERGUN finds LaserGun.
    EXPECT_EQ(cache.Find(GunType::LaserGun)->Name, "L");
    EXPECT_EQ(cache.Find(GunType::LaserGun)->line, 5);
    EXPECT_THAT(Errors(), ElementsAre("Requested value 'bazooka' was not found in GunType.",
                                      "gunkeyed表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    // The count is of records kept, 2, not of the three rows given.
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "LoadTable:<gunkeyed> end !!! cnt:2"));
    // The row being read is held in static state shared by the record types, and it must be empty
    // again after a load.
    EXPECT_TRUE(RefBase::lineValue.empty());
}

TEST_F(D2TableMgrLoad, StringKeysAndAMissingKeyField) {
    RefCache<std::string, RefNamed> named;
    D2TableMgr::LoadByTable(named,
                            D2TableMgr::LoadTableByText("named", "desc\nKey\tValue\na\t1\nb\t2\n", 2, 3));
    ASSERT_EQ(named.Count(), 2);
    EXPECT_EQ(named.Find("b")->Value, 2);

    // Without the key field every row converts to key 0: the last one stays.
    D2TableMgr::LoadByTable(RefZombie::cacheMap,
                            D2TableMgr::LoadTableByText("zombie", "desc\nId\tBaseHp\n1\t10\n2\t20\n", 2, 3));
    ASSERT_EQ(RefZombie::cacheMap.Count(), 1);
    EXPECT_EQ(RefZombie::cacheMap.Find(0)->BaseHP, 20.0);
}

TEST_F(D2TableMgrLoad, LoadByTextGivesTheSameRecordsAndLogsAsLoadTableThenLoadByTable) {
    // An empty line, a duplicate key, an enum key that is no member and a white-space line, in that order.
    const TextAsset asset{"gunkeyed",
                          "desc\nGun\tName\npistol\tP\nrifle\n \nbazooka\tB\npistol\tQ\nLASERGUN\tL\n"};
    RefCache<GunType, RefGunKeyed> twoSteps;
    D2TableMgr::LoadByTable(twoSteps, D2TableMgr::LoadTable(&asset, 2, 3));
    // Copied before the clear, since the second load writes to the same log.
    const std::vector<engine::LogCapture::Line> expected = log.lines;
    log.lines.clear();

    RefCache<GunType, RefGunKeyed> streamed;
    EXPECT_TRUE(D2TableMgr::LoadByText(streamed, &asset, 2, 3));
    ASSERT_EQ(log.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.lines[i].text, expected[i].text);
    // Checked before the loop, which tests only the end of streamed while it advances both
    // iterators.
    ASSERT_EQ(streamed.Count(), twoSteps.Count());
    for (auto a = streamed.begin(), b = twoSteps.begin(); a != streamed.end(); ++a, ++b) {
        EXPECT_EQ(a->key, b->key);
        EXPECT_EQ(a->record->Name, b->record->Name);
        EXPECT_EQ(a->record->line, b->record->line);
    }

    log.lines.clear();
    RefCache<GunType, RefGunKeyed> missing;
    // Without an asset the closing line is still logged, with the table name taken from the record
    // type.
    D2TableMgr::LoadByText(missing, nullptr, 2, 3);
    EXPECT_TRUE(missing.Empty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "LoadTable:<gunkeyed> end !!! cnt:0"));
}

TEST(TableText, QuoteKeepsShortTextAndCutsLongTextAtACharacterBoundary) {
    const std::string e = "\u00e9"; // two bytes
    std::string accents;
    while (accents.size() < 300) accents += e;
    struct Case {
        std::string text;
        std::string quoted;
    };
    // Up to 200 bytes stay whole and 201 are cut. With the leading a, 99 accents end at byte 199
    // and the next one would cross the limit, so the cut falls back to 1 + 198 bytes; without it,
    // 100 accents fit exactly.
    const Case cases[] = {
        {"", ""},
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(201, 'x'), std::string(200, 'x') + "…"},
        {"a" + accents, "a" + accents.substr(0, 198) + "…"}, // byte 200 is inside a character
        {accents, accents.substr(0, 200) + "…"},
    };
    for (const Case& c : cases) EXPECT_EQ(TableText::Quote(c.text), c.quoted) << c.text.size();
}

TEST_F(D2TableMgrLoad, ErrorLinesQuoteAtMostTwoHundredBytesOfACell) {
    // A cell of 1 MiB, used as a duplicate key, as an enum key and as an enum cell, the three
    // places whose messages repeat what was read.
    const std::string huge(1 << 20, 'k');
    const std::string cut = std::string(200, 'k') + "…";
    D2TableMgr::LoadTableByText("t", "desc\nId\tName\n" + huge + "\tA\n" + huge + "\tB\n", 2, 3);
    RefCache<GunType, RefGunKeyed> guns;
    D2TableMgr::LoadByTable(
        guns, D2TableMgr::LoadTableByText("gunkeyed", "desc\nGun\tName\n" + huge + "\tP\n", 2, 3));
    // An enum cell that names no member, read by a shipped record.
    WriteAsset("refdata/soldier.txt", "d\nSoldierID\tGunType\tUpgradeCost\tDefaultLv\tProfit\tGunName\n1\t" +
                                          huge + "\t150\t1\t0.25\tPistol\n");
    RefDataMgr::Instance().InitBasic();
    // A superset is enough because InitBasic can also log errors about tables this test does not
    // write.
    EXPECT_THAT(
        Errors(),
        ::testing::IsSupersetOf(
            {"An item with the same key has already been added. Key: " + cut + " t : 键:" + cut + " , 行:4",
             "Requested value '" + cut + "' was not found in GunType.",
             "字段名GunType:填写错误 GunType枚举不存在" + cut + "这个值, 将返回一个默认值"}));
    // The duplicate-key message quotes the key twice, about 400 bytes, so the bound of 600 leaves
    // room for the words around it.
    for (const std::string& line : Errors()) EXPECT_LT(line.size(), 600u) << line.substr(0, 80);
}
