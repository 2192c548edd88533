/*
 * Stores the state before announcing it, so a handler that reads BattleMgr finds the new value.
 */
#include "core/BattleMgr.h"

#include "core/Send.h"

void BattleMgr::StartBattle(BattleState _state) {
    state = _state;
    Send::SendMsg(SendType::StartBattle, Payload(_state));
}
