// The sight read from the game itself: the same facts the state dump shows, in the same rounding, without
// building the dump.
#include "app/AutoplaySight.h"

#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/LineView.h"
#include "city/BuildUI.h"
#include "city/BuildView.h"
#include "city/CityView.h"
#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "logic/CarInfo.h"
#include "logic/CurrencyMgr.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/TutorialMgr.h"
#include "ui/WindowMgr.h"
#include "units/SoldierProxy.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// A point of the screen as the dump gives it: whole pixels from the top-left.
glm::vec2 TopLeft(float x, float y) {
    // The incoming y counts up from the bottom edge, so it is taken from the screen height before
    // rounding: on a screen 960 high, y 900.4 becomes 59.6 and then 60. Rounding y first would
    // give other results at the halves.
    return {static_cast<float>(std::lround(x)),
            static_cast<float>(std::lround(static_cast<float>(engine::Screen::Height()) - y))};
}

void SeeUpgrades(AutoplaySight& s) {
    // Without game info the upgrades and their costs stay as they were constructed.
    GameInfo* info = LevelMgr::GetGameInfo();
    if (!info) return;
    nlohmann::ordered_json guns = nlohmann::ordered_json::array();
    // Soldier levels count from 1, so the gun of level 1 lands at index 0 of the array.
    for (int lv = 1; lv <= info->AllSoldierInfoCount(); ++lv)
        guns.push_back(info->GetSoldierInfo(lv)->CurLevel());
    s.upgrades = {{"startGold", info->CurLevel()}, {"bus", info->CarInfo->CurLevel()}, {"guns", guns}};
    // The costs are a flat list in a fixed order: start gold at 0, the bus at 1, then the guns, so
    // the gun of level lv sits at index lv + 1.
    s.upgradeCosts = {info->GetUpgradeCost(), info->CarInfo->GetUpgradeCost()};
    for (int lv = 1; lv <= info->AllSoldierInfoCount(); ++lv) {
        const BaseInfo* gun = info->GetSoldierInfo(lv);
        // A gun below level 1 has no price, but it still takes its place as an empty entry;
        // skipping it would shift the cost of every later gun.
        s.upgradeCosts.push_back(gun->CurLevel() < 1 ? std::nullopt : std::optional(gun->GetUpgradeCost()));
    }
}

// Each record, with the collect button of its panel while it is shown; `paths` gets the buttons' paths.
void SeeCity(AutoplaySight& s, std::vector<std::string>& paths) {
    const CityView& city = CityView::Instance();
    // Records and views are paired by position alone, so k has to advance with every record.
    std::size_t k = 0;
    for (const BuildInfo& info : LevelMgr::Instance().buildInfoList) {
        AutoplaySight::Build build;
        build.unlocked = info.IsUnlock();
        build.collectReady = info.IsUnlock() && info.CanCollect();
        build.level = info.CurLevel();
        build.poured = info.Cost();
        // There may be fewer views than records; a record beyond the last view is still reported,
        // just without a button.
        const BuildView* view = k < city.buildList.size() ? city.buildList[k].get() : nullptr;
        const engine::Node* button = view && view->buildUI ? view->buildUI->unLockGo : nullptr;
        // One path goes in for each record, empty when it has no button, which keeps `paths` index
        // for index with `s.builds`.
        paths.push_back(button ? button->Path() : std::string());
        if (button) {
            const auto* rect = button->GetComponent<engine::RectTransform>();
            const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
            // The position is set only when the button is active up through its parents and its
            // canvas is drawn; otherwise `collect` keeps its initial value.
            if (button->ActiveInHierarchy() && canvas && canvas->IsActiveAndEnabled()) {
                const glm::vec3 p = canvas->WorldToScreenPoint(button->Position());
                build.collect = TopLeft(p.x, p.y);
            }
        }
        s.builds.push_back(build);
        ++k;
    }
}

