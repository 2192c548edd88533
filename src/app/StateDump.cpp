/*
 * Gathers the running game's state into one flat JSON object. AddGameSections registers named fill
 * functions in a shared list, and StateDump::Json runs them in that order, each into an empty
 * object of its own, then merges the results. The fills read the managers and views at the moment
 * of the dump, so nothing is cached. A part of the game that does not exist yet yields missing
 * keys, null or a zero value, depending on the section. Top-level keys must be unique across
 * sections, because only the first writer of a key is kept.
 */
#include "app/StateDump.h"

#include "app/UiTargets.h"
#include "battle/CameraCtrl.h"
#include "battle/CarView.h"
#include "battle/DangerVignette.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/GroundView.h"
#include "camera/CameraController.h"
#include "city/BuildUI.h"
#include "city/BuildView.h"
#include "city/CityView.h"
#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/LiveList.h"
#include "logic/CarInfo.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/TutorialMgr.h"
#include "ui/BattleWindow.h"
#include "ui/GameOverWindow.h"
#include "ui/ToastWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/WindowMgr.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"
#include "units/CombatFx.h"
#include "units/FxCoinProxy.h"
#include "units/SoldierProxy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace app {
namespace {

using nlohmann::ordered_json;

// Created on first use, so registration works however early it happens. The order of the list is
// the order of the output. A fill must not add or remove sections, as Json is walking this list
// while it runs.
std::vector<std::pair<std::string, StateDump::Fill>>& Sections() {
    static std::vector<std::pair<std::string, StateDump::Fill>> sections;
    return sections;
}

// The order of the tests matters: a destroyed bus is reported as such whatever its speed. One told
// to stop is "halting" while it still rolls and "parked" once its speed reaches 0.
const char* BusState(const CarView& car) {
    if (car.IsDestroyed()) return "destroyed";
    if (!car.isWaitStop) return "driving";
    return car.currentSpeed > 0.0f ? "halting" : "parked";
}

// The bus, the road pieces, the live camera and the lanes, once the battle scene exists.
void DumpBattle(ordered_json& j) {
    if (CameraCtrl::HasInstance()) {
        const CameraCtrl& director = CameraCtrl::Instance();
        const engine::Camera* game = director.game_camera ? director.game_camera->m_camera : nullptr;
        const engine::Camera* city = director.city_camera ? director.city_camera->m_camera : nullptr;
        // The game camera wins if both are enabled.
        const char* active = game && game->Enabled()   ? "GameCamera"
                             : city && city->Enabled() ? "CityCamera"
                                                       : "none";
        // The field of view is that of the game camera even while the city camera is active, and 0
        // if there is no game camera.
        j["camera"] = {{"active", active}, {"fieldOfView", game ? game->fieldOfView : 0.0f}};
    }
    const GameView* view = GameViewMgr::Instance().gameView.get();
    // Without a battle view only the camera entry is written; the other keys are left out, not set
    // to null.
    if (!view) return;
    ordered_json road = ordered_json::array();
    for (const GroundView* ground : view->groundViews)
        road.push_back({{"z", ground->GetNode()->Position().z}, {"floor", ground->ShownFloor()}});
    j["road"] = road;
    // Every bus standing in the scene, the one in play among them: a run has exactly one.
    std::vector<CarView*> buses;
    // Relies on each call adding to the vector, so that the count covers all root nodes.
    for (engine::Node* root : engine::Scene::Current().Roots()) root->GetComponentsInChildren(buses);
    j["buses"] = buses.size();
    const CarView* car = view->carView;
    // The road and the bus count are still reported when no bus is in play.
    if (!car) return;
    const glm::vec3 pos = car->GetNode()->Position();
    j["bus"] = {{"state", BusState(*car)},
                {"hp", car->curHp},
                {"maxHp", car->MaxHp},
                // The approach to the cruising speed is exponential: in millimetres a second it arrives.
                {"speed", std::round(car->currentSpeed * 1000.0f) / 1000.0f},
                {"moveDis", car->moveDis},
                {"stretch", car->carInfo ? car->carInfo->MoveReward() : 0},
                {"position", {pos.x, pos.y, pos.z}}};
    // Without a main camera the projected point is zero, and after the vertical flip below a
    // lane's screen entry reads 0 and the screen height.
    const engine::Camera* camera = engine::Camera::Main();
    ordered_json lanes = ordered_json::array();
    for (const LineView& lane : car->lineViews) {
        // Aims at the centre of the lane's tap collider, turned from local to world space, or at
        // the node's origin if it has none.
        const engine::Collider* tap = lane.ItemGo->GetComponent<engine::Collider>();
        const glm::vec3 world = lane.ItemGo->TransformPoint(tap ? tap->center : glm::vec3(0.0f));
        const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
        ordered_json soldiers = ordered_json::array();
        for (const SoldierProxy* soldier : lane.soldierList)
            soldiers.push_back({{"level", soldier->soldierLV},
                                {"gun", EnumName(soldier->gunType)},
                                {"state", EnumName(soldier->curState)}});
        // Soldiers still on the move are listed apart from the standing ones, by level only.
        ordered_json inMove = ordered_json::array();
        for (const SoldierProxy* soldier : lane.inMoveSoldierList)
            inMove.push_back({{"level", soldier->soldierLV}});
        // The screen entry is an [x, y] array. Its y is flipped to count from the top, as the
        // script's tap command expects: on a screen 960 high, a projected y of 200 becomes 760.
        lanes.push_back(
            {{"index", lane.index},
             {"unlocked", lane.IsUnlocked()},
             {"soldiers", soldiers},
             {"inMove", inMove},
             {"capacity", lane.StandPointCount()},
             {"selected", lane.IsSelected()},
             {"merging", lane.InMerge()},
             {"bonus", lane.sameSoldierMul * static_cast<float>(lane.SameGunBehind())},
             {"combatPower", lane.CombatPower()},
             {"screen",
              {std::lround(screen.x), std::lround(static_cast<float>(engine::Screen::Height()) - screen.y)}},
             {"path", lane.ItemGo->Path()}});
    }
    j["lanes"] = lanes;
    // Per lane the levels of its standing soldiers, front first: the run's lanes at a glance.
    j["laneLevels"] = car->GetAllSoldierLvList();
    // Both branches are wrapped as JSON values so that the conditional has one type; null means no
    // lane is selected.
    j["selectedLane"] = car->selectLine ? ordered_json(car->selectLine->index) : ordered_json(nullptr);
}

// Adds no keys at all without a battle view, so a reader has to tell a missing "zombies" from an
// empty list.
void DumpCombat(ordered_json& j) {
    const GameView* view = GameViewMgr::Instance().gameView.get();
    if (!view) return;
    const engine::Camera* camera = engine::Camera::Main();
    ordered_json zombies = ordered_json::array();
    for (const BaseZombieView* zombie : view->inUseZombieViews) {
        const glm::vec3 screen =
            camera ? camera->WorldToScreenPoint(zombie->GetNode()->Position()) : glm::vec3(0.0f);
        zombies.push_back({{"id", zombie->ZombieID},
                           {"level", zombie->Level},
                           {"hp", zombie->HP},
                           {"state", BaseZombieView::StateName(zombie->m_State)},
                           {"screen",
                            {std::lround(screen.x),
                             std::lround(static_cast<float>(engine::Screen::Height()) - screen.y)}}});
    }
    j["zombies"] = zombies;
    j["kills"] = view->kills;
    // A sorted map, so the kinds come out in alphabetical order whatever order the projectiles
    // were fired in.
    std::map<std::string, int> kinds;
    for (const BulletProxy* bullet : BulletProxy::InFlight()) {
        std::string name = bullet->GetNode()->Name();
        // Cuts the name at the clone mark, so copies of one template count together:
        // "Rocket(Clone)" becomes "Rocket".
        if (const std::size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
        ++kinds[name];
    }
    // Becomes an object of name and count; with nothing in flight it is empty, not null.
    j["projectiles"] = kinds;
}

// Works on a copy of the name, so the node itself is not renamed.
std::string KindOf(const engine::Node& node) {
    std::string name = node.Name();
    if (const std::size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    return name;
}

// The effects alive this moment, by kind: every particle effect still emitting or with particles in
// the air (by its template's name), the damage pops, sparks, blast flashes and rings, zombies in their hit
// flash, coins in flight, a camera shake and the low-health edge.
void DumpFx(ordered_json& j) {
    std::map<std::string, int> kinds;
    // An effect on a hidden node is left out even if its particles are still alive.
    for (const engine::ParticleSystem* ps : engine::LiveList<engine::ParticleSystem>::All())
        if (ps->GetNode()->ActiveInHierarchy() && ps->IsAlive()) ++kinds[KindOf(*ps->GetNode())];
    if (CombatFx::HasInstance()) {
        // Each count is entered only if it is above zero, so a kind missing from the list means
        // none are alive.
        if (const int pops = CombatFx::Instance().PopsAlive()) kinds["damagePop"] = pops;
        if (const int rings = CombatFx::Instance().RingsAlive()) kinds["blastRing"] = rings;
        if (const int sparks = CombatFx::Instance().SparksAlive()) kinds["spark"] = sparks;
        if (const int flashes = CombatFx::Instance().BlastFlashesAlive()) kinds["blastFlash"] = flashes;
    }
    if (const GameView* view = GameViewMgr::Instance().gameView.get()) {
        const auto flashing = std::count_if(view->inUseZombieViews.begin(), view->inUseZombieViews.end(),
                                            [](const BaseZombieView* z) { return z->IsFlashing(); });
        if (flashing) kinds["hitFlash"] = static_cast<int>(flashing);
    }
    // Coins are found by searching the whole scene, so they are counted even without a battle
    // view.
    std::vector<FxCoinProxy*> coins;
    for (engine::Node* root : engine::Scene::Current().Roots()) root->GetComponentsInChildren(coins);
    if (!coins.empty()) kinds["coin"] = static_cast<int>(coins.size());
    // The shake and the edge are states, not things to count, so they appear as 1 or not at all.
    if (CameraCtrl::HasInstance() && CameraCtrl::Instance().ShakeStrength() > 0.0f) kinds["shake"] = 1;
    if (DangerVignette::HasInstance() && DangerVignette::Instance().IsShown()) kinds["dangerEdge"] = 1;
    ordered_json fx = ordered_json::array();
    // Turns the map into a list of kind and count pairs sorted by kind; with no effects the list
    // is empty.
    for (const auto& [kind, count] : kinds) fx.push_back({{"kind", kind}, {"count", count}});
    j["fx"] = fx;
}

// The records in the level manager's order, and the collect button of each building's panel: its path
// and centre (screen pixels from the top left) while it is shown.
void DumpCity(ordered_json& j) {
    ordered_json builds = ordered_json::array();
    const CityView& city = CityView::Instance();
    // Pairs each record with its view by position, so the level manager's list and the city's list
    // must be in the same order.
    std::size_t k = 0;
    for (const BuildInfo& build : LevelMgr::Instance().buildInfoList) {
        // A locked building is not asked whether it can be collected or how far its income is: it
        // reports false and 0. The progress of an unlocked one is held between 0 and 1.
        ordered_json b = {
            {"id", build.buildID},
            {"level", build.CurLevel()},
            {"cost", build.Cost()},
            {"unlocked", build.IsUnlock()},
            {"poured", build.Cost()},
            {"unlockCost", build.GetUnlockCost()},
            {"collectReady", build.IsUnlock() && build.CanCollect()},
            {"incomeProgress", build.IsUnlock() ? std::clamp(build.CanCollectProgress(), 0.0, 1.0) : 0.0}};
        // There may be fewer views than records; the rest are reported without a path or a screen
        // position.
        const BuildView* view = k < city.buildList.size() ? city.buildList[k].get() : nullptr;
        const engine::Node* button = view && view->buildUI ? view->buildUI->unLockGo : nullptr;
        if (button) {
            b["path"] = button->Path();
            const auto* rect = button->GetComponent<engine::RectTransform>();
            const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
            // The button counts as shown only if its node and all its parents are active and its
            // canvas is enabled too. Otherwise the path stays and the screen entry is null.
            if (button->ActiveInHierarchy() && canvas && canvas->IsActiveAndEnabled()) {
                const glm::vec3 p = canvas->WorldToScreenPoint(button->Position());
                // Here the position is an object with x and y, unlike the arrays used for lanes
                // and zombies.
                b["screen"] = {{"x", std::lround(p.x)},
                               {"y", std::lround(static_cast<float>(engine::Screen::Height()) - p.y)}};
            } else {
                b["screen"] = nullptr;
            }
        }
        builds.push_back(b);
        // Must advance once for every record, with or without a view, or the pairing above would
        // slip.
        ++k;
    }
    j["builds"] = builds;
}

} // namespace

// Registering a known name swaps the fill but keeps its place in the list, so the output order
// does not change and no section runs twice.
void StateDump::AddSection(const std::string& name, Fill fill) {
    auto& sections = Sections();
    const auto same =
        std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == name; });
    if (same != sections.end())
        same->second = std::move(fill);
    else
        sections.emplace_back(name, std::move(fill));
}

