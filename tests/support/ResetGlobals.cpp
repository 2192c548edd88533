/*
 * Runs through the engine's subsystems first and then the game's windows, singletons, hooks and
 * record caches, calling the reset of one after another on state that lives in statics and so
 * outlasts a test fixture. The function takes no arguments and keeps nothing itself, so it can run
 * any number of times in one process. State it does not name here, directly or through a reset it
 * calls, carries over into the next test.
 */
#include "support/ResetGlobals.h"

#include "battle/CarView.h"
#include "camera/CameraController.h"
#include "core/DateTime.h"
#include "core/Launch.h"
#include "core/Singleton.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "logic/LevelMgr.h"
#include "refdata/RefBase.h"
#include "refdata/RefBuild.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefSoldier.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"
#include "refdata/RefZombie.h"
#include "ui/ToastWindow.h"
#include "ui/WindowMgr.h"
#include "units/BaseZombieView.h"
#include "units/SoldierProxy.h"

namespace test {

void ResetGlobals() {
    engine::Log::Reset();
    // Tests read the log through captures; the console stays quiet.
    engine::Log::SetConsole(false);
    engine::Random::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Engine::ResetSystems();
    engine::Audio::Reset();
    engine::Haptics::Reset();
    engine::Store::Instance().Close();
    engine::Store::Instance().SetTroubleHandler(nullptr);
    // The same root that TempAssets restores in its destructor, so a test that moved the root by
    // hand cannot leave it moved.
    engine::Assets::SetRoot(LANEFIRE_ASSETS_DIR);

    WindowMgr::Instance().Clear();
    ToastWindow::ClearShownTips();
    BaseZombieView::SetRewardPointHook(nullptr);
    ISingleton::ResetAll();
    Launch::SetSteps({});
    CarView::SetWindowHooks({});
    LevelMgr::Instance().Reset();
    RefDataMgr::pendings = 0;
    RefBase::ClearData();
    // These maps are cleared by name, one line for one record type, so another type with a static
    // cacheMap needs its own line here.
    RefBuild::cacheMap.Clear();
    RefLanguage::cacheMap.Clear();
    RefShop::cacheMap.Clear();
    RefSign::cacheMap.Clear();
    RefSoldier::cacheMap.Clear();
    RefTask::cacheMap.Clear();
    RefUnits::cacheMap.Clear();
    RefZombie::cacheMap.Clear();
    DateTime::ResetClockShift();
    using CameraRig::CameraController;
    // A plain static that a test may flip to try the other platform's controls; it goes back to
    // the value chosen at build time.
    CameraController::isMobilePlatform = CameraController::BuiltForMobile;
    CarView::SetWindowHooks({});
    SoldierProxy::SetHooks({});
}

} // namespace test
