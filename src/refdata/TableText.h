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
};
