/*
 * Defines the top-level screen states and the name table through which the generic enum helpers
 * print and parse them.
 */
#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

// Which top-level screen is shown.
enum class GameState {
    None = 0,
    Loading = 1,
    Main = 2,
    Battle = 3,
    GameOver = 4,
};

template <>
struct EnumNames<GameState> {
    static constexpr std::string_view typeName = "GameState";
    // Indexed by the enum value, so a new state needs its name at the same position.
    static constexpr std::array<std::string_view, 5> names = {"None", "Loading", "Main", "Battle",
                                                              "GameOver"};
};
