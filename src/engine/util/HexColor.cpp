/*
 * Reads a '#' and six or eight hex digits, in either case, into red, green, blue and alpha from 0
 * to 1; other text gives nullopt.
 */
#include "engine/util/HexColor.h"

namespace engine {

std::optional<glm::vec4> HexColor::Parse(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    unsigned v = 0;
    for (const char c : text.substr(1)) {
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<unsigned>(d);
    }
    // Without alpha digits the colour is opaque: "#FF8000" becomes 0xFF8000FF.
    if (text.size() == 7) v = (v << 8) | 0xFFu;
    return glm::vec4((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) / 255.0f;
}

} // namespace engine
