/*
 * Makes arbitrary bytes fit for a one-line message by copying whole characters and escaping the
 * other bytes one at a time.
 */
#include "app/Printable.h"

namespace app {

std::string Printable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        // Length 0 marks a byte that cannot start a character. In E2 followed by "A", three bytes
        // are announced but two remain, so the output is \xe2A.
        bool valid =
            length > 0 && i + length <= text.size() && (length > 1 || (byte >= 0x20 && byte != 0x7F));
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
        ++i;
    }
    return out;
}

std::string Excerpt(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return Printable(text);
    // Backs off continuation bytes: "aé" cut at 2 would split the é, so "a..." results.
    std::size_t end = longest;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return Printable(text.substr(0, end)) + "...";
}

} // namespace app
