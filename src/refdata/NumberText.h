#pragma once

#include <optional>
#include <string_view>

// Number parsing with the "en-US" rules, independent of the process locale. Integers: optional
// leading sign and surrounding white space only. Floats and doubles: also a '.' decimal point,
// ',' thousands separators in the integer part and an exponent. Out of range, "NaN" and
// "Infinity" are not numbers.
class NumberText {
public:
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};
