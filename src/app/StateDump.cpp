#include "app/StateDump.h"

#include "battle/CameraCtrl.h"
#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/GroundView.h"
#include "camera/CameraController.h"
#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "core/WindowMgr.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/view/Camera.h"
#include "logic/CarInfo.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/TutorialMgr.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

namespace {

const char* BusState(const CarView& car) {
    if (car.IsDestroyed()) return "destroyed";
    if (!car.isWaitStop) return "driving";
    return car.currentSpeed > 0.0f ? "halting" : "parked";
}

// The bus, the road pieces, the live camera and the lanes, once the battle scene exists.
void DumpBattle(nlohmann::ordered_json& j) {
    const GameView* view = GameViewMgr::Instance().gameView.get();
    if (CameraCtrl::HasInstance()) {
        const CameraCtrl& director = CameraCtrl::Instance();
        const engine::Camera* game = director.game_camera ? director.game_camera->m_camera : nullptr;
        const engine::Camera* city = director.city_camera ? director.city_camera->m_camera : nullptr;
        const char* active = game && game->Enabled()   ? "GameCamera"
                             : city && city->Enabled() ? "CityCamera"
                                                       : "none";
        j["camera"] = {{"active", active}, {"fieldOfView", game ? game->fieldOfView : 0.0f}};
    }
    if (!view) return;
    nlohmann::ordered_json road = nlohmann::ordered_json::array();
    for (const GroundView* ground : view->groundViews)
        road.push_back({{"z", ground->GetNode()->Position().z}, {"floor", ground->ShownFloor()}});
    j["road"] = road;
    const CarView* car = view->carView;
    if (!car) return;
    const glm::vec3 pos = car->GetNode()->Position();
    j["bus"] = {{"state", BusState(*car)},
                {"hp", car->curHp},
                {"maxHp", car->MaxHp},
                {"speed", car->currentSpeed},
                {"moveDis", car->moveDis},
                {"stretch", car->carInfo ? car->carInfo->MoveReward() : 0},
                {"position", {pos.x, pos.y, pos.z}}};
    const engine::Camera* camera = engine::Camera::Main();
    nlohmann::ordered_json lanes = nlohmann::ordered_json::array();
    for (const LineView& lane : car->lineViews) {
        const engine::Collider* tap = lane.ItemGo->GetComponent<engine::Collider>();
        const glm::vec3 world = lane.ItemGo->TransformPoint(tap ? tap->center : glm::vec3(0.0f));
        const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
        lanes.push_back(
            {{"index", lane.index},
             {"unlocked", lane.IsUnlocked()},
             {"soldiers", nlohmann::ordered_json::array()},
             {"screen", {std::lround(screen.x), std::lround(engine::Screen::Height() - screen.y)}},
             {"path", lane.ItemGo->Path()}});
    }
    j["lanes"] = lanes;
}

} // namespace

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
    DumpBattle(j);
    return j.dump();
}

} // namespace app
