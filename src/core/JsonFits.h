#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace json_fits {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
} // namespace json_fits

// Whether get<T>() can read `j` without losing it: every number of it within the range of the type it
// becomes (nlohmann casts a number that does not fit, which is undefined for a float to an int, and
// wraps an integer), every list element fitting its own type. Kinds get<T>() refuses by throwing are
// left to it.
template <class T>
bool JsonFits(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, bool> || !std::is_arithmetic_v<T>) {
        if constexpr (json_fits::IsVector<T>::value) {
            if (!j.is_array()) return true;
            for (const nlohmann::json& e : j)
                if (!JsonFits<typename T::value_type>(e)) return false;
        }
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned())
            return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
        if (j.is_number_integer()) {
            const std::int64_t v = j.get<std::int64_t>();
            return v >= 0 ? static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(Limits::max())
                          : Limits::is_signed && v >= static_cast<std::int64_t>(Limits::min());
        }
        // A fraction is cut off, so the whole part must fit.
        if (j.is_number_float()) {
            const double v = j.get<double>();
            return v > static_cast<double>(Limits::min()) - 1.0 &&
                   v < static_cast<double>(Limits::max()) + 1.0;
        }
        return true;
    } else {
        if (j.is_number_float()) {
            const double v = j.get<double>();
            return v >= -static_cast<double>(std::numeric_limits<T>::max()) &&
                   v <= static_cast<double>(std::numeric_limits<T>::max());
        }
        return true;
    }
}
