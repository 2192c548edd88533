#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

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

template <>
struct EnumNames<AdType> {
    static constexpr std::string_view typeName = "AdType";
    static constexpr std::array<std::string_view, 8> names = {
        "None",        "AddSoldier", "SlowDownProp", "InvincibleProp",
        "MissileProp", "Relive",     "FreeCollect",  "DoubleCollect"};
};
