#include "core/Launch.h"

#include "core/BattleMgr.h"
#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/SoundMgr.h"
#include "core/TimeMgr.h"
#include "engine/log/Log.h"

#include <utility>

namespace {

// Objects made ahead per frame: the pools fill over the first second or so of the home screen at a
// small cost to each of its frames, instead of all in the boot.
constexpr int kReservedPerFrame = 8;

LaunchSteps& Steps() {
    static LaunchSteps steps;
    return steps;
}

void Run(const std::function<void()>& step) {
    if (step) step();
}

} // namespace

void Launch::SetSteps(LaunchSteps steps) {
    Steps() = std::move(steps);
}

void Launch::Awake() {
    engine::Log::Info(" Launch Awake Begin......");
    engine::Log::Info(" Lanefire Framework Version:0.3.2");
    // Culture: every number is printed and parsed by NumberFormat, which is "en-US" on every machine.
    // Screen sleep and vertical sync belong to the platform window loop, which keeps the screen awake
    // and presents every display frame.
    GetNode()->GetOrAddComponent<CoDelegator>();
    GetNode()->GetOrAddComponent<SoundMgr>();
    // Surviving scene loads needs nothing: the game has one scene and never loads another.
}

void Launch::Update() {
    ObjectPool::Instance().ReserveSome(kReservedPerFrame);
    switch (BattleMgr::Instance().state) {
    case BattleState::Game:
        Run(Steps().updateGame);
        break;
    case BattleState::City:
        TimeMgr::Instance().OnUpdate();
        break;
    default:
        break;
    }
}

void Launch::OnApplicationQuit() {
    LocalSave::SaveAll();
}

void Launch::OnApplicationFocus(bool focus) {
    if (!focus) LocalSave::SaveAll();
}

void Launch::InitClient() {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (!Steps().loadTables) engine::Log::Error("Launch: no boot steps installed, only the core starts");
    Run(Steps().loadTables);
    InitLogic();
}

// The managers in the order the program installed, then the first game state.
void Launch::InitLogic() {
    for (const std::function<void()>& step : Steps().initManagers) step();
    // A first launch starts in a battle with the tutorial running; every later one in the main menu.
    const bool tutorial = Steps().tutorialRuns && Steps().tutorialRuns();
    GameStateMgr::Instance().SwitchState(tutorial ? GameState::Battle : GameState::Main);
}
