#pragma once

#include <string_view>

// The ASCII character rules every parser of the game shares: white space and letter case. Bytes
// outside ASCII (UTF-8 text) are never space and compare only with themselves.
class AsciiText {
public:
    // Space, tab, line feed, vertical tab, form feed, carriage return.
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    // Equal when equal after folding 'A'..'Z' to 'a'..'z'.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    // Without the leading and trailing IsSpace characters.
    static std::string_view TrimSpace(std::string_view text);
};
