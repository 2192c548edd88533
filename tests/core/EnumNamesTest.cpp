/*
 * Checks that the text names of enum values agree with the enums themselves, partly by calling
 * Name and ParseEnumName and partly by reading the headers as text. The two conversion tests
 * settle that a value without a name prints as its number and that parsing accepts names alone, in
 * any letter case. The header test pairs each names table with the enum in the same file and
 * compares their members, so it needs the source tree at LANEFIRE_SOURCE_DIR when it runs.
 */
#include "core/EnumNames.h"
#include "core/BattleState.h"
#include "core/SendType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(CoreEnumNames, NamesFollowTheDeclaredValuesFromTheFirst) {
    const struct {
        // A std::string on this side makes EXPECT_EQ compare the text, where two char pointers
        // would be compared by address.
        std::string name;
        const char* expected;
    } cases[] = {
        {Name(SendType::TimeUpdate), "TimeUpdate"}, {Name(SendType::CheckTutorial), "CheckTutorial"},
        {Name(static_cast<SendType>(0)), "0"},      {Name(static_cast<SendType>(30)), "30"},
        {Name(BattleState::None), "None"},          {Name(BattleState::GameOver), "GameOver"},
        {Name(static_cast<BattleState>(-1)), "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.name, c.expected);
    // 0 and 30 printed as digits above, so 1 to 29 is the whole named run and each value in it
    // must survive the round trip.
    for (int v = 1; v <= 29; ++v)
        EXPECT_EQ(ParseEnumName<SendType>(Name(static_cast<SendType>(v))), static_cast<SendType>(v)) << v;
}

TEST(CoreEnumNames, ParsingIgnoresLetterCaseAndNothingElse) {
    EXPECT_EQ(ParseEnumName<SendType>("goldCHANGE"), SendType::GoldChange);
    EXPECT_EQ(ParseEnumName<SendType>("TimeUpdate"), SendType::TimeUpdate);
    EXPECT_EQ(ParseEnumName<SendType>(" GoldChange"), std::nullopt);
    // Name prints digits for an unnamed value, but digits never parse back, so the two functions
    // undo each other for named values alone.
    EXPECT_EQ(ParseEnumName<SendType>("6"), std::nullopt);
    EXPECT_EQ(ParseEnumName<BattleState>("waitrevive"), BattleState::WaitRevive);
    EXPECT_EQ(ParseEnumName<BattleState>(""), std::nullopt);
}

// The names tables are written by hand beside their enums: each must list the members in declaration
// order, their values running on by one from the table's first. Read from the headers, so a member added,
// renamed, moved or given another value without its name fails here.
TEST(CoreEnumNames, EveryTableListsItsEnumsMembersInOrder) {
    namespace fs = std::filesystem;
    // The body stops at the first closing brace followed by a semicolon, which is the end of the
    // names list.
    const std::regex table(R"(struct EnumNames<(\w+)>\s*\{([^}]*)\};)");
    const std::regex comment(R"(//[^\n]*)");
    // The pattern contains a parenthesis followed by a quote, which would end a plain raw string,
    // hence the re delimiter.
    const std::regex quoted(R"re("([^"]*)")re");
    const std::regex member(R"(^\s*(\w+)\s*(?:=\s*(-?\d+))?\s*$)");
    int tables = 0;
    for (const auto& entry : fs::recursive_directory_iterator(LANEFIRE_SOURCE_DIR "/src")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        const std::string header{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::sregex_iterator t(header.begin(), header.end(), table), end; t != end; ++t) {
            ++tables;
            const std::string type = (*t)[1], body = (*t)[2];
            const std::string where = entry.path().filename().string() + ": " + type;
            std::smatch declared;
            // The class [^{;] lets an underlying type stand before the brace but stops at a
            // semicolon, so a forward declaration is passed over.
            ASSERT_TRUE(std::regex_search(header, declared,
                                          std::regex("enum class " + type + R"(\b[^{;]*\{([^}]*)\})")))
                << where << ": its enum is not in the same header";
            // A table that gives no first value starts at 0.
            long long first = 0;
            std::smatch firstValue;
            if (std::regex_search(body, firstValue, std::regex(R"(first\s*=\s*(-?\d+))")))
                first = std::stoll(firstValue[1]);
            const std::string list = body.substr(body.find("names"));
            std::vector<std::string> names;
            for (std::sregex_iterator q(list.begin(), list.end(), quoted); q != end; ++q)
                names.push_back((*q)[1]);

            // Comments go before the split, since a comma inside one would cut a member in two.
            const std::string members = std::regex_replace(std::string(declared[1]), comment, "");
            std::vector<std::string> memberNames;
            long long next = first;
            std::size_t start = 0;
            // The last item has no comma and runs to the end: in "A, B" the items end at 1 and 4,
            // then start is 5 and the loop stops. A trailing comma leaves a blank item, skipped
            // below.
            while (start <= members.size()) {
                const std::size_t comma = std::min(members.find(',', start), members.size());
                const std::string item = members.substr(start, comma - start);
                start = comma + 1;
                if (item.find_first_not_of(" \t\n") == std::string::npos) continue;
                std::smatch m;
                ASSERT_TRUE(std::regex_match(item, m, member))
                    << where << ": cannot read the member '" << item << "'";
                // With first at 1, "A = 1, B, C = 3" passes, while "C = 4" fails because next is 3
                // by then.
                if (m[2].matched) {
                    EXPECT_EQ(std::stoll(m[2]), next) << where << "::" << m[1] << " breaks the run of values";
                }
                memberNames.push_back(m[1]);
                ++next;
            }
            EXPECT_EQ(names, memberNames) << where;
        }
    }
    // All of them were found, so a header written another way does not slip through unread.
    EXPECT_GE(tables, 13);
}

} // namespace
