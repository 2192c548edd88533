#pragma once

#include "refdata/GunType.h"

#include <array>
#include <cstddef>

// The numbers of each gun type, one row per GunType in enum order; the soldiers and their weapons
// read theirs here.
struct GunStats {
    int atkCount = 1;    // hits per attack cycle (0.5 s): a cycle deals what the lane shows
    int bulletCount = 1; // magazine size

    // The row of `type`; a value outside the enum reads as the row of None.
    static const GunStats& Of(GunType type) {
        const auto index = static_cast<std::size_t>(type);
        return index < kRows.size() ? kRows[index] : kRows[0];
    }

private:
    static const std::array<GunStats, EnumNames<GunType>::names.size()> kRows;
};

inline const std::array<GunStats, EnumNames<GunType>::names.size()> GunStats::kRows = {{
    {1, 1},   // None
    {1, 6},   // Pistol
    {1, 6},   // SingleShotRifle
    {3, 18},  // AutomaticRifle
    {3, 8},   // ShotGun: three of its five pellets meet a zombie at the shooting distance
    {5, 20},  // MachineGun
    {1, 5},   // GrenadeGun
    {10, 36}, // RotaryGun
    {5, 50},  // FlameGun: five of its ten ticks a second fall in a 0.5 s cycle
    {5, 40},  // LaserGun: the same
}};
