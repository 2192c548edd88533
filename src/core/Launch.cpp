#include "core/Launch.h"

#include "core/BattleMgr.h"
#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/GradeMgr.h"
#include "core/LanguageMgr.h"
#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/SaveKeys.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/TimeMgr.h"
#include "engine/log/Log.h"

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
        // LevelMgr::OnUpdate, then GameViewMgr::OnUpdateGameScene, once those managers exist.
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
    // RefDataMgr::InitBasic (the five tables, synchronously) comes here, before InitLogic.
    InitLogic();
}

// The managers in their fixed order; later steps rely on earlier ones (the level manager reads records
// built from the tables, and the message handlers of a StartBattle run in this registration order:
// level manager, camera director, scene manager). Steps marked "pending" join the list here, in place,
// when their managers exist:
//    1 LanguageMgr.Init          9 TaskMgr.Init (pending)
//    2 ObjectPool.Init          10 SignMgr.Init (pending)
//    3 TimeMgr.Init             11 SettingsMgr.Init
//    4 BattleMgr instance       12 TutorialMgr.Init (pending)
//    5 GradeMgr.Init            13 LevelMgr.Init (pending)
//    6 CurrencyMgr.Init (pending)   14 CameraCtrl.Init (pending)
//    7 ScoreMgr.Init (pending)  15 GameViewMgr.Init (pending)
//    8 ShopMgr.Init (pending)   16 the first screen: Battle when the tutorial starts, else Main
void Launch::InitLogic() {
    LanguageMgr::Instance().Init();
    ObjectPool::Instance().Init();
    TimeMgr::Instance().Init();
    BattleMgr::Instance().Init();
    GradeMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    // Until TutorialMgr exists: its Init starts the tutorial exactly when the stored game count is 0.
    const bool tutorial = LocalSave::GetInt(SaveKeys::GameCount, SaveKeys::GameCountDefault) == 0;
    GameStateMgr::Instance().SwitchState(tutorial ? GameState::Battle : GameState::Main);
}
