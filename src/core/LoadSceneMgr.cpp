/*
 * Moves the game from one scene to another through the Loading state. Both ways of loading share
 * Build; the coroutine only adds a frame between the Loading state and the build, and progress
 * messages on either side of the build.
 */
#include "core/LoadSceneMgr.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace {

// The name is taken by value so that the coroutine owns it across the suspension, and Build comes
// in as a pointer because it is private to LoadSceneMgr.
engine::Routine LoadAsync(std::string sceneName, GameState nextState, bool (*build)(const std::string&)) {
    Send::SendMsg(SendType::LoadingProgress, Payload(0.0f));
    co_await engine::NextFrame{};
    // Templates build in one step, so the progress goes from 0 to 1 in one frame.
    build(sceneName);
    Send::SendMsg(SendType::LoadingProgress, Payload(1.0f));
    GameStateMgr::Instance().SwitchState(nextState);
}

} // namespace

bool LoadSceneMgr::Build(const std::string& sceneName) {
    const engine::Template* scene = engine::Assets::LoadTemplate("Scene/" + sceneName);
    if (!scene) {
        engine::Log::Error("LoadScene: Scene/" + sceneName + " not found");
        return false;
    }
    return engine::Assets::Instantiate(*scene, nullptr) != nullptr;
}

void LoadSceneMgr::LoadScene(std::string_view sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn) {
        Build(std::string(sceneName));
        GameStateMgr::Instance().SwitchState(nextState);
        return;
    }
    CoDelegator::Instance().Coroutine(LoadAsync(std::string(sceneName), nextState, &LoadSceneMgr::Build));
}
