#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

// The two currencies: gold for the run, diamonds for the permanent upgrades and the city.
enum class CurrencyType {
    Cash = 0,
    Diamond = 1,
};

template <>
struct EnumNames<CurrencyType> {
    static constexpr std::string_view typeName = "CurrencyType";
    static constexpr std::array<std::string_view, 2> names = {"Cash", "Diamond"};
};
