/*
 * Converts numbers to text and back with a '.' as decimal point, whatever the machine's locale.
 * Going out, a finite real is split into decimal digits and a point position; Format rounds those
 * digits to a pattern, while DoubleText and FloatText lay them out in the general form. Rounding
 * works on decimal digits and never on the binary value. Coming in, text is checked character by
 * character before it is converted, and a failure leaves the value at 0 and sets the error text.
 */
#include "core/NumberFormat.h"

#include "core/AsciiText.h"
#include "engine/util/Charconv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace {

// A magnitude as decimal digits (no leading or trailing zeros) and the position of the decimal point
// relative to the first digit: value = 0.d1d2d3... x 10^point.
// Fixed storage: number text is built every frame by count-up labels and must not allocate.
struct Digits {
    // A small string with a fixed capacity of 40; push_back drops what does not fit, the other
    // members do no bounds check.
    struct Buffer {
        char data[40] = {};
        int count = 0;
        bool empty() const { return count == 0; }
        std::size_t size() const { return static_cast<std::size_t>(count); }
        char& operator[](std::size_t i) { return data[i]; }
        char operator[](std::size_t i) const { return data[i]; }
        char back() const { return data[count - 1]; }
        void push_back(char c) {
            if (count < static_cast<int>(sizeof data)) data[count++] = c;
        }
        void pop_back() { --count; }
        void clear() { count = 0; }
        void resize(std::size_t n) { count = static_cast<int>(n); }
        // Needs a free place at the end. RoundAt calls it only after cutting off at least one
        // digit, so there is one.
        void insert_front(char c) {
            for (int i = count; i > 0; --i) data[i] = data[i - 1];
            data[0] = c;
            ++count;
        }
        std::string_view view(std::size_t from = 0, std::size_t n = std::string_view::npos) const {
            return std::string_view(data, size()).substr(from, n);
        }
    };
    Buffer digits;
    // 1234.5 is digits 12345 with point 4; 0.05 is digit 5 with point -1.
    int point = 0;
};

