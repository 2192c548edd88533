#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text routines of the table parser.
class TableText {
public:
    // Strips leading and trailing white space: ASCII white space and the Unicode spaces (no-break,
    // ideographic, ...) a spreadsheet may leave in a cell.
    static std::string_view Trim(std::string_view text);
    static bool IsBlank(std::string_view text);
    // Every piece between separators, empty ones included ("a\t\tb" gives three pieces).
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // A cell or line as an error line quotes it: whole up to kQuoteBytes bytes, else cut there (at a
    // character boundary) and ended with "…", so a huge cell cannot flood the log.
    static constexpr std::size_t kQuoteBytes = 200;
    static std::string Quote(std::string_view text);
};
