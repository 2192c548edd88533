#include "core/Launch.h"

#include "core/BattleMgr.h"
#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/GradeMgr.h"
#include "core/LanguageMgr.h"
#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/ScoreMgr.h"
#include "core/SettingsMgr.h"
#include "core/ShopMgr.h"
#include "core/SignMgr.h"
#include "core/SoundMgr.h"
#include "core/TaskMgr.h"
#include "core/TimeMgr.h"
#include "engine/log/Log.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/TutorialMgr.h"
#include "refdata/RefDataMgr.h"

void Launch::Awake() {
    engine::Log::Info(" Launch Awake Begin......");
    engine::Log::Info(" KovaFrameWork Version:0.3.2");
    // Culture: every number is printed and parsed by NumberFormat, which is "en-US" on every machine.
    // Screen sleep and vertical sync belong to the platform window loop, which keeps the screen awake
    // and presents every display frame.
    GetNode()->GetOrAddComponent<CoDelegator>();
    GetNode()->GetOrAddComponent<SoundMgr>();
    // Surviving scene loads needs nothing: the game has one scene and never loads another.
}

void Launch::Update() {
    switch (BattleMgr::Instance().state) {
    case BattleState::Game:
        LevelMgr::Instance().OnUpdate();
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
    RefDataMgr::Instance().InitBasic();
    InitLogic();
}

// The managers in their fixed order; later steps rely on earlier ones (the level manager reads records
// built from the tables, and the handlers of a StartBattle run in registration order).
void Launch::InitLogic() {
    LanguageMgr::Instance().Init();
    ObjectPool::Instance().Init();
    TimeMgr::Instance().Init();
    BattleMgr::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    ShopMgr::Instance().Init();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    TutorialMgr::Instance().Init();
    LevelMgr::Instance().Init();
    // A first launch starts in a battle with the tutorial running; every later one in the main menu.
    const bool tutorial = TutorialMgr::Instance().CurTutorialType == TutorialType::SelectLine1;
    GameStateMgr::Instance().SwitchState(tutorial ? GameState::Battle : GameState::Main);
}
