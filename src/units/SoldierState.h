#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

// What a soldier on the bus is doing.
enum class SoldierState {
    None,   // holds still, weapon away, no target search (a revive is pending or its lane merges)
    Idle,   // stands at its stand point behind the front soldier
    ToLand, // jumps from the spawn point onto the bus
    ToLine, // walks to its stand point in its lane
    Alert,  // front soldier, weapon out, searching for a target
    Shoot,  // front soldier firing at its target
    Die,    // thrown by the explosion of the bus
};

template <>
struct EnumNames<SoldierState> {
    static constexpr std::string_view typeName = "SoldierState";
    /* In enumerator order: Alert has the value 4 and is names[4]. */
    static constexpr std::array<std::string_view, 7> names = {"None",  "Idle",  "ToLand", "ToLine",
                                                              "Alert", "Shoot", "Die"};
};
