#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

TEST(Core_NumberFormat, CustomPatternsRoundHalfAwayFromZeroAfterFifteenDigits) {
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

TEST(Core_NumberFormat, NonFiniteValuesHaveNames) {
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<double>::infinity(), "0"), "Infinity");
    EXPECT_EQ(NumberFormat::Format(-std::numeric_limits<double>::infinity(), "#0.0"), "-Infinity");
    EXPECT_EQ(NumberFormat::DoubleText(std::nan("")), "NaN");
}

TEST(Core_NumberFormat, DoubleTextIsShortestWithExponentOnlyForExtremes) {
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

TEST(Core_NumberFormat, FloatTextUsesTheFloatsOwnShortestDigits) {
    EXPECT_EQ(NumberFormat::FloatText(0.1f), "0.1");
    EXPECT_EQ(NumberFormat::FloatText(0.5625f), "0.5625");
    EXPECT_EQ(NumberFormat::FloatText(1234567.0f), "1234567");
    EXPECT_EQ(NumberFormat::FloatText(1e7f), "1E+07");
    EXPECT_EQ(NumberFormat::IntText(-42), "-42");
}

TEST(Core_NumberFormat, DoubleTextParsesBackToTheSameValue) {
    const double values[] = {0.1,  1.0 / 3.0, 123.456, 1e15, 2.5e16, 1e-5, 5e-324, 1.7976931348623157e308,
                             -7.25};
    for (const double v : values) {
        double back = 0;
        std::string error;
        ASSERT_TRUE(NumberFormat::TryParseDouble(NumberFormat::DoubleText(v), back, error)) << error;
        EXPECT_EQ(back, v) << NumberFormat::DoubleText(v);
    }
}

TEST(Core_NumberFormat, ParsesEnUsNumbers) {
    const std::pair<const char*, double> good[] = {
        {"100", 100},     {" 1,234.5 ", 1234.5}, {"-0.5", -0.5}, {"+3", 3},     {"1e3", 1000},
        {"2.5E-1", 0.25}, {".5", 0.5},           {"5.", 5},      {"1e-400", 0},
    };
    for (const auto& [text, expected] : good) {
        double value = -1;
        std::string error;
        EXPECT_TRUE(NumberFormat::TryParseDouble(text, value, error)) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

TEST(Core_NumberFormat, RejectsWhatIsNotANumberWithAReason) {
    for (const char* text : {"", "  ", "abc", "1.2.3", ",5", "1e", "12abc", "1,5e"}) {
        double value = -1;
        std::string error;
        EXPECT_FALSE(NumberFormat::TryParseDouble(text, value, error)) << text;
        EXPECT_EQ(value, 0) << text;
        EXPECT_EQ(error, "Input string was not in a correct format.") << text;
    }
    double value = -1;
    std::string error;
    EXPECT_FALSE(NumberFormat::TryParseDouble("1e400", value, error));
    EXPECT_EQ(error, "Value was either too large or too small for a Double.");
}

} // namespace
