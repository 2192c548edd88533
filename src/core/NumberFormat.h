#pragma once

#include <string>
#include <string_view>

// Number text as the game shows and stores it, the same on every machine ('.' decimal point, no
// grouping), with the rounding of the custom patterns the game uses.
class NumberFormat {
public:
    // A custom pattern: "0" required digit, "#" optional digit, one '.', a trailing "%" (times 100).
    // The value is first taken to 15 significant digits, then rounded half away from zero at the
    // pattern's last decimal: "#0" 999.5 -> "1000", "#0.00" 1.234 -> "1.23", "#%" 0.2 -> "20%".
    static std::string Format(double value, std::string_view pattern);
    // The default text of a double: the shortest text that parses back to the same value; whole numbers
    // have no decimal point; very large or small magnitudes use an exponent ("1E+15", "1E-05").
    static std::string DoubleText(double value);
    // The same for a float (exponent from 1E+07 up).
    static std::string FloatText(float value);
    static std::string IntText(long long value);

    // Whether "NaN" and "Infinity" (any letter case, after an optional sign) read as numbers.
    enum class NonFiniteText { Read, Refuse };

    // The one "en-US" number parser, independent of the process locale: surrounding white space, a sign,
    // ',' thousands separators after a digit of the integer part, '.' and an exponent. Too small rounds to
    // zero. Returns false with `error` describing the problem; `value` is then 0.
    static bool TryParseDouble(std::string_view text, double& value, std::string& error,
                               NonFiniteText nonFinite);
    static bool TryParseFloat(std::string_view text, float& value, std::string& error,
                              NonFiniteText nonFinite);
    // Digits with an optional sign and surrounding white space only.
    static bool TryParseInt(std::string_view text, int& value, std::string& error);
};
