#pragma once

#include <string>

// Why a rewarded advert is asked for; its name is the placement name given to the advert provider.
enum class AdType {
    None = 0,
    AddSoldier = 1,
    SlowDownProp = 2,
    InvincibleProp = 3,
    MissileProp = 4,
    Relive = 5,
    FreeCollect = 6,
    DoubleCollect = 7,
};

// The value's name; a value outside the enum gives its number.
std::string Name(AdType type);