void SeeBattle(AutoplaySight& s) {
    const GameView* view = GameViewMgr::Instance().gameView.get();
    if (!view) return;
    // Kills are read before the car is looked for, so they are reported even when the view has no
    // car.
    s.kills = view->kills;
    const CarView* car = view->carView;
    if (!car) return;
    s.busHp = car->curHp;
    s.busMaxHp = car->MaxHp;
    s.busAlive = !car->IsDestroyed();
    const engine::Camera* camera = engine::Camera::Main();
    for (const LineView& line : car->lineViews) {
        AutoplaySight::Lane lane;
        lane.index = line.index;
        lane.unlocked = line.IsUnlocked();
        lane.capacity = line.StandPointCount();
        lane.merging = line.InMerge();
        lane.selected = line.IsSelected();
        // Soldiers still on their way are only counted here; the list below holds those in
        // `soldierList`.
        lane.arriving = static_cast<int>(line.inMoveSoldierList.size());
        for (const SoldierProxy* soldier : line.soldierList)
            lane.soldiers.push_back({soldier->soldierLV, EnumName(soldier->gunType)});
        const engine::Collider* tap = line.ItemGo->GetComponent<engine::Collider>();
        // The collider's centre is an offset in the node's own space, so it goes through the
        // node's transform. Without a collider the node's origin serves as the tap point.
        const glm::vec3 world = line.ItemGo->TransformPoint(tap ? tap->center : glm::vec3(0.0f));
        // With no main camera the point is zero, which TopLeft turns into the bottom-left corner:
        // (0, 960) on a screen 960 high.
        const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
        lane.screen = TopLeft(screen.x, screen.y);
        s.lanes.push_back(std::move(lane));
    }
}

} // namespace

AutoplaySight AutoplaySight::FromGame(bool city, const std::vector<UiTarget>& ui, int width, int height) {
    AutoplaySight s;
    s.width = width;
    s.height = height;
    s.gameState = Name(GameStateMgr::Instance().curState);
    s.battleState = Name(BattleMgr::Instance().state);
    s.tutorial = Name(TutorialMgr::Instance().CurTutorialType);
    s.gold = CurrencyMgr::Instance().Gold();
    s.diamond = CurrencyMgr::Instance().Diamond();
    s.wave = LevelMgr::Wave();
    s.bestWave = LevelMgr::BestWave();
    s.openWindows = WindowMgr::Instance().OpenList();
    SeeUpgrades(s);
    std::vector<std::string> collectPaths;
    // When `city` is false, no builds are added and the list of paths stays empty, so the two
    // still match.
    if (city) SeeCity(s, collectPaths);
    const LevelMgr& level = LevelMgr::Instance();
    s.inBattle = LevelMgr::InBattle();
    s.inMoveSoldier = LevelMgr::InMoveSoldier();
    s.soldierCost = level.GetSoldierCost();
    const GameInfo* info = LevelMgr::GetGameInfo();
    const std::pair<PropType, bool> props[] = {{PropType::SlowDown, LevelMgr::InUseSlowDownProp()},
                                               {PropType::Invincible, LevelMgr::InUseInvincibleProp()},
                                               {PropType::Missile, LevelMgr::InUseMissileProp()}};
    for (const auto& [type, on] : props)
        s.props.push_back({Name(type), on, info ? info->GetPropUseCost(type) : 0.0});
    SeeBattle(s);
    for (const UiTarget& t : ui) {
        // A target is stored as two opposite corners instead of a corner and a size: x 10, y 20,
        // width 100, height 50 become (10, 20) and (110, 70).
        const glm::vec2 low(static_cast<float>(t.x), static_cast<float>(t.y));
        s.m_targets.push_back({t.path, low,
                               low + glm::vec2(static_cast<float>(t.width), static_cast<float>(t.height)),
                               t.reachable});
    }
    // This comes last because it works on the finished sight: the builds from SeeCity and the
    // targets added just above must both be in place.
    s.DropCoveredCollects(collectPaths);
    return s;
}

} // namespace app
