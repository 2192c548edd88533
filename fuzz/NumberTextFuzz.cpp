// Number cells and stored number texts of any bytes, through the one parser that reads them.
#include "core/NumberFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using NonFinite = NumberFormat::NonFiniteText;
    std::string error;
    int whole = 0;
    float single = 0.0f;
    NumberFormat::TryParseInt(text, whole, error);
    NumberFormat::TryParseFloat(text, single, error, NonFinite::Refuse);
    double cell = 0.0;
    const bool isCell = NumberFormat::TryParseDouble(text, cell, error, NonFinite::Refuse);
    double value = 0.0;
    const bool parsed = NumberFormat::TryParseDouble(text, value, error, NonFinite::Read);
    // A finite number goes back to text and reads as the same value.
    if (parsed && std::isfinite(value)) {
        double again = 0.0;
        if (!NumberFormat::TryParseDouble(NumberFormat::DoubleText(value), again, error, NonFinite::Refuse) ||
            again != value)
            std::abort();
    }
    if (isCell && std::isfinite(cell)) NumberFormat::Format(cell, "#0.00");
    return 0;
}
