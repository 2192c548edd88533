/*
 * Checks both directions between enum values and text: a declared value becomes its name and
 * parses back to itself, while an undeclared one becomes its number, which is not accepted as a
 * name.
 */
#include "core/EnumNames.h"
#include "core/BattleState.h"
#include "core/SendType.h"

#include <gtest/gtest.h>

namespace {

TEST(Core_EnumNames, NamesFollowTheDeclaredValuesFromTheFirst) {
    const struct {
        std::string name;
        const char* expected;
    } cases[] = {
        {Name(SendType::TimeUpdate), "TimeUpdate"}, {Name(SendType::CheckTutorial), "CheckTutorial"},
        {Name(static_cast<SendType>(0)), "0"},      {Name(static_cast<SendType>(30)), "30"},
        {Name(BattleState::None), "None"},          {Name(BattleState::GameOver), "GameOver"},
        {Name(static_cast<BattleState>(-1)), "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.name, c.expected);
    // Covers the values 1 to 29 without a gap; 0 and 30 on either side are the ones that came out
    // as bare numbers above.
    for (int v = 1; v <= 29; ++v)
        EXPECT_EQ(ParseEnumName<SendType>(Name(static_cast<SendType>(v))), static_cast<SendType>(v)) << v;
}

TEST(Core_EnumNames, ParsingIgnoresLetterCaseAndNothingElse) {
    EXPECT_EQ(ParseEnumName<SendType>("goldCHANGE"), SendType::GoldChange);
    EXPECT_EQ(ParseEnumName<SendType>("TimeUpdate"), SendType::TimeUpdate);
    // Nothing is trimmed or converted: a leading blank or a number gives an empty optional, so the
    // caller must test the result before using it.
    EXPECT_EQ(ParseEnumName<SendType>(" GoldChange"), std::nullopt);
    EXPECT_EQ(ParseEnumName<SendType>("6"), std::nullopt);
    EXPECT_EQ(ParseEnumName<BattleState>("waitrevive"), BattleState::WaitRevive);
    EXPECT_EQ(ParseEnumName<BattleState>(""), std::nullopt);
}

} // namespace
