/*
 * Gives a screen state its member name through a switch.
 */
#include "core/GameState.h"

std::string Name(GameState state) {
    switch (state) {
    case GameState::None:
        return "None";
    case GameState::Loading:
        return "Loading";
    case GameState::Main:
        return "Main";
    case GameState::Battle:
        return "Battle";
    case GameState::GameOver:
        return "GameOver";
    }
    // Reached only by a value cast from outside the enum: 7 gives "7".
    return std::to_string(static_cast<int>(state));
}
