/*
 * Turns an advert reason into text with a switch; the strings have to stay equal to those in
 * EnumNames<AdType>.
 */
#include "logic/AdType.h"

std::string Name(AdType type) {
    switch (type) {
    case AdType::None:
        return "None";
    case AdType::AddSoldier:
        return "AddSoldier";
    case AdType::SlowDownProp:
        return "SlowDownProp";
    case AdType::InvincibleProp:
        return "InvincibleProp";
    case AdType::MissileProp:
        return "MissileProp";
    case AdType::Relive:
        return "Relive";
    case AdType::FreeCollect:
        return "FreeCollect";
    case AdType::DoubleCollect:
        return "DoubleCollect";
    }
    // Reached by a value outside the enumerators: 9 gives "9".
    return std::to_string(static_cast<int>(type));
}
