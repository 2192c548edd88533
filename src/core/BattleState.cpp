/*
 * Gives a battle state its member name through a switch, falling back to the number.
 */
#include "core/BattleState.h"

std::string Name(BattleState state) {
    switch (state) {
    case BattleState::None:
        return "None";
    case BattleState::Wait:
        return "Wait";
    case BattleState::Game:
        return "Game";
    case BattleState::City:
        return "City";
    case BattleState::Pause:
        return "Pause";
    case BattleState::WaitRevive:
        return "WaitRevive";
    case BattleState::GameOver:
        return "GameOver";
    }
    // Reached only by a value cast from outside the enum: 9 gives "9".
    return std::to_string(static_cast<int>(state));
}
