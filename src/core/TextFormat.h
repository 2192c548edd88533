#pragma once

#include <string>
#include <string_view>

class Payload;

// Composite formatting: "{0}", "{1}" ... take the values in order ("{0:0.0}" formats a number with
// that pattern), "{{" and "}}" are braces. A placeholder without its value is logged and kept as written.
class TextFormat {
public:
    static std::string Format(std::string_view pattern, const Payload& args);
    // A value's default text: numbers as NumberFormat writes them, "True"/"False", an enum's name.
    static std::string ValueText(const Payload& args, std::size_t index);
};
