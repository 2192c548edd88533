/*
 * Checks the text and numbers LocalSave puts into the store and what it returns when an entry is
 * missing, malformed or out of range. The answer to bad data differs by call: dates written as
 * text, nested lists and the range-checked numbers fall back to a default, while tick dates,
 * wrapped lists and Serialization throw. Tests often write through one call and read through
 * another, which fixes the stored form as well as the round trip. That form matters because saves
 * already written must stay readable.
 */
#include "CoreFixture.h"

#include "core/LocalSave.h"
#include "refdata/TaskType.h"

#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CoreLocalSave = CoreFixture;
using Nest = std::vector<std::vector<int>>;

TEST_F(CoreLocalSave, BoolIsTrueExactlyForOne) {
    EXPECT_TRUE(LocalSave::GetBool("b", true));
    EXPECT_FALSE(LocalSave::GetBool("b", false));
    LocalSave::SetBool("b", true);
    EXPECT_EQ(LocalSave::GetInt("b", -1), 1);
    EXPECT_TRUE(LocalSave::GetBool("b", false));
    LocalSave::SetBool("b", false);
    EXPECT_EQ(LocalSave::GetInt("b", -1), 0);
    // The default serves a missing key alone: a stored 2 reads as false even though the default is
    // true.
    LocalSave::SetInt("b", 2);
    EXPECT_FALSE(LocalSave::GetBool("b", true));
}

TEST_F(CoreLocalSave, AnEnumKeyIsItsName) {
    LocalSave::SetInt("BestScore", 42);
    // The key is the name of the enum member, so renaming a member would cut it off from the
    // values saved under the old name.
    EXPECT_EQ(LocalSave::GetInt(TaskType::BestScore, 0), 42);
    LocalSave::SetInt(TaskType::SignInDay, 3);
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 3);
}

TEST_F(CoreLocalSave, DateTimeRoundTripsTheSameInstant) {
    const DateTime now = DateTime::Now();
    LocalSave::SetDateTime("d", now);
    const DateTime back = LocalSave::GetDateTime("d");
    EXPECT_EQ(back.Ticks(), now.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);

    // The last argument counts ticks of 100 ns, so 1234567 appears as the seven digits after the
    // point, and the Z marks the time as UTC.
    const DateTime utc(DateTime::FromParts(2024, 5, 1, 11, 45, 10, 1234567)->Ticks(), DateTimeKind::Utc);
    LocalSave::SetDateTime("u", utc);
    EXPECT_EQ(LocalSave::GetString("u", ""), "2024-05-01T11:45:10.1234567Z");
    // Compared after ToUniversalTime, since the value read back need not be of the Utc kind.
    EXPECT_EQ(LocalSave::GetDateTime("u").ToUniversalTime().Ticks(), utc.Ticks());
}

TEST_F(CoreLocalSave, BadOrMissingDateTimeIsTheMinimumDate) {
    EXPECT_EQ(LocalSave::GetDateTime("none"), DateTime::MinValue());
    LocalSave::SetString("d", "not a date");
    // Unreadable text and a missing key give the same value, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(LocalSave::GetDateTime("d"), DateTime::MinValue());
}

TEST_F(CoreLocalSave, DateAsTicksRoundTripsAndRejectsText) {
    // The last tick of the year: losing even one tick or rounding up would show in the comparison.
    const DateTime date = *DateTime::FromParts(2023, 12, 31, 23, 59, 59, 9999999);
    LocalSave::SetDate("t", date);
    EXPECT_EQ(LocalSave::GetString("t", ""), std::to_string(date.Ticks()));
    EXPECT_EQ(LocalSave::GetDate("t"), date);
    EXPECT_EQ(LocalSave::GetDate("none"), DateTime::MinValue());
    // The leading digits are not enough: the whole text has to be a number. This call throws where
    // GetDateTime returns the minimum date.
    LocalSave::SetString("t", "12abc");
    EXPECT_THROW(LocalSave::GetDate("t"), std::invalid_argument);
}

TEST_F(CoreLocalSave, NestedListsAreAPlainJsonArray) {
    // The type argument is the inner list. Unlike SetList, this call writes no "target" object
    // around the array.
    LocalSave::SetNestList<std::vector<int>>("n", Nest{{1, 1, 2}, {}, {3}});
    EXPECT_EQ(LocalSave::GetString("n", ""), "[[1,1,2],[],[3]]");
    EXPECT_EQ(LocalSave::GetNestList<std::vector<int>>("n"), (Nest{{1, 1, 2}, {}, {3}}));
    LocalSave::SetNestList<std::vector<int>>("n", Nest{});
    EXPECT_EQ(LocalSave::GetString("n", ""), "[]");
}

