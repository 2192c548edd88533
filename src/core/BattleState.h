#pragma once

#include <string>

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

// The value's name; a value outside the enum gives its number.
std::string Name(BattleState state);
