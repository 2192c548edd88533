#include "app/StateDump.h"

#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "core/WindowMgr.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/TutorialMgr.h"

#include <nlohmann/json.hpp>

namespace app {

std::string DumpState() {
    nlohmann::ordered_json j;
    j["gameState"] = Name(GameStateMgr::Instance().curState);
    j["battleState"] = Name(BattleMgr::Instance().state);
    j["openWindows"] = WindowMgr::Instance().OpenList();
    j["gold"] = CurrencyMgr::Instance().Gold();
    j["diamond"] = CurrencyMgr::Instance().Diamond();
    j["wave"] = LevelMgr::Wave();
    j["bestWave"] = LevelMgr::BestWave();
    j["gameCount"] = TutorialMgr::Instance().GameCount();
    j["tutorial"] = Name(TutorialMgr::Instance().CurTutorialType);
    return j.dump();
}

} // namespace app