// From a "d.ddde+XX" text written by to_chars in scientific form.
Digits FromScientific(const char* first, const char* last) {
    Digits d;
    const char* e = std::find(first, last, 'e');
    for (const char* p = first; p != e; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    int exponent = 0;
    const char* expBegin = e + 1;
    // from_chars reads a '-' but refuses a '+'.
    if (expBegin < last && *expBegin == '+') ++expBegin;
    std::from_chars(expBegin, last, exponent);
    // Scientific form has one digit before the point and this form has none, hence the one:
    // "1.2345e+03" gives point 4.
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Fifteen significant digits (one before the point, 14 after) drop the binary noise before the
// pattern rounds. The double nearest 1.005 lies slightly below it, yet becomes digits 1005 and
// rounds to 1.01 at two decimals.
Digits Significant15(double magnitude) {
    char buf[64];
    const auto r = engine::ToChars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    return FromScientific(buf, r.ptr);
}

// The fewest digits that read back as the same F. A float must stay a float here: widened to
// double, 0.1f would need many more digits than "0.1".
template <class F>
Digits Shortest(F magnitude) {
    char buf[64];
    const auto r = engine::ToChars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    return FromScientific(buf, r.ptr);
}

// Keeps the digits up to `decimals` places after the point, rounding half away from zero.
void RoundAt(Digits& d, int decimals) {
    // The number of digits that survive, counted from the first one. Zero is a valid count: 0.05
    // at one decimal has point -1 and keeps none, but its 5 rounds up to 0.1.
    const int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first digit lies at least two places below the last one kept, so the value rounds to
    // zero: 0.004 at one decimal gives -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            // Every kept digit was a 9, or none was kept, so the carry makes a new first digit and
            // the point moves with it. 9.96 at one decimal: 99 becomes 00, then 100 with point 2,
            // which is 10.
            d.digits.insert_front('1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Places outside the stored digits are zeros on both sides: the tenths of 0.05 are index -1, and
// the last two places of 1200, stored as 12, are indexes 2 and 3.
char DigitAt(const Digits& d, int index) {
    if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

// A parsed pattern: "0.0#" has minInt 1, minFrac 1 and maxFrac 2. A '%' sets the flag and also
// stays in the prefix or suffix as text.
struct Pattern {
    std::string prefix;
    std::string suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool percent = false;
};

// Splits the pattern into prefix, one number part and suffix. Returns false when there is no
// number part or a second one begins, so "#,##0" is refused at the '#' after the comma and Format
// falls back to DoubleText.
bool ParsePattern(std::string_view text, Pattern& p) {
    bool inNumber = false, afterNumber = false, afterPoint = false, seenZero = false;
    for (const char c : text) {
        const bool digit = c == '0' || c == '#';
        if (digit || c == '.') {
            if (afterNumber) return false;
            inNumber = true;
            if (c == '.') {
                if (afterPoint) return false;
                afterPoint = true;
            } else if (afterPoint) {
                ++p.maxFrac;
                // A '0' also makes the '#' places before it compulsory: ".#0" needs two decimals.
                if (c == '0') p.minFrac = p.maxFrac;
            } else if (c == '0') {
                seenZero = true;
                ++p.minInt;
            } else if (seenZero) {
                return false; // "0#" has no meaning before the point
            }
            continue;
        }
        if (c == '%') p.percent = true;
        if (inNumber) afterNumber = true;
        (afterNumber ? p.suffix : p.prefix).push_back(c);
    }
    return inNumber;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The general form: fixed unless the point lies beyond `maxDigits` or more than 4 places before
// the first digit; the exponent has at least two digits.
std::string General(bool negative, const Digits& d, int precision) {
    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    // A value whose shortest text has more digits than `precision` stays fixed for that many:
    // 16777216 as a float has 8 digits and point 8, so it prints in full, while 1e7 has one digit
    // and becomes "1E+07".
    const int maxDigits = std::max(count, precision);
    if (d.point > maxDigits || d.point < -3) {
        out += d.digits[0];
        if (count > 1) {
            out += '.';
            out += d.digits.view(1);
        }
        const int exponent = d.point - 1;
        out += exponent < 0 ? "E-" : "E+";
        const int a = std::abs(exponent);
        if (a < 10) out += '0';
        out += std::to_string(a);
        return out;
    }
    // Point -3 is the last fixed case: 0.0001 prints "0.", three zeros and the 1, while 0.00001
    // has point -4 and prints "1E-05".
    if (d.point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.point), '0');
        out += d.digits.view();
    } else if (d.point >= count) {
        out += d.digits.view();
        out.append(static_cast<std::size_t>(d.point - count), '0');
    } else {
        out += d.digits.view(0, static_cast<std::size_t>(d.point));
        out += '.';
        out += d.digits.view(static_cast<std::size_t>(d.point));
    }
    return out;
}

constexpr const char* kFormatError = "Input string was not in a correct format.";

template <class T>
constexpr const char* kRangeError = "Value was either too large or too small for a Double.";
template <>
constexpr const char* kRangeError<float> = "Value was either too large or too small for a Single.";
template <>
constexpr const char* kRangeError<int> = "Value was either too large or too small for an Int32.";

// The optional leading sign, split off; from_chars accepts only '-'.
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// Checks the syntax itself and copies the accepted characters, without sign and separators, into
// `clean` for FromChars. `value` is written again only on success, so it stays 0 after an error.
template <class T>
bool ParseReal(std::string_view text, T& value, std::string& error, NumberFormat::NonFiniteText nonFinite) {
    value = T{};
    text = AsciiText::TrimSpace(text);
    const bool negative = TakeSign(text);
    if (nonFinite == NumberFormat::NonFiniteText::Read) {
        if (AsciiText::EqualsIgnoreCase(text, "Infinity")) {
            value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
            return true;
        }
        if (AsciiText::EqualsIgnoreCase(text, "NaN")) {
            value = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
    }
    // Digits, then '.' and digits, then an exponent; separators only between integer digits.
    std::string clean;
    std::size_t i = 0;
    int intDigits = 0, fracDigits = 0, leadingZeros = 0;
    bool significant = false;
    // A comma is skipped anywhere after the first integer digit, without checking groups of three:
    // "1,23" reads as 123.
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == ',' && intDigits > 0))) {
        if (text[i] != ',') {
            if (text[i] != '0') significant = true;
            if (!significant) ++leadingZeros;
            clean += text[i];
            ++intDigits;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        clean += text[i++];
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            clean += text[i++];
            ++fracDigits;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (intDigits + fracDigits == 0) {
        error = kFormatError;
        return false;
    }
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += text[i++];
        const std::size_t expStart = i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
        const std::size_t digitsStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') clean += text[i++];
        if (i == digitsStart) {
            error = kFormatError;
            return false;
        }
        // Skips a '+', which from_chars refuses for an integer. An exponent too long for an int is
        // replaced by a huge one of the same sign, since only its direction matters below.
        const char* b = text.data() + expStart + (text[expStart] == '+' ? 1 : 0);
        if (std::from_chars(b, text.data() + i, exponent).ec != std::errc{})
            exponent = text[expStart] == '-' ? std::numeric_limits<int>::min() / 2
                                             : std::numeric_limits<int>::max() / 2;
    }
    if (i != text.size()) {
        error = kFormatError;
        return false;
    }
    T parsed{};
    const auto r = engine::FromChars(clean.data(), clean.data() + clean.size(), parsed);
    // The same code covers too large and too small, so the size is estimated from integer digits
    // plus exponent: "1e999" gives 1000 and fails, "1e-999" gives -998 and reads as 0.
    if (r.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is an error.
        const long long magnitude = static_cast<long long>(intDigits - leadingZeros) + exponent;
        if (magnitude > 0) {
            error = kRangeError<T>;
            return false;
        }
        parsed = T{};
    } else if (r.ec != std::errc{} || r.ptr != clean.data() + clean.size()) {
        error = kFormatError;
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

} // namespace

std::string NumberFormat::Format(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return NonFinite(value);
    Pattern p;
    if (!ParsePattern(pattern, p)) return DoubleText(value);
    Digits d = value == 0.0 ? Digits{} : Significant15(std::fabs(value));
    // Done before rounding, so that the decimals count on the scaled value: 0.256 with "0.0%"
    // prints "25.6%".
    if (p.percent) d.point += 2;
    RoundAt(d, p.maxFrac);

    std::string number;
    // A zero has no digits, but a percent pattern has still moved its point to 2; without this
    // test it would print "00%".
    if (!d.digits.empty())
        for (int i = 0; i < d.point; ++i) number += DigitAt(d, i);
    // A value below 1 has no integer digits, so the zero before the point comes from minInt: 0.5
    // prints "0.5" with "0.0" and ".5" with "#.0".
    if (static_cast<int>(number.size()) < p.minInt)
        number.insert(0, static_cast<std::size_t>(p.minInt) - number.size(), '0');
    std::string fraction;
    // Builds all the places allowed, and the loop below then trims zeros down to minFrac: with
    // "0.0##", 1.5 goes from "500" to "5", and 1 keeps a single "0".
    for (int j = 0; j < p.maxFrac; ++j) fraction += DigitAt(d, d.point + j);
    while (static_cast<int>(fraction.size()) > p.minFrac && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) number += '.' + fraction;

    // Tested after rounding, so -0.001 with "0.0" prints "0.0" without a minus. The sign goes in
    // front of the prefix.
    const bool negative = value < 0 && !d.digits.empty();
    return (negative ? "-" : "") + p.prefix + number + p.suffix;
}

std::string NumberFormat::DoubleText(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // The sign bit is read because -0.0 < 0 is false.
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";
    return General(value < 0, Shortest(std::fabs(value)), 15);
}

std::string NumberFormat::FloatText(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    return General(value < 0, Shortest(std::fabs(value)), 7);
}

std::string NumberFormat::IntText(long long value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool NumberFormat::TryParseDouble(std::string_view text, double& value, std::string& error,
                                  NonFiniteText nonFinite) {
    return ParseReal(text, value, error, nonFinite);
}

bool NumberFormat::TryParseFloat(std::string_view text, float& value, std::string& error,
                                 NonFiniteText nonFinite) {
    return ParseReal(text, value, error, nonFinite);
}

bool NumberFormat::TryParseInt(std::string_view text, int& value, std::string& error) {
    value = 0;
    text = AsciiText::TrimSpace(text);
    const bool negative = TakeSign(text);
    // Only digits may follow the sign, so "1,000" and "1.0" are format errors here although
    // ParseReal accepts both.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        error = kFormatError;
        return false;
    }
    // Parsed with its sign so that the most negative int is in range.
    const std::string digits = (negative ? "-" : "") + std::string(text);
    // The text is known to be all digits by now, so the only failure left is a number outside the
    // int range.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc{}) {
        value = 0;
        error = kRangeError<int>;
        return false;
    }
    return true;
}
