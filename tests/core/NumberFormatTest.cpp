/*
 * Pins the exact text NumberFormat writes for numbers, and the values and error messages it gives
 * when it reads text back. The tests are mostly tables of inputs and expected results, run in a
 * loop that names the failing entry. Reading goes through output parameters: a success stores the
 * number, a failure stores 0 and a reason. Int, TableDouble and TableFloat fold that into an
 * optional, so that refused entries can sit in the same table as accepted ones. The NonFiniteText
 * argument decides whether NaN and infinity count as numbers. No state passes from one test to
 * another.
 */
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// One formatting case: the value, the pattern applied to it and the exact text expected.
struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

// A tie moves away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3, and -0.4 rounds to 0
// without keeping its minus sign. Percent patterns scale by 100 before rounding: 0.125 becomes
// 12.5, then 13%. A lone # prints no digit for zero, which is why 0 with "#%" is just "%". Digits
// past the fifteenth become zeros, so 123456789012345678 ends in 346000.
TEST(CoreNumberFormat, CustomPatternsRoundHalfAwayFromZeroAfterFifteenDigits) {
    const PatternCase cases[] = {
        {0, "#0", "0"},
        {999.4, "#0", "999"},
        {999.5, "#0", "1000"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.4, "0", "0"},
        {1.234, "#0.00", "1.23"},
        {1.5, "#0.00", "1.50"},
        // 1.005 is 1.00499999999999989... in binary; fifteen significant digits make it 1.005 first.
        {1.005, "#0.00", "1.01"},
        {123.45, "#0.0", "123.5"},
        {999.96, "#0.0", "1000.0"},
        {12.35, "0.0", "12.4"},
        {0.04, "0.0", "0.0"},
        {0.2, "#%", "20%"},
        {0.125, "#%", "13%"},
        {0, "#%", "%"},
        {1.5, "0%", "150%"},
        {1e20, "0", "100000000000000000000"},
        {123456789012345678.0, "0", "123456789012346000"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.text) << c.value << " with " << c.pattern;
}

// The pattern has no influence here: "0" and "#0.0" both give way to the name, and negative
// infinity keeps its sign.
TEST(CoreNumberFormat, NonFiniteValuesHaveNames) {
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::infinity(), "0"), "Infinity");
    EXPECT_EQ(NumberFormat::Format(-std::numeric_limits<double>::infinity(), "#0.0"), "-Infinity");
    EXPECT_EQ(NumberFormat::DoubleText(std::nan("")), "NaN");
}

