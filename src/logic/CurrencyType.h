#pragma once

#include <string>

// The two currencies: gold for the run, diamonds for the permanent upgrades and the city.
enum class CurrencyType {
    Cash = 0,
    Diamond = 1,
};

// The value's name; a value outside the enum gives its number.
std::string Name(CurrencyType type);
