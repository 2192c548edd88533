#pragma once

#include <string>

// Which top-level screen is shown.
enum class GameState {
    None = 0,
    Loading = 1,
    Main = 2,
    Battle = 3,
    GameOver = 4,
};

// The value's name; a value outside the enum gives its number.
std::string Name(GameState state);