TEST_F(CoreLocalSave, NestedListOfBadTextIsEmptyAndTheTextStays) {
    struct Case {
        const char* text;
        Nest expected;
        bool reported;
    };
    // One bad element empties the whole result, so "[[1,\"x\"]]" does not even yield the 1. Empty
    // text is an empty list without an error. Elements must be written as integers, which rules
    // out 2.0, and must fit an int: 2147483647 passes and 2147483648 does not, while 4294967297
    // would wrap to 1 if it were cast. The lowest int is spelled -2147483647 - 1 because
    // 2147483648 is no int literal.
    const Case cases[] = {
        {"", {}, false},
        {"[[1,2],[]]", {{1, 2}, {}}, false},
        {"[[1,2],[", {}, true},
        {"not json", {}, true},
        {"[1,2]", {}, true},
        {"{\"target\":[[1]]}", {}, true},
        {"[[1,\"x\"]]", {}, true},
        {"[[99999999999,-5]]", {}, true},
        {"[[1.7,2]]", {}, true},
        {"[[true]]", {}, true},
        {"true", {}, true},
        {"[[2147483647,-2147483648]]", {{2147483647, -2147483647 - 1}}, false},
        {"[[2147483648]]", {}, true},
        {"[[-2147483649]]", {}, true},
        {"[[2.0]]", {}, true},
        {"[[null]]", {}, true},
        // A float that large would be cast with undefined behaviour, an integer would wrap.
        {"[[21474828364748283647,-648366448]]", {}, true},
        {"[[4294967297]]", {}, true},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count below belongs to this text alone.
        log.lines.clear();
        LocalSave::SetString("n", c.text);
        EXPECT_EQ(LocalSave::GetNestList<std::vector<int>>("n"), c.expected) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.reported ? 1 : 0) << c.text;
        // Reading must not replace or erase the stored text, even when it was rejected.
        EXPECT_EQ(LocalSave::GetString("n", ""), c.text);
    }
    EXPECT_TRUE(LocalSave::GetNestList<std::vector<int>>("missing").empty());
}

TEST_F(CoreLocalSave, ListsAreWrappedInTarget) {
    LocalSave::SetList<int>("l", {3, 5, 8});
    EXPECT_EQ(LocalSave::GetString("l", ""), "{\"target\":[3,5,8]}");
    EXPECT_EQ(LocalSave::GetList<int>("l"), (std::vector<int>{3, 5, 8}));
    EXPECT_TRUE(LocalSave::GetList<int>("missing").empty());
    // A bare array is the form of nested lists and lacks the "target" object, so the call throws
    // instead of returning an empty list.
    LocalSave::SetString("l", "[3,5]");
    EXPECT_THROW(LocalSave::GetList<int>("l"), nlohmann::json::exception);
}

TEST(CoreSerialization, ADictionaryIsSavedAsKeysAndValuesAndRebuiltFromThePairs) {
    // The map orders its keys, so 1 comes before 2 in the output whatever the order given here.
    const Serialization<int, std::string> out(std::map<int, std::string>{{2, "b"}, {1, "a"}});
    EXPECT_EQ(out.ToJson().dump(), R"({"keys":[1,2],"values":["a","b"]})");

    Serialization<int, std::string> in;
    // Three keys but two values: pairs are built as far as both lists reach, and key 9 is dropped.
    in.FromJson(nlohmann::json::parse(R"({"keys":[5,3,9],"values":["x","y"]})"));
    EXPECT_EQ(in.ToDictionary(), (std::map<int, std::string>{{5, "x"}, {3, "y"}}));
    // Missing lists are no error, and the pairs read before are replaced rather than kept.
    in.FromJson(nlohmann::json::parse("{}"));
    EXPECT_TRUE(in.ToDictionary().empty());
}

TEST(CoreSerialization, NumbersOutOfTheirTypesRangeThrowLikeOtherWrongTypes) {
    // The first number is too long for any integer type, so the parser holds it as floating point.
    // The second is one above the largest int.
    const char* texts[] = {
        R"({"keys":[1,666666666666666666666666666666666666666666666666666666662],"values":["a","b"]})",
        R"({"keys":[1,2147483648],"values":["a","b"]})",
    };
    for (const char* text : texts) {
        Serialization<int, std::string> in;
        EXPECT_THROW(in.FromJson(nlohmann::json::parse(text)), nlohmann::json::exception) << text;
    }
    Serialization<float> list;
    // The largest float is about 3.4e38, so 1e39 is refused and 1e38 is accepted. The integer -2
    // may be read as a float, and the object can be used again after the throw.
    EXPECT_THROW(list.FromJson(nlohmann::json::parse(R"({"target":[1e39]})")), nlohmann::json::exception);
    list.FromJson(nlohmann::json::parse(R"({"target":[1e38, -2]})"));
    EXPECT_EQ(list.ToList(), (std::vector<float>{1e38f, -2.0f}));
}

