/*
 * Converts floating-point numbers to text and back, through the standard library where its feature
 * macro announces support and otherwise through charconv_fallback, which is built on snprintf,
 * strtof and strtod. The fallback writer searches for the shortest digits that read back as the
 * same value, lays them out in fixed and scientific form, and copies the chosen text into the
 * caller's range. The reader works on a terminated copy of the range and translates the place
 * where it stopped back into the caller's pointers.
 */
#include "engine/util/Charconv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace charconv_fallback {
namespace {

// An exact fit succeeds. With too little room nothing is written, and the result points at last.
std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    // to_chars writes no terminator.
    std::memcpy(first, text.data(), text.size()); // NOLINT(bugprone-not-null-terminated-result)
    return {first + text.size(), std::errc{}};
}

// The C library formats in the "C" locale: the program never sets another.
std::string Scientific(double value, int decimals) {
    // ShortestDigits asks for at most 16 decimals, which take up to 24 characters: sign, digit,
    // point, decimals and an exponent such as e-308.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", decimals, value);
    return buf;
}

// Comparisons with a NaN are false, so its sign has to come from signbit.
std::string NonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// The fewest significant digits that read back as the same number, with the decimal exponent.
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent, bool& negative) {
    // 9 significant digits identify any float and 17 any double, so the last pass matches if no
    // earlier one did. 0.1 already stops at the first pass with "1e-01".
    const int most = sizeof(F) == 4 ? 9 : 17;
    std::string text;
    for (int decimals = 0; decimals < most; ++decimals) {
        text = Scientific(static_cast<double>(value), decimals);
        // A float is read back with strtof, in its own precision: 0.1f widened to double is
        // 0.10000000149..., yet "1e-01" matches it.
        const F back = sizeof(F) == 4 ? static_cast<F>(std::strtof(text.c_str(), nullptr))
                                      : static_cast<F>(std::strtod(text.c_str(), nullptr));
        if (back == value) break;
    }
    // The text is taken apart here: -1250 stops at "-1.25e+03", giving negative, digits "125" and
    // exponent 3.
    negative = text[0] == '-';
    const std::size_t e = text.find('e');
    digits.clear();
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    exponent = std::atoi(text.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The exponent gets at least two digits, as to_chars writes it: "125" with exponent 3 becomes
// "1.25e+03", and "5" with -7 becomes "5e-07".
std::string ScientificText(bool negative, const std::string& digits, int exponent) {
    std::string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

// Places the point by the exponent of the first digit. For "125", exponent -2 gives "0.0125", 1
// gives "12.5" and 4 gives "12500".
std::string FixedText(bool negative, const std::string& digits, int exponent) {
    std::string out = negative ? "-" : "";
    const int point = exponent + 1; // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= count) {
        out += digits + std::string(static_cast<std::size_t>(point - count), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
               digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

template <class F>
std::to_chars_result Shortest(char* first, char* last, F value, bool scientificOnly) {
    if (!std::isfinite(value)) return Copy(first, last, NonFinite(static_cast<double>(value)));
    // Zero compares equal to -0, so signbit keeps the sign.
    if (value == 0)
        return Copy(first, last,
                    std::signbit(value) ? (scientificOnly ? "-0e+00" : "-0")
                                        : (scientificOnly ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    bool negative = false;
    ShortestDigits(value, digits, exponent, negative);
    const std::string scientific = ScientificText(negative, digits, exponent);
    if (scientificOnly) return Copy(first, last, scientific);
    std::string fixed = FixedText(negative, digits, exponent);
    // Fixed wins a tie: 10000 and 1e+04 are both five characters, so "10000" is written, while
    // 100000 becomes "1e+05".
    if (fixed.size() > scientific.size()) return Copy(first, last, scientific);
    // A whole number longer than its shortest digits prints exactly, the nearest text to the value.
    if (exponent + 1 > static_cast<int>(digits.size())) {
        // Padding with zeros is not exact: the float 1073741824 has shortest digits "10737418" and
        // would print as 1073741800. The buffer holds even the largest double, 309 digits.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
        fixed = buf;
    }
    return Copy(first, last, fixed);
}

// The range as the C library reads it, refusing what from_chars refuses: leading spaces, '+', hex.
template <class F>
std::from_chars_result Parse(const char* first, const char* last, F& value) {
    // strtof and strtod need a terminator, which the caller's range need not have.
    const std::string text(first, last);
    const char* p = text.c_str();
    const bool minus = *p == '-';
    const char* body = p + (minus ? 1 : 0);
    // The C functions would skip spaces and take a '+' themselves, so the first character is
    // tested here, after any minus. An empty range sees the terminator and is refused too.
    const bool starts = (*body >= '0' && *body <= '9') || *body == '.' || *body == 'i' || *body == 'I' ||
                        *body == 'n' || *body == 'N';
    if (!starts) return {first, std::errc::invalid_argument};
    // "0x1p3" reads as the 0 before the x, as from_chars does in its general format.
    if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        value = minus ? -F(0) : F(0);
        // Stops just after the 0: for "-0x1p3" that is two characters in, with -0 as the value.
        return {first + (body - p) + 1, std::errc{}};
    }
    char* end = nullptr;
    // The C functions set errno on a range error but do not clear it on success, so an old ERANGE
    // would be taken for this call's.
    errno = 0;
    const F parsed =
        sizeof(F) == 4 ? static_cast<F>(std::strtof(p, &end)) : static_cast<F>(std::strtod(p, &end));
    // Catches text that starts well but holds no number, such as "." or "-i".
    if (end == p) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - p);
    // A subnormal result is a number; only overflow and underflow to zero are out of range.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {stop, std::errc::result_out_of_range};
    // Assigned only once the error returns are behind, so a failed read leaves the caller's value
    // alone.
    value = parsed;
    return {stop, std::errc{}};
}

} // namespace

std::to_chars_result ToChars(char* first, char* last, double value, bool scientific) {
    return Shortest(first, last, value, scientific);
}
std::to_chars_result ToChars(char* first, char* last, float value, bool scientific) {
    return Shortest(first, last, value, scientific);
}
std::to_chars_result ToChars(char* first, char* last, double value, int precision) {
    // Kept away from snprintf, whose spelling of NaN differs between C libraries.
    if (!std::isfinite(value)) return Copy(first, last, NonFinite(value));
    return Copy(first, last, Scientific(value, precision));
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

} // namespace charconv_fallback

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::to_chars_result ToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

// false lets Shortest choose between the two layouts; true would force the scientific one.
std::to_chars_result ToChars(char* first, char* last, double value) {
    return charconv_fallback::ToChars(first, last, value, false);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return charconv_fallback::ToChars(first, last, value, false);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    return charconv_fallback::ToChars(first, last, value, format == std::chars_format::scientific);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return charconv_fallback::ToChars(first, last, value, format == std::chars_format::scientific);
}
// Only the scientific form with a precision is used.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format, int precision) {
    return charconv_fallback::ToChars(first, last, value, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return charconv_fallback::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return charconv_fallback::FromChars(first, last, value);
}

#endif

} // namespace engine
