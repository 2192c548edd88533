#pragma once

#include "core/GameState.h"
#include "core/Singleton.h"

// Switches the top-level screen: closes the window of the old state and opens those of the new one.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    // Switching to the current state logs an error and switches again (its windows close and reopen).
    void SwitchState(GameState state);
};
