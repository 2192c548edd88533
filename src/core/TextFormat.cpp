/*
 * Expands a pattern in one pass from left to right: doubled braces shrink to one, other text is
 * copied, and a placeholder is replaced by the payload value at its index. Numbers with a pattern
 * after the colon go through NumberFormat::Format, other values through ValueText. Inserted text
 * is not scanned again, so braces inside a value stay as they are.
 */
#include "core/TextFormat.h"

#include "core/NumberFormat.h"
#include "core/Payload.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

#include <charconv>

std::string TextFormat::ValueText(const Payload& args, std::size_t index) {
    const PayloadValue& v = args.At(index);
    if (const int* i = std::get_if<int>(&v)) return NumberFormat::IntText(*i);
    if (const float* f = std::get_if<float>(&v)) return NumberFormat::FloatText(*f);
    if (const double* d = std::get_if<double>(&v)) return NumberFormat::DoubleText(*d);
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    // An enum value without a name function is written as its number.
    if (const EnumValue* e = std::get_if<EnumValue>(&v))
        return e->name ? e->name(e->value) : NumberFormat::IntText(e->value);
    // What remains is taken to be a node pointer, so a new PayloadValue alternative needs its own
    // test above; a null node gives empty text.
    engine::Node* const* n = std::get_if<engine::Node*>(&v);
    return *n ? (*n)->Name() : "";
}

std::string TextFormat::Format(std::string_view pattern, const Payload& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        const std::string_view inside =
            close == std::string_view::npos ? std::string_view() : pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view number = inside.substr(0, colon);
        std::size_t index = 0;
        const auto r = std::from_chars(number.data(), number.data() + number.size(), index);
        // The whole part before the colon must be a number: "{0x}" fails because parsing stops at
        // the x.
        if (inside.empty() || r.ec != std::errc{} || r.ptr != number.data() + number.size() ||
            index >= args.Count()) {
            engine::Log::Error("TextFormat: \"" + std::string(pattern) +
                               "\" has a placeholder without a value");
            // Just the brace is copied; the loop goes on with the character after it.
            out += c;
            continue;
        }
        const PayloadValue& v = args.At(index);
        // A pattern given for a bool, string, enum or node is ignored.
        if (colon != std::string_view::npos &&
            (std::holds_alternative<int>(v) || std::holds_alternative<float>(v) ||
             std::holds_alternative<double>(v))) {
            const double d = std::holds_alternative<int>(v)     ? std::get<int>(v)
                             : std::holds_alternative<float>(v) ? std::get<float>(v)
                                                                : std::get<double>(v);
            out += NumberFormat::Format(d, inside.substr(colon + 1));
        } else {
            out += ValueText(args, index);
        }
        i = close;
    }
    return out;
}
