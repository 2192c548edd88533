/*
 * Lists the states a soldier can be in and pairs them with their texts.
 */
#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

enum class SoldierState { None, Idle, ToLand, ToLine, Alert, Shoot, Die };

template <>
struct EnumNames<SoldierState> {
    static constexpr std::string_view typeName = "SoldierState";
    /* In enumerator order: Alert has the value 4 and is names[4]. */
    static constexpr std::array<std::string_view, 7> names = {"None",  "Idle",  "ToLand", "ToLine",
                                                              "Alert", "Shoot", "Die"};
};
