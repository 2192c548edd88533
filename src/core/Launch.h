#pragma once

#include "core/SingletonMonoBehavior.h"

#include <functional>
#include <vector>

// The boot's steps that live above the core; the program installs them before the first scene loads.
struct LaunchSteps {
    std::function<void()> loadTables;                // InitClient's second step
    std::vector<std::function<void()>> initManagers; // InitLogic's managers, in their fixed order
    std::function<bool()> tutorialRuns;              // true lands the boot in a battle, else the main menu
    std::function<void()> updateGame;                // each frame in BattleState::Game
};

// The boot component on the first scene's boot object: initialises every manager in a fixed order on
// its first frame, then drives the per-frame loop by battle state, and flushes the save on quit and on
// focus loss.
class Launch : public SingletonMonoBehavior<Launch> {
    ENGINE_COMPONENT(Launch)
public:
    static void SetSteps(LaunchSteps steps);

    // Replaces the singleton base's duplicate check.
    void Awake() override;
    void Start() override { InitClient(); }
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focus) override;

    void InitClient();
    void InitLogic();
};