// Magnitude alone does not choose the exponent form. 1e15 is written 1E+15, yet the larger
// 12345678901234568 stays plain because its seventeen digits are all significant. On the small
// side 0.0001 is still plain and 0.00001 becomes 1E-05, with the exponent padded to two digits.
TEST(CoreNumberFormat, DoubleTextIsShortestWithExponentOnlyForExtremes) {
    const std::pair<double, const char*> cases[] = {
        {100, "100"},
        {0, "0"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {2.5e16, "2.5E+16"},
        {12345678901234568.0, "12345678901234568"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e100, "1E+100"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberFormat::DoubleText(value), text) << value;
}

// Widening 0.1f to double first would expose digits such as 0.10000000149, so the text has to come
// from the float itself. The switch to an exponent also comes sooner than for doubles: 1e7f is
// 1E+07, while the seven digits of 1234567 stay plain.
TEST(CoreNumberFormat, FloatTextUsesTheFloatsOwnShortestDigits) {
    EXPECT_EQ(NumberFormat::FloatText(0.1f), "0.1");
    EXPECT_EQ(NumberFormat::FloatText(0.5625f), "0.5625");
    EXPECT_EQ(NumberFormat::FloatText(1234567.0f), "1234567");
    EXPECT_EQ(NumberFormat::FloatText(1e7f), "1E+07");
    EXPECT_EQ(NumberFormat::IntText(-42), "-42");
}

TEST(CoreNumberFormat, DoubleTextParsesBackToTheSameValue) {
    // Includes the smallest subnormal and the largest finite double, the two ends where a digit
    // too few or a wrong range check would lose the value.
    const double values[] = {0.1,  1.0 / 3.0, 123.456, 1e15, 2.5e16, 1e-5, 5e-324, 1.7976931348623157e308,
                             -7.25};
    for (const double v : values) {
        double back = 0;
        std::string error;
        ASSERT_TRUE(NumberFormat::TryParseDouble(NumberFormat::DoubleText(v), back, error,
                                                 NumberFormat::NonFiniteText::Read))
            << error;
        // Exact equality is intended, since shortest text must still identify one double and no
        // other.
        EXPECT_EQ(back, v) << NumberFormat::DoubleText(v);
    }
}

// Spaces around the number, thousands commas, a leading sign and a missing digit on one side of
// the point are all accepted. An exponent too small for a double is not an error: 1e-400 reads as
// 0.
TEST(CoreNumberFormat, ParsesEnUsNumbers) {
    const std::pair<const char*, double> good[] = {
        {"100", 100},     {" 1,234.5 ", 1234.5}, {"-0.5", -0.5}, {"+3", 3},     {"1e3", 1000},
        {"2.5E-1", 0.25}, {".5", 0.5},           {"5.", 5},      {"1e-400", 0},
    };
    for (const auto& [text, expected] : good) {
        // Starts at -1, a value no entry expects, so a parser that returned true without storing
        // anything would be caught.
        double value = -1;
        std::string error;
        EXPECT_TRUE(NumberFormat::TryParseDouble(text, value, error, NumberFormat::NonFiniteText::Read))
            << text;
        EXPECT_EQ(value, expected) << text;
    }
}

// A comma needs a digit before it, so ",5" fails, and an exponent marker needs digits after it, so
// "1e" fails. Each refusal must also overwrite the -1 in value with 0.
TEST(CoreNumberFormat, RejectsWhatIsNotANumberWithAReason) {
    for (const char* text : {"", "  ", "abc", "1.2.3", ",5", "1e", "12abc", "1,5e"}) {
        double value = -1;
        std::string error;
        EXPECT_FALSE(NumberFormat::TryParseDouble(text, value, error, NumberFormat::NonFiniteText::Read))
            << text;
        EXPECT_EQ(value, 0) << text;
        EXPECT_EQ(error, "Input string was not in a correct format.") << text;
    }
    double value = -1;
    std::string error;
    // Well-formed text that overflows gets its own message, unlike 1e-400, which is accepted as 0.
    EXPECT_FALSE(NumberFormat::TryParseDouble("1e400", value, error, NumberFormat::NonFiniteText::Read));
    EXPECT_EQ(error, "Value was either too large or too small for a Double.");
}

// The table cells' readings: what is not a number reads as nothing.
std::optional<int> Int(const char* text) {
    // The -1 makes the check for 0 below meaningful: it passes only if the failed parse really
    // wrote its output.
    int value = -1;
    std::string error;
    if (NumberFormat::TryParseInt(text, value, error)) return value;
    EXPECT_EQ(value, 0) << text;
    EXPECT_FALSE(error.empty()) << text;
    return std::nullopt;
}
// Uses Refuse, so a named value such as NaN comes back as nullopt just like malformed text.
std::optional<double> TableDouble(const char* text) {
    double value = -1;
    std::string error;
    if (NumberFormat::TryParseDouble(text, value, error, NumberFormat::NonFiniteText::Refuse)) return value;
    EXPECT_EQ(value, 0) << text;
    return std::nullopt;
}
// Same contract as TableDouble, but with the range of a float, so text that fits a double may
// still be refused.
std::optional<float> TableFloat(const char* text) {
    float value = -1;
    std::string error;
    if (NumberFormat::TryParseFloat(text, value, error, NumberFormat::NonFiniteText::Refuse)) return value;
    EXPECT_EQ(value, 0) << text;
    return std::nullopt;
}

// An empty optional marks text that must be refused. INT_MAX and INT_MIN are both accepted, while
// 2147483648, one past the top, is not. Leading zeros do not change the base, so 007 is 7, and a
// decimal point, comma or exponent is refused even when the number is whole.
TEST(CoreNumberFormat, IntegersTakeASignAndSurroundingSpaceOnly) {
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
    for (const auto& c : cases) EXPECT_EQ(Int(c.text), c.value) << '"' << c.text << '"';
    // Int hides the reason for a failure, so the two messages are checked directly: one below
    // INT_MIN is a range error, and 1.5 is a format error.
    int value = 0;
    std::string error;
    EXPECT_FALSE(NumberFormat::TryParseInt("-2147483649", value, error));
    EXPECT_EQ(error, "Value was either too large or too small for an Int32.");
    EXPECT_FALSE(NumberFormat::TryParseInt("1.5", value, error));
    EXPECT_EQ(error, "Input string was not in a correct format.");
}

// Once a digit has been read, commas in the whole part are skipped without checking group sizes,
// so "1,,2" is 12 and "1,000e1" is 10000. A comma in front, or after the decimal point as in
// "1.0,5", is refused. Hexadecimal floats and inner spaces are refused as well.
TEST(CoreNumberFormat, TableDoublesTakeDecimalsThousandsAndExponentsButNoNamedValues) {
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
        {"-infinity", {}},    {"nan", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(TableDouble(c.text), c.value) << '"' << c.text << '"';
}

// 1e39 fits a double but exceeds the largest float, about 3.4e38, so it must be refused with the
// message for a Single rather than turned into infinity.
TEST(CoreNumberFormat, TableFloatsFollowTheDoubleRules) {
    EXPECT_EQ(TableFloat("0.25"), 0.25f);
    EXPECT_EQ(TableFloat("1,500.5"), 1500.5f);
    EXPECT_EQ(TableFloat("1e39"), std::nullopt);
    EXPECT_EQ(TableFloat("abc"), std::nullopt);
    EXPECT_EQ(TableFloat("NaN"), std::nullopt);
    float value = 0;
    std::string error;
    EXPECT_FALSE(NumberFormat::TryParseFloat("1e39", value, error, NumberFormat::NonFiniteText::Refuse));
    EXPECT_EQ(error, "Value was either too large or too small for a Single.");
}

// Case does not matter for the names, and a sign is allowed even on NaN. The same text is parsed
// with both modes, so the mode alone accounts for the different results.
TEST(CoreNumberFormat, NamedValuesReadOnlyWhenAskedFor) {
    const struct {
        const char* text;
        double value; // NaN for NaN
    } cases[] = {
        {"NaN", std::nan("")},  {" nan ", std::nan("")},  {"-NaN", std::nan("")},
        {"Infinity", HUGE_VAL}, {"-infinity", -HUGE_VAL}, {"+INFINITY", HUGE_VAL},
    };
    for (const auto& c : cases) {
        double value = 0;
        std::string error;
        ASSERT_TRUE(NumberFormat::TryParseDouble(c.text, value, error, NumberFormat::NonFiniteText::Read))
            << c.text;
        // NaN compares unequal to itself, so it needs its own check instead of EXPECT_EQ.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << c.text;
        else
            EXPECT_EQ(value, c.value) << c.text;
        // value still holds the NaN or infinity from the successful read, so finding 0 afterwards
        // shows that the refusal cleared it.
        EXPECT_FALSE(NumberFormat::TryParseDouble(c.text, value, error, NumberFormat::NonFiniteText::Refuse))
            << c.text;
        EXPECT_EQ(value, 0) << c.text;
        EXPECT_EQ(error, "Input string was not in a correct format.") << c.text;
        float f = 0;
        EXPECT_TRUE(NumberFormat::TryParseFloat(c.text, f, error, NumberFormat::NonFiniteText::Read))
            << c.text;
        EXPECT_EQ(std::isnan(f), std::isnan(c.value)) << c.text;
    }
    // A name must be the whole text; one trailing letter makes it malformed even when names are
    // allowed.
    double value = 0;
    std::string error;
    EXPECT_FALSE(NumberFormat::TryParseDouble("Infinityx", value, error, NumberFormat::NonFiniteText::Read));
}

} // namespace