// Does nothing if the name is not registered.
void StateDump::RemoveSection(const std::string& name) {
    std::erase_if(Sections(), [&](const auto& s) { return s.first == name; });
}

// Skipped sections are passed over before their fill is called, so they cost nothing and claim no
// keys.
ordered_json StateDump::Json(const std::vector<std::string>& skip) {
    ordered_json state = ordered_json::object();
    // Remembers which section wrote each top-level key, so that a clash can name both.
    std::map<std::string, std::string> owner;
    for (const auto& [name, fill] : Sections()) {
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        // A separate object for each fill, so one section can neither see nor overwrite what
        // another wrote.
        ordered_json part = ordered_json::object();
        fill(part);
        for (auto& [key, value] : part.items()) {
            // The insertion fails if the key is taken. The earlier value then stays, the later one
            // is dropped and the clash is logged; the rest of the section is still merged.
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

// Calling this again is harmless, since each name only replaces its own fill. The fills capture
// nothing and look everything up when the dump is made.
void AddGameSections() {
    StateDump::AddSection("state", [](ordered_json& j) {
        j["gameState"] = Name(GameStateMgr::Instance().curState);
        j["battleState"] = Name(BattleMgr::Instance().state);
        j["openWindows"] = WindowMgr::Instance().OpenList();
        j["toasts"] = ToastWindow::ShownTips();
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
    // Section names are not output keys; they serve for skipping, replacing and clash messages.
    // The "bus" key itself comes from the battle section.
    StateDump::AddSection("bus", [](ordered_json& j) {
        const LevelMgr& level = LevelMgr::Instance();
        j["costLv"] = level.CostLv();
        j["soldierCost"] = level.GetSoldierCost();
        j["lineLv"] = LevelMgr::LineLv();
        j["inBattle"] = LevelMgr::InBattle();
        j["inMoveSoldier"] = LevelMgr::InMoveSoldier();
        // These names must match what Name gives for each prop type, because the cost is added
        // below under that name; a different spelling would create a second entry.
        j["props"] = {
            {"SlowDown", {{"on", LevelMgr::InUseSlowDownProp()}, {"progress", level.GetSlowDownProgress()}}},
            {"Invincible",
             {{"on", LevelMgr::InUseInvincibleProp()}, {"progress", level.GetInvincibleProgress()}}},
            {"Missile", {{"on", LevelMgr::InUseMissileProp()}, {"progress", level.GetMissileProgress()}}},
        };
        // The records exist once the boot has run its level manager step.
        if (const GameInfo* info = LevelMgr::GetGameInfo()) {
            // The gold price each prop button shows.
            for (const PropType type : {PropType::SlowDown, PropType::Invincible, PropType::Missile})
                j["props"][Name(type)]["cost"] = info->GetPropUseCost(type);
            // Needs the bus record to exist whenever the game info does. Its hp comes from the
            // saved record's side, while the battle section reports that of the bus in the scene.
            const CarInfo& car = *info->CarInfo;
            j["carInfo"] = {{"level", car.CurLevel()}, {"hp", car.CurHp()}, {"lanes", car.SoldierList()}};
        }
    });
    StateDump::AddSection("city", DumpCity);
    StateDump::AddSection("upgrades", [](ordered_json& j) {
        GameInfo* info = LevelMgr::GetGameInfo();
        // Before the records exist neither of this section's keys is written.
        if (!info) return;
        ordered_json guns = ordered_json::array();
        // Soldier levels count from 1 and include the last, so entry 0 of the list is the gun of
        // level 1.
        for (int lv = 1; lv <= info->AllSoldierInfoCount(); ++lv)
            guns.push_back(info->GetSoldierInfo(lv)->CurLevel());
        j["upgrades"] = {{"startGold", info->CurLevel()}, {"bus", info->CarInfo->CurLevel()}, {"guns", guns}};
        // The diamond price on each card of the upgrade window, in its order; null on a locked gun.
        ordered_json costs = {info->GetUpgradeCost(), info->CarInfo->GetUpgradeCost()};
        // The first two prices are those of the starting gold and the bus, so the gun of level 1
        // is entry 2. A locked gun still takes its place, as null, which keeps later entries
        // aligned.
        for (int lv = 1; lv <= info->AllSoldierInfoCount(); ++lv) {
            const BaseInfo* gun = info->GetSoldierInfo(lv);
            costs.push_back(gun->CurLevel() < 1 ? ordered_json() : ordered_json(gun->GetUpgradeCost()));
        }
        j["upgradeCosts"] = costs;
    });
    StateDump::AddSection("banner", [](ordered_json& j) {
        // The wave's beat on screen: its kind and what it reads; null while none shows.
        const BattleWindow* window = BattleWindow::LoadedInstance();
        // The window must be loaded, open and showing a beat; failing any of these gives null.
        if (!window || !window->hasOpen || window->banner.kind() == WaveBanner::Kind::None) {
            j["banner"] = nullptr;
            return;
        }
        const WaveBanner& banner = window->banner;
        // A missing or hidden text reads as an empty string, so words left over in an inactive
        // label do not show up.
        auto shown = [](const engine::Text* text) {
            return text && text->GetNode()->ActiveInHierarchy() ? text->GetText() : std::string();
        };
        j["banner"] = {{"kind", WaveBanner::KindName(banner.kind())},
                       {"title", shown(banner.txtTitle)},
                       {"sub", shown(banner.txtSub)},
                       {"count", shown(banner.txtCount)}};
    });
    StateDump::AddSection("revive", [](ordered_json& j) {
        // The revive offer's countdown while it runs.
        const GameOverWindow* window = GameOverWindow::LoadedInstance();
        // Null both when the window is not loaded and when its countdown is not running.
        if (!window || !window->gameOverPanel.Counting()) {
            j["revive"] = nullptr;
            return;
        }
        j["revive"] = {{"timeLeft", window->gameOverPanel.TimeLeft()}};
    });
    StateDump::AddSection("leaveConfirm", [](ordered_json& j) {
        // The leave button's question is up.
        const TopDataWindow* top = TopDataWindow::LoadedInstance();
        // Gives false, not null, when the window is not loaded or not open.
        j["leaveConfirm"] = top && top->hasOpen && top->ConfirmShown();
    });
    StateDump::AddSection("battle", DumpBattle);
    StateDump::AddSection("combat", DumpCombat);
    StateDump::AddSection("sounds", [](ordered_json& j) {
        ordered_json played = ordered_json::object();
        int total = 0;
        // Clip ids run from 0 to the count less one. Only clips that were played are listed by
        // name, and the total is the sum of their counts.
        for (engine::ClipId clip = 0; clip < engine::Audio::ClipCount(); ++clip) {
            const int n = engine::Audio::PlayedCount(clip);
            if (n > 0) played[engine::Audio::ClipName(clip)] = n;
            total += n;
        }
        // With no music playing, the music entry is null instead of a clip name.
        const engine::ClipId music = engine::Audio::CurrentMusic();
        j["sounds"] = {{"played", played},
                       {"total", total},
                       {"music", music == engine::NoClip ? ordered_json()
                                                         : ordered_json(engine::Audio::ClipName(music))},
                       {"backend", engine::Audio::Backend().Name()},
                       {"running", engine::Audio::Backend().Running()},
                       {"vibrations", engine::Haptics::PulseCount()}};
    });
    StateDump::AddSection("fx", DumpFx);
    StateDump::AddSection("ui", [](ordered_json& j) { j["ui"] = UiTargets(); });
}

} // namespace app
