#include "app/StateDump.h"

#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/TutorialMgr.h"
#include "ui/KovaMsgTipWindow.h"
#include "ui/WindowMgr.h"

#include <nlohmann/json.hpp>

namespace app {

std::string DumpState() {
    nlohmann::ordered_json j;
    j["gameState"] = Name(GameStateMgr::Instance().curState);
    j["battleState"] = Name(BattleMgr::Instance().state);
    j["openWindows"] = WindowMgr::Instance().OpenList();
    j["toasts"] = KovaMsgTipWindow::ShownTips();
    j["adRewards"] = MyAdManager::Instance().RewardCount();
    j["gold"] = CurrencyMgr::Instance().Gold();
    j["diamond"] = CurrencyMgr::Instance().Diamond();
    j["wave"] = LevelMgr::Wave();
    j["bestWave"] = LevelMgr::BestWave();
    j["gameCount"] = TutorialMgr::Instance().GameCount();
    j["tutorial"] = Name(TutorialMgr::Instance().CurTutorialType);
    const LevelMgr& level = LevelMgr::Instance();
    j["costLv"] = level.CostLv();
    j["soldierCost"] = level.GetSoldierCost();
    j["lineLv"] = LevelMgr::LineLv;
    j["inBattle"] = LevelMgr::InBattle;
    j["props"] = {
        {"SlowDown", {{"on", LevelMgr::InUseSlowDownProp}, {"progress", level.GetSlowDownProgress()}}},
        {"Invincible", {{"on", LevelMgr::InUseInvincibleProp}, {"progress", level.GetInvincibleProgress()}}},
        {"Missile", {{"on", LevelMgr::InUseMissileProp}, {"progress", level.GetMissileProgress()}}},
    };
    // The records exist once the boot has run its level manager step.
    if (const GameInfo* info = LevelMgr::gameInfo.get()) {
        const CarInfo& car = *info->CarInfo;
        j["carInfo"] = {{"level", car.CurLevel()}, {"hp", car.CurHp()}, {"lanes", car.SoldierList()}};
    }
    nlohmann::ordered_json builds = nlohmann::ordered_json::array();
    for (const BuildInfo& build : level.buildInfoList)
        builds.push_back({{"id", build.buildID}, {"level", build.CurLevel()}, {"cost", build.Cost()}});
    j["builds"] = builds;
    return j.dump();
}

} // namespace app
