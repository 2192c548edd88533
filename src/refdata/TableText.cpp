/*
 * Trims, splits and shortens UTF-8 table text. Trim and Split return views into the caller's
 * buffer, which must outlive them; Quote returns its own copy.
 */
#include "refdata/TableText.h"

#include "core/AsciiText.h"

namespace {

// Byte length of a Unicode white-space character encoded at the start of `s`, or 0.
std::size_t LeadingUnicodeSpace(std::string_view s) {
    // Plain char may be signed, and then a byte such as 0xC2 would compare as negative and never
    // match.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // U+0085 and U+00A0, the two-byte spaces.
    if (s.size() >= 2 && b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (s.size() < 3) return 0;
    if (b(0) == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3; // U+1680
    if (b(0) == 0xE2 && b(1) == 0x80 && (b(2) <= 0x8A || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3;                                               // U+2000-200A, 2028, 2029, 202F
    if (b(0) == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3; // U+205F
    if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3; // U+3000
    return 0;
}

std::size_t TrailingUnicodeSpace(std::string_view s) {
    // The length found must equal the whole tail. For C2 A0 78 the three-byte tail starts with a
    // two-byte space, but 2 is not 3, so the final x stays.
    for (std::size_t n : {std::size_t{2}, std::size_t{3}})
        if (s.size() >= n && LeadingUnicodeSpace(s.substr(s.size() - n)) == n) return n;
    return 0;
}

} // namespace

std::string_view TableText::Trim(std::string_view text) {
    // One character goes per pass, so mixed runs of ASCII and Unicode spaces come off in any
    // order.
    while (!text.empty()) {
        if (AsciiText::IsSpace(text.front())) {
            text.remove_prefix(1);
        } else if (const std::size_t n = LeadingUnicodeSpace(text)) {
            text.remove_prefix(n);
        } else {
            break;
        }
    }
    while (!text.empty()) {
        if (AsciiText::IsSpace(text.back())) {
            text.remove_suffix(1);
        } else if (const std::size_t n = TrailingUnicodeSpace(text)) {
            text.remove_suffix(n);
        } else {
            break;
        }
    }
    return text;
}

bool TableText::IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::vector<std::string_view> TableText::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The rest is pushed even when empty, so empty input gives one piece and a trailing
            // separator adds an empty last one.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string TableText::Quote(std::string_view text) {
    if (text.size() <= kQuoteBytes) return std::string(text);
    // Steps back while the first byte to be dropped is a continuation byte. With a three-byte
    // character at bytes 199 to 201, cut goes from 200 to 199 and the whole character is left out.
    std::size_t cut = kQuoteBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "…";
}
