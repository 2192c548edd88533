/*
 * Pins text helpers that treat only ASCII letters and white space specially and leave other bytes
 * as they are.
 */
#include "core/AsciiText.h"

#include <gtest/gtest.h>

namespace {

TEST(CoreAsciiText, CompareIgnoresOnlyAsciiLetterCase) {
    // The characters [ and { differ by 0x20, as A and a do, and so do @ and `, so ignoring that
    // bit without a letter check would match them.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"ShotGun", "shotgun", true},
        {"NAN", "NaN", true},
        {"", "", true},
        {"a", "ab", false},
        {"[", "{", false},
        {"@", "`", false},
        {"Ä", "ä", false},
        {"Ä", "Ä", true},
        {"1", "1 ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AsciiText::EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(CoreAsciiText, SpaceIsTheSixAsciiWhiteSpaceCharacters) {
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) EXPECT_TRUE(AsciiText::IsSpace(c)) << int(c);
    for (const char c : {'\0', '\x08', '\x0e', 'a', '\xa0', '\x85'})
        EXPECT_FALSE(AsciiText::IsSpace(c)) << int(c);
    EXPECT_EQ(AsciiText::TrimSpace(" \t1 2\r\n"), "1 2");
    EXPECT_EQ(AsciiText::TrimSpace(" \v\f "), "");
    // The bytes c2 a0 are a UTF-8 no-break space, which must stay.
    EXPECT_EQ(AsciiText::TrimSpace("\xc2\xa0x"), "\xc2\xa0x");
}

} // namespace
