#pragma once

#include "core/BattleState.h"
#include "core/Singleton.h"

// Holds the battle state and announces every change of it with StartBattle.
class BattleMgr : public Singleton<BattleMgr> {
public:
    BattleState state = BattleState::Wait;

    void Init() {}
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    // Stores the state and sends StartBattle [state], also when the state is unchanged.
    void StartBattle(BattleState _state);
};
