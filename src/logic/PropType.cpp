/*
 * Gives a prop its text name; an unknown value becomes its number, which keeps the TryUseProp
 * error readable.
 */
#include "logic/PropType.h"

std::string Name(PropType type) {
    switch (type) {
    case PropType::SlowDown:
        return "SlowDown";
    case PropType::Invincible:
        return "Invincible";
    case PropType::Missile:
        return "Missile";
    }
    return std::to_string(static_cast<int>(type));
}
