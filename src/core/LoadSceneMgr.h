#pragma once

#include "core/GameState.h"
#include "core/Singleton.h"

#include <string>
#include <string_view>

// Loads a scene by name behind the loading screen (framework; the game has one scene and never calls it).
class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    // Switches to Loading, builds the scene template "Scene/" + sceneName, then switches to nextState:
    // at once when syn, else over frames, sending LoadingProgress [float] each frame until it reaches 1.
    void LoadScene(std::string_view sceneName, GameState nextState, bool syn);

private:
    static bool Build(const std::string& sceneName);
};
