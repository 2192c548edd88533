// Number cells and stored number texts of any bytes, through every parser that reads them.
#include "core/NumberFormat.h"
#include "refdata/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NumberText::ParseInt(text);
    NumberText::ParseFloat(text);
    const auto number = NumberText::ParseDouble(text);
    double value = 0.0;
    std::string error;
    const bool parsed = NumberFormat::TryParseDouble(text, value, error);
    // A finite number goes back to text and reads as the same value.
    if (parsed && std::isfinite(value)) {
        double again = 0.0;
        if (!NumberFormat::TryParseDouble(NumberFormat::DoubleText(value), again, error) || again != value)
            std::abort();
    }
    if (number && std::isfinite(*number)) NumberFormat::Format(*number, "#0.00");
    return 0;
}
