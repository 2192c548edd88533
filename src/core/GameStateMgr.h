#pragma once

#include "core/GameState.h"
#include "core/Singleton.h"

#include <functional>
#include <string>

// Switches the top-level screen: closes the window of the old state and opens those of the new one.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    // Opens or closes a window by its class name ("MainWindow"); the window framework plugs in here.
    using WindowAction = std::function<void(const std::string& winName)>;

    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    // Switching to the current state logs an error and switches again (its windows close and reopen).
    void SwitchState(GameState state);

    // Until they are set, windows are neither opened nor closed.
    void SetWindowActions(WindowAction open, WindowAction close) {
        m_openWindow = std::move(open);
        m_closeWindow = std::move(close);
    }

private:
    void OpenWindow(const std::string& winName) const;
    void CloseWindow(const std::string& winName) const;

    WindowAction m_openWindow;
    WindowAction m_closeWindow;
};
