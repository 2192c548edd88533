#include "core/GameStateMgr.h"

#include "core/BattleMgr.h"
#include "core/WindowMgr.h"
#include "engine/log/Log.h"

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;

    WindowMgr& windows = WindowMgr::Instance();
    switch (preState) {
    case GameState::Battle:
        windows.CloseWindow("BattleWindow");
        break;
    case GameState::Main:
        windows.CloseWindow("MainWindow");
        break;
    case GameState::Loading:
        windows.CloseWindow("LoadingWindow");
        break;
    default:
        break;
    }

    switch (state) {
    case GameState::None:
        break;
    case GameState::Loading:
        windows.OpenWindow("LoadingWindow", false);
        break;
    case GameState::Main:
        BattleMgr::Instance().StartBattle(BattleState::Wait);
        windows.OpenWindow("MainWindow", false);
        windows.OpenWindow("TopDataWindow", false);
        break;
    case GameState::Battle:
        BattleMgr::Instance().StartBattle(BattleState::Game);
        windows.OpenWindow("TopDataWindow", false);
        windows.OpenWindow("BattleWindow", false);
        break;
    case GameState::GameOver:
        windows.OpenWindow("GameOverWindow", false);
        break;
    default:
        engine::Log::Error("Undefined:" + Name(state));
        break;
    }
}
