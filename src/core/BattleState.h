#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

// What the battle scene is doing; every scene object reacts to it through StartBattle.
enum class BattleState {
    None = 0,
    Wait = 1,       // main menu: the battle scene idles behind the main window
    Game = 2,       // a wave is fought
    City = 3,       // the city map is shown
    Pause = 4,      // declared, never entered
    WaitRevive = 5, // the bus was destroyed; revive or give up
    GameOver = 6,   // the run is over; settlement is shown
};

template <>
struct EnumNames<BattleState> {
    static constexpr std::string_view typeName = "BattleState";
    static constexpr std::array<std::string_view, 7> names = {"None",  "Wait",       "Game",    "City",
                                                              "Pause", "WaitRevive", "GameOver"};
};
