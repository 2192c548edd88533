/*
 * Moves the game between its top-level screens. SwitchState records the old and new state, closes
 * the window of the screen being left, then sets the battle state where the new screen needs one
 * and opens its windows. Windows are reached by name through two hooks, so this code does not
 * depend on the window classes.
 */
#include "core/GameStateMgr.h"

#include "core/BattleMgr.h"
#include "engine/log/Log.h"

void GameStateMgr::SwitchState(GameState state) {
    // A repeated state is logged but still carried out: Main to Main closes its window, starts
    // Wait again and reopens it.
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    // Both fields change before any window does, so code run by the hooks reads the new state.
    preState = curState;
    curState = state;

    switch (preState) {
    case GameState::Battle:
        CloseWindow("BattleWindow");
        break;
    case GameState::Main:
        CloseWindow("MainWindow");
        break;
    case GameState::Loading:
        CloseWindow("LoadingWindow");
        break;
    default:
        break;
    }

    switch (state) {
    case GameState::None:
        break;
    case GameState::Loading:
        OpenWindow("LoadingWindow");
        break;
    case GameState::Main:
        // Comes before the windows, so that one reading the battle state as it opens finds Wait.
        BattleMgr::Instance().StartBattle(BattleState::Wait);
        OpenWindow("MainWindow");
        OpenWindow("TopDataWindow");
        break;
    case GameState::Battle:
        BattleMgr::Instance().StartBattle(BattleState::Game);
        OpenWindow("TopDataWindow");
        OpenWindow("BattleWindow");
        break;
    case GameState::GameOver:
        OpenWindow("GameOverWindow");
        break;
    default:
        engine::Log::Error("Undefined:" + Name(state));
        break;
    }
}

void GameStateMgr::OpenWindow(const std::string& winName) const {
    // Without a hook no window opens, yet the state still changes.
    if (m_openWindow) m_openWindow(winName);
}

void GameStateMgr::CloseWindow(const std::string& winName) const {
    if (m_closeWindow) m_closeWindow(winName);
}
