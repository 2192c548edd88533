/*
 * Gives a currency its text name; a value outside the enum comes back as its decimal number.
 */
#include "logic/CurrencyType.h"

std::string Name(CurrencyType type) {
    switch (type) {
    case CurrencyType::Cash:
        return "Cash";
    case CurrencyType::Diamond:
        return "Diamond";
    }
    return std::to_string(static_cast<int>(type));
}
