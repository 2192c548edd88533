/*
 * Holds the engine's fallback number conversion to the exact results of std::to_chars and
 * std::from_chars. Writing is compared as text over a large set of sample values, reading over a
 * list of well-formed, partial and invalid strings. A last test needs no library result: it writes
 * each double sample with the fallback and reads it back with the fallback.
 */
#include "engine/util/Charconv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fallback = engine::charconv_fallback;

namespace {

// Fixed edge cases come first: both zeros, the type's limits, and sizes around which the shortest
// form changes between fixed and scientific. The generator has a constant seed, so a failing value
// turns up again on the next run.
template <class F>
std::vector<F> Samples() {
    using Limits = std::numeric_limits<F>;
    std::vector<F> values = {F(0),
                             -F(0),
                             F(1),
                             F(-1),
                             F(0.1),
                             F(0.5),
                             F(1) / F(3),
                             F(100),
                             F(1e7),
                             F(1e15),
                             F(1e16),
                             F(123456789),
                             F(1e-5),
                             F(1.5e-7),
                             Limits::max(),
                             Limits::min(),
                             Limits::lowest(),
                             Limits::denorm_min(),
                             Limits::epsilon(),
                             F(26),
                             F(93.5),
                             F(36.71054124832153)};
    // Every exponent and many mantissas: random bit patterns that are finite numbers.
    std::mt19937_64 random(7);
    using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    while (values.size() < 10000) {
        // For float the cast keeps the low 32 of the 64 random bits, so the pattern has exactly
        // the size of F and memcpy fills it whole.
        const Bits bits = static_cast<Bits>(random());
        F value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaN are left out; a NaN would also fail the equality in the read-back
        // test, since it is unequal to itself.
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

// The converters write no terminating zero, so the text ends at r.ptr. A failure becomes "error",
// which makes a failure on one side only show up as a difference.
std::string Text(std::to_chars_result r, char* begin) {
    return r.ec == std::errc{} ? std::string(begin, r.ptr) : "error";
}

template <class F>
void ExpectShortestAsTheStandardLibrary() {
    for (const F value : Samples<F>()) {
        char mine[64], theirs[64];
        // With false the result must match the library's plain overload, which picks the shorter
        // of fixed and scientific; with true, below, it must be scientific.
        EXPECT_EQ(Text(fallback::ToChars(mine, mine + 64, value, false), mine),
                  Text(std::to_chars(theirs, theirs + 64, value), theirs));
        EXPECT_EQ(Text(fallback::ToChars(mine, mine + 64, value, true), mine),
                  Text(std::to_chars(theirs, theirs + 64, value, std::chars_format::scientific), theirs));
    }
}

TEST(EngineCharconv, ShortestTextIsTheStandardLibrarys) {
    ExpectShortestAsTheStandardLibrary<double>();
    ExpectShortestAsTheStandardLibrary<float>();
}

TEST(EngineCharconv, ScientificWithAPrecisionIsTheStandardLibrarys) {
    for (const double value : Samples<double>()) {
        char mine[64], theirs[64];
        EXPECT_EQ(Text(fallback::ToChars(mine, mine + 64, value, 14), mine),
                  Text(std::to_chars(theirs, theirs + 64, value, std::chars_format::scientific, 14), theirs));
    }
    // "12345" needs five characters, one more than the buffer holds, so the call must report the
    // error rather than write a cut-off number.
    char small[4];
    EXPECT_EQ(fallback::ToChars(small, small + 4, 12345.0, false).ec, std::errc::value_too_large);
}

TEST(EngineCharconv, ReadingIsTheStandardLibrarys) {
    const std::vector<std::string> texts = {
        "1.5",
        "-0",
        "0",
        "26",
        "1e5",
        "1E+5",
        "2.5e-3",
        ".5",
        "1.",
        "12abc",
        "1e",
        "1e+",
        "inf",
        "-infinity",
        "nan",
        "NaN",
        "1e400",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "1e-310",
        "1e-40",
        "+1",
        " 1",
        "",
        "-",
        "e5",
        "0x1p3",
        "-0x10",
        "00012",
        "3.4028235e38",
        "3.5e38",
        "1.0000000000000000000000001",
        "123456789012345678901234567890",
    };
    for (const std::string& text : texts) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        // Both outputs start at the same value because from_chars leaves its output alone on
        // failure. After a text such as "e5" both must still be -7, so a fallback that writes on
        // failure is caught.
        double mine = -7.0, theirs = -7.0;
        const auto a = fallback::FromChars(begin, end, mine);
        const auto b = std::from_chars(begin, end, theirs);
        // The end position matters as much as the value: "12abc" stops after 2 characters, and
        // "1e" after 1, because an exponent without digits is not part of the number.
        EXPECT_EQ(a.ptr - begin, b.ptr - begin) << text;
        EXPECT_EQ(a.ec, b.ec) << text;
        if (!std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs) << text;
        }
        // The same text can end differently as a float: 3.5e38 fits a double but lies above the
        // largest float, about 3.4028235e38.
        float mineF = -7.0f, theirsF = -7.0f;
        const auto c = fallback::FromChars(begin, end, mineF);
        const auto d = std::from_chars(begin, end, theirsF);
        EXPECT_EQ(c.ptr - begin, d.ptr - begin) << text;
        EXPECT_EQ(c.ec, d.ec) << text;
        if (!std::isnan(theirsF)) {
            EXPECT_EQ(mineF, theirsF) << text;
        }
    }
}

TEST(EngineCharconv, TextReadsBackAsTheSameNumber) {
    for (const double value : Samples<double>()) {
        char buf[64];
        const auto r = fallback::ToChars(buf, buf + 64, value, false);
        double back = 0;
        // Reading is bounded by r.ptr, since the rest of buf is uninitialised.
        ASSERT_EQ(fallback::FromChars(buf, r.ptr, back).ec, std::errc{});
        EXPECT_EQ(back, value) << std::string(buf, r.ptr);
    }
}

} // namespace
