#include "app/StateDump.h"

#include "app/UiTargets.h"
#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "engine/log/Log.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/TutorialMgr.h"
#include "ui/KovaMsgTipWindow.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace app {
namespace {

using nlohmann::ordered_json;

std::vector<std::pair<std::string, StateDump::Fill>>& Sections() {
    static std::vector<std::pair<std::string, StateDump::Fill>> sections;
    return sections;
}

} // namespace

void StateDump::AddSection(const std::string& name, Fill fill) {
    auto& sections = Sections();
    const auto same =
        std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == name; });
    if (same != sections.end())
        same->second = std::move(fill);
    else
        sections.emplace_back(name, std::move(fill));
}

void StateDump::RemoveSection(const std::string& name) {
    std::erase_if(Sections(), [&](const auto& s) { return s.first == name; });
}

ordered_json StateDump::Json() {
    ordered_json state = ordered_json::object();
    std::map<std::string, std::string> owner;
    for (const auto& [name, fill] : Sections()) {
        ordered_json part = ordered_json::object();
        fill(part);
        for (auto& [key, value] : part.items()) {
            if (const auto [it, fresh] = owner.emplace(key, name); !fresh) {
                engine::Log::Error("state dump: sections " + it->second + " and " + name + " both write " +
                                   key);
                continue;
            }
            state[key] = std::move(value);
        }
    }
    return state;
}

void AddGameSections() {
    StateDump::AddSection("state", [](ordered_json& j) {
        j["gameState"] = Name(GameStateMgr::Instance().curState);
        j["battleState"] = Name(BattleMgr::Instance().state);
        j["openWindows"] = WindowMgr::Instance().OpenList();
        j["toasts"] = KovaMsgTipWindow::ShownTips();
        j["adRewards"] = MyAdManager::Instance().RewardCount();
    });
    StateDump::AddSection("currency", [](ordered_json& j) {
        j["gold"] = CurrencyMgr::Instance().Gold();
        j["diamond"] = CurrencyMgr::Instance().Diamond();
    });
    StateDump::AddSection("level", [](ordered_json& j) {
        j["wave"] = LevelMgr::Wave();
        j["bestWave"] = LevelMgr::BestWave();
    });
    StateDump::AddSection("tutorial", [](ordered_json& j) {
        j["gameCount"] = TutorialMgr::Instance().GameCount();
        j["tutorial"] = Name(TutorialMgr::Instance().CurTutorialType);
    });
    StateDump::AddSection("bus", [](ordered_json& j) {
        const LevelMgr& level = LevelMgr::Instance();
        j["costLv"] = level.CostLv();
        j["soldierCost"] = level.GetSoldierCost();
        j["lineLv"] = LevelMgr::LineLv();
        j["inBattle"] = LevelMgr::InBattle();
        j["props"] = {
            {"SlowDown", {{"on", LevelMgr::InUseSlowDownProp()}, {"progress", level.GetSlowDownProgress()}}},
            {"Invincible",
             {{"on", LevelMgr::InUseInvincibleProp()}, {"progress", level.GetInvincibleProgress()}}},
            {"Missile", {{"on", LevelMgr::InUseMissileProp()}, {"progress", level.GetMissileProgress()}}},
        };
        // The records exist once the boot has run its level manager step.
        if (const GameInfo* info = LevelMgr::GetGameInfo()) {
            const CarInfo& car = *info->CarInfo;
            j["carInfo"] = {{"level", car.CurLevel()}, {"hp", car.CurHp()}, {"lanes", car.SoldierList()}};
        }
    });
    StateDump::AddSection("city", [](ordered_json& j) {
        ordered_json builds = ordered_json::array();
        for (const BuildInfo& build : LevelMgr::Instance().buildInfoList)
            builds.push_back({{"id", build.buildID}, {"level", build.CurLevel()}, {"cost", build.Cost()}});
        j["builds"] = builds;
    });
    StateDump::AddSection("ui", [](ordered_json& j) { j["ui"] = UiTargets(); });
}

} // namespace app
