#pragma once

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The weapon a soldier type carries (a table column; cells hold the member name in any letter case).
enum class GunType : std::int32_t {
    None,
    Pistol,
    SingleShotRifle,
    AutomaticRifle,
    ShotGun,
    MachineGun,
    GrenadeGun,
    RotaryGun,
    FlameGun,
    LaserGun,
};

template <>
struct EnumNames<GunType> {
    static constexpr std::string_view typeName = "GunType";
    static constexpr std::array<std::string_view, 10> names = {
        "None",       "Pistol",     "SingleShotRifle", "AutomaticRifle", "ShotGun",
        "MachineGun", "GrenadeGun", "RotaryGun",       "FlameGun",       "LaserGun"};
};
