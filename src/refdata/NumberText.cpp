/*
 * Parses numbers with std::from_chars, which ignores the locale, after bringing the text into a
 * form it accepts. Outer white space and the sign come off first; floats then pass through
 * PlainFloatText, which checks their syntax. Bad syntax and values out of range both come back as
 * nullopt.
 */
#include "refdata/NumberText.h"

#include <charconv>
#include <string>
#include <system_error>

namespace {

// The range covers tab, line feed, vertical tab, form feed and carriage return, whatever the C
// locale says.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view StripSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The optional leading sign, split off; from_chars accepts only '-'.
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// Rewrites a float text into the plain form from_chars reads: digits [ '.' digits ] [ e [sign] digits ],
// dropping the thousands separators, which may only follow a digit of the integer part.
std::optional<std::string> PlainFloatText(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    bool digits = false;
    // Group sizes are not checked: "1,234" and "12,34" both read as 1234, but ",5" stops at the
    // comma and is refused for want of a digit.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            out += c;
        } else if (c == ',' && digits) {
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        out += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            digits = true;
            out += text[i];
        }
    }
    // One digit on either side of the point is enough, so ".5" and "5." pass while "." fails.
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
        const std::size_t expStart = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) out += text[i];
        if (i == expStart) return std::nullopt;
    }
    // Refuses leftovers, such as the second point in "1.2.3".
    if (i != text.size()) return std::nullopt;
    return out;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    text = StripSpace(text);
    const bool negative = TakeSign(text);
    const std::optional<std::string> plain = PlainFloatText(text);
    if (!plain) return std::nullopt;
    T value{};
    const char* end = plain->data() + plain->size();
    // Parsing straight into T lets its own range decide: "1e39" is refused as a float but accepted
    // as a double.
    const auto [ptr, ec] = std::from_chars(plain->data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<int> NumberText::ParseInt(std::string_view text) {
    text = StripSpace(text);
    const bool negative = TakeSign(text);
    // Without the digit test "+-5" would lose its plus and then be read as -5.
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    // Parsed with its sign so that the most negative int is in range.
    std::string digits = negative ? "-" : "";
    digits += text;
    int value = 0;
    const char* end = digits.data() + digits.size();
    // Stopping early is a failure, so "12.5" and "1,000" are not cut down to 12 and 1.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}
