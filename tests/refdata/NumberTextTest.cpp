/*
 * Pins which texts NumberText accepts as int, double and float. Each table pairs a text with its
 * expected value, where an empty optional means the text is refused, so a real 0 stays distinct
 * from a failure.
 */
#include "refdata/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

TEST(NumberText, IntegersTakeASignAndSurroundingSpaceOnly) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {" 7 ", 7},
        {"\t-3\r", -3},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", {}},
        {"", {}},
        {" ", {}},
        {"+", {}},
        {"-", {}},
        {"1.0", {}},
        {"1,000", {}},
        {"1e3", {}},
        {"12abc", {}},
        {"0x10", {}},
        {"--1", {}},
        {"+-1", {}},
        {"1 2", {}},
        {"4-", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, DoublesTakeDecimalsThousandsAndExponents) {
    // Commas are dropped between digits, even doubled, but refused at the start or after the
    // decimal point. In "1,000e1" the comma goes first, then 1000 times 10 gives 10000. A value
    // too large for a double, such as 1e999, is refused and does not become infinity.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0},           {"1.5", 1.5},    {"-1.5", -1.5},    {"+.5", 0.5},
        {"5.", 5.0},          {" 12 ", 12.0},  {"1,000", 1000.0}, {"1,234,567.25", 1234567.25},
        {"1,,2", 12.0},       {"1e3", 1000.0}, {"2.5E-2", 0.025}, {"1e+2", 100.0},
        {"1,000e1", 10000.0}, {"", {}},        {".", {}},         {",1", {}},
        {"1.2.3", {}},        {"1e", {}},      {"1e+", {}},       {"e5", {}},
        {"1.0,5", {}},        {"NaN", {}},     {"Infinity", {}},  {"inf", {}},
        {"1e999", {}},        {"0x1p3", {}},   {"12abc", {}},     {"1 000", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::ParseDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, FloatsFollowTheDoubleRules) {
    EXPECT_EQ(NumberText::ParseFloat("0.25"), 0.25f);
    EXPECT_EQ(NumberText::ParseFloat("1,500.5"), 1500.5f);
    // 1e39 fits a double but lies above the largest float, about 3.4e38, so the narrower range
    // decides.
    EXPECT_EQ(NumberText::ParseFloat("1e39"), std::nullopt);
    EXPECT_EQ(NumberText::ParseFloat("abc"), std::nullopt);
}