TEST_F(CoreLocalSave, SaveAllFlushesAndDeleteAllErases) {
    LocalSave::SetInt("a", 1);
    // A set changes the store in memory and marks it dirty; SaveAll is what clears the mark.
    EXPECT_TRUE(engine::Store::Instance().Dirty());
    LocalSave::SaveAll();
    EXPECT_FALSE(engine::Store::Instance().Dirty());
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("a"));
}

TEST_F(CoreLocalSave, ANumberOutOfRangeOrOfAnotherKindReadsAsTheDefault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct IntCase {
        const char* name;
        std::function<void()> store;
        int read;
        bool reported;
    };
    // Read with default 9 and range 0 to 10, so a 9 means the default was used. Both ends belong
    // to the range: 0 and 10 pass, -1 and 11 do not. The kind must match too, so the text "5" and
    // the float 5.0 are refused. A missing key gives the default without an error.
    const IntCase ints[] = {
        {"absent", [] {}, 9, false},
        {"inside", [] { LocalSave::SetInt("n", 5); }, 5, false},
        {"zero", [] { LocalSave::SetInt("n", 0); }, 0, false},
        {"at the bounds", [] { LocalSave::SetInt("n", 10); }, 10, false},
        {"below", [] { LocalSave::SetInt("n", -1); }, 9, true},
        {"above", [] { LocalSave::SetInt("n", 11); }, 9, true},
        {"text", [] { LocalSave::SetString("n", "5"); }, 9, true},
        {"a float", [] { LocalSave::SetFloat("n", 5.0f); }, 9, true},
    };
    for (const IntCase& c : ints) {
        LocalSave::DeleteAll();
        c.store();
        // The log keeps growing over the cases, so the number of errors is taken before the read
        // and compared after it.
        const int errors = log.Count(engine::LogLevel::Error);
        EXPECT_EQ(LocalSave::GetIntInRange("n", 9, 0, 10), c.read) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + (c.reported ? 1 : 0)) << c.name;
    }
    struct FloatCase {
        const char* name;
        std::function<void()> store;
        float read;
        bool reported;
    };
    // Read with default 2 and range 0 to 100. NaN compares false with both limits, so a test for
    // below or above would let it through. A stored int is refused as well and is not converted.
    const FloatCase floats[] = {
        {"inside", [] { LocalSave::SetFloat("f", 0.5f); }, 0.5f, false},
        {"zero", [] { LocalSave::SetFloat("f", 0.0f); }, 0.0f, false},
        {"NaN", [nan] { LocalSave::SetFloat("f", nan); }, 2.0f, true},
        {"infinity", [inf] { LocalSave::SetFloat("f", inf); }, 2.0f, true},
        {"negative", [] { LocalSave::SetFloat("f", -1.0f); }, 2.0f, true},
        {"an int", [] { LocalSave::SetInt("f", 1); }, 2.0f, true},
    };
    for (const FloatCase& c : floats) {
        LocalSave::DeleteAll();
        c.store();
        const int errors = log.Count(engine::LogLevel::Error);
        EXPECT_EQ(LocalSave::GetFloatInRange("f", 2.0f, 0.0f, 100.0f), c.read) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + (c.reported ? 1 : 0)) << c.name;
    }
    LocalSave::SetInt("Cost_Key", -3);
    // The result is ignored here, as the wording of the error is under test: it names the key, the
    // rejected number, the limits and the default.
    LocalSave::GetIntInRange("Cost_Key", 0, 0, 100);
    EXPECT_EQ(log.lines.back().text,
              "LocalSave: the number -3 under Cost_Key is outside 0 to 100, read as 0");
    LocalSave::SetString("Cost_Key", "abc");
    LocalSave::GetIntInRange("Cost_Key", 0, 0, 100);
    EXPECT_EQ(log.lines.back().text, "LocalSave: the value under Cost_Key is not an int, read as 0");
    // The value stays until the key is next written.
    EXPECT_EQ(LocalSave::GetString("Cost_Key", ""), "abc");
}

} // namespace
