/*
 * Runs the battle scene from the states it is handed: it builds the stage once, takes a bus and
 * zombies from the object pool, and puts them back when the battle resets. Zombies move between a
 * list in use and idle lists kept by type, and the emptying of the first is what ends a wave and
 * saves the run. Purchases go through AddSoldier, which charges, then fills lanes on the bus.
 * carView is null whenever there is no bus, so most of the work checks it first.
 */
#include "battle/GameView.h"

#include "battle/CarView.h"
#include "battle/GroundView.h"
#include "core/BattleMgr.h"
#include "core/ObjectPool.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/Parts.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/util/Random.h"
#include "logic/CarInfo.h"
#include "logic/CurrencyMgr.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/ToolMgr.h"
#include "logic/TutorialMgr.h"
#include "refdata/RefZombie.h"
#include "units/BaseZombieView.h"
#include "units/SoldierProxy.h"

#include <algorithm>
#include <string>

namespace {

// A value outside the three cases gives null.
const char* PropSound(PropType type) {
    switch (type) {
    case PropType::SlowDown:
        return Sounds::PropSlowDown;
    case PropType::Invincible:
        return Sounds::PropInvincible;
    case PropType::Missile:
        return Sounds::PropMissile;
    }
    return nullptr;
}

[[maybe_unused]] const engine::TemplateRequires& kZombies = engine::TemplateRequires::Register({
    .owner = "GameView",
    .templates =
        [] {
            // The names have to match the ones GetZombie and ReservePools build, with ids from 1
            // to ZombieTypes.
            std::vector<std::string> paths;
            for (int id = 1; id <= GameView::ZombieTypes; ++id)
                paths.push_back("Prefab/Zombie/Zombie_" + std::to_string(id));
            return paths;
        }(),
});

const engine::TemplateRequires& kStage = engine::TemplateRequires::Register(
    {.owner = "GameView", .templates = {"Prefab/Game/Stage"}, .children = {"Ground", "Zombies"}});
// Each piece of the road.
const engine::TemplateRequires& kGround =
    engine::TemplateRequires::Register({.owner = "GameView",
                                        .templates = {"Prefab/Game/Stage"},
                                        .at = "Ground/*",
                                        .components = {{".", "GroundView"}}});

// The one bus model for which InitCar shows the rails on the road pieces.
constexpr int kRailModel = 4;
// Any cost but 0 picks the squad rule; the starting squad counts as a purchase like any other.
constexpr double StartingSquadCost = 0.1;
// Rows are waves 1 to 3, columns the zombie's place in the wave: the ninth zombie of wave 2 is row
// 1, column 8, level 2.
constexpr int kFixedLevels[3][10] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 2},
    {1, 1, 1, 1, 1, 1, 1, 2, 2, 2},
};

} // namespace

GameView::GameView() : info(LevelMgr::GetGameInfo()) {}

// The same Game state means different things depending on what came before, so the previous state
// is read before it is overwritten.
void GameView::StartBattle(BattleState state) {
    const BattleState previous = preState;
    preState = state;
    switch (state) {
    case BattleState::Game:
        // After a revive the battle goes on with the bus and zombies it had; no reset comes
        // between.
        if (previous == BattleState::WaitRevive)
            Relive();
        else if (TutorialMgr::Instance().CurTutorialType == TutorialType::SelectLine1)
            InitView();
        else if (carView) {
            // Wave 1 starts with a bought squad, placed before the bus moves off.
            if (LevelMgr::Wave() <= 1) AddSoldier(StartingSquadCost, -1);
            carView->StartMove();
        }
        break;
    case BattleState::Wait:
        // The reset has to come first: it recycles the old bus, which InitView's InitCar(true)
        // does not do.
        ResetView();
        InitView();
        break;
    case BattleState::WaitRevive:
        StopZombie();
        break;
    case BattleState::GameOver:
        ResetView();
        break;
    default:
        break;
    }
}

// With step 5, level 4 gives model 1 and level 12 gives 12 / 5 + 1 = 3. A step of 0 or less gives
// model 1, which also avoids dividing by zero.
int GameView::CarModelFor(int level, int step) {
    if (step <= 0) return 1;
    return std::clamp(level / step + 1, 1, CarView::Models);
}

// The stage is built on the first call that succeeds and kept afterwards; later calls only fetch a
// bus. ItemGo is set only once the stage has passed its checks, so a failed build is tried again
// next time.
void GameView::InitView() {
    const bool building = !ItemGo;
    if (building) {
        ObjectPool& pool = ObjectPool::Instance();
        engine::Node* stage = pool.Get("Game", "Stage", pool.PoolTrans(), true);
        if (!stage) return;
        // A stage without its parts stays in the pool: the battle has no road and no bus.
        const engine::Parts parts(kStage, *stage);
        bool complete = parts.Complete();
        std::vector<engine::Parts> pieces;
        if (complete)
            for (engine::Node* piece : parts.Child("Ground")->Children())
                complete = pieces.emplace_back(kGround, *piece).Complete() && complete;
        if (!complete) {
            pool.Recycle(stage, true);
            return;
        }
        ItemGo = stage;
        Trans = ItemGo;
        for (const engine::Parts& piece : pieces) {
            GroundView* view = piece.Get<GroundView>(".");
            // A piece whose Init fails is left out of the list, and so out of the ring linked
            // below.
            if (!view->Init()) continue;
            groundViews.push_back(view);
        }
        // Links the pieces in a ring: with three, piece 0 follows piece 2, piece 1 follows 0 and
        // piece 2 follows 1.
        for (std::size_t k = 0; k < groundViews.size(); ++k)
            groundViews[k]->SetPreGround(groundViews[k == 0 ? groundViews.size() - 1 : k - 1]);
        zombieParent = parts.Child("Zombies");
    }
    InitCar(true);
    // Comes after InitCar because the soldier and bullet counts are taken from the lanes of the
    // new bus.
    if (building) ReservePools();
}

void GameView::ReservePools() {
    ObjectPool& pool = ObjectPool::Instance();
    // A wave's zombies may all be of one type.
    const int wave = LevelMgr::Instance().SpawnCount;
    for (int id = 1; id <= ZombieTypes; ++id)
        pool.ReserveLater("Zombie", "Zombie_" + std::to_string(id), wave, true);
    // Without a bus there are no lanes to count; the zombies queued above stay queued.
    if (!carView) return;
    // Every stand point may hold a soldier of one model.
    int standPoints = 0;
    for (const LineView& lane : carView->lineViews) standPoints += lane.StandPointCount();
    for (int model = 1; model <= SoldierProxy::Models; ++model) {
        pool.ReserveLater("Soldier", "Lv " + std::to_string(model), standPoints, true);
        // Each in flight while the next is fired.
        pool.ReserveLater("Bullet", "grenade_Lv" + std::to_string(model), 2 * standPoints, true);
    }
    // What a wave's zombies throw and leave behind.
    for (const char* shot : {"Stone", "arrow"}) pool.ReserveLater("Bullet", shot, wave, true);
    for (int k = 1; k <= 3; ++k) pool.ReserveLater("Particle", "DiePs_" + std::to_string(k), wave, false);
}

// Fetches the bus model for the saved level and hands it the battle's data. It does nothing before
// the stage exists, since Trans is the parent of the bus.
void GameView::InitCar(bool isInit) {
    if (!Trans || !info) return;
    if (!isInit && carView) {
        carView->Recycle();
        carView = nullptr;
    }
    CarInfo& carInfo = *info->CarInfo;
    const int model = CarModelFor(carInfo.CurLevel(), carInfo.step);
    engine::Node* car = ObjectPool::Instance().Get("Model", "Car_" + std::to_string(model), Trans, true);
    if (!car) return;
    carView = car->GetOrAddComponent<CarView>();
    // A bus that cannot start goes back to the pool, and carView is cleared so that the other
    // methods see no bus.
    if (!carView->Init()) {
        ObjectPool::Instance().Recycle(car, true);
        carView = nullptr;
        return;
    }
    carView->SetData(this, &carInfo);
    for (GroundView* ground : groundViews)
        if (ground->railTr) ground->railTr->SetActive(model == kRailModel);
    // The bus may be rebuilt while the invincible prop is running, so the new one takes that state
    // from the level manager.
    carView->RefreshInvincibleState(LevelMgr::InUseInvincibleProp());
}

void GameView::ResetView() {
    // RecycleZombie erases from this list, so it can shrink during the walk. Going from the back
    // and testing k again keeps the index in range; the loops in Relive, StopZombie and
    // EnableZombie do the same.
    for (std::size_t k = inUseZombieViews.size(); k-- > 0;)
        if (k < inUseZombieViews.size()) inUseZombieViews[k]->Recycle(true);
    for (GroundView* ground : groundViews) ground->Recycle();
    if (carView) {
        carView->Recycle();
        carView = nullptr;
    }
}

void GameView::Relive() {
    if (!carView) return;
    SoundMgr::Play(Sounds::Revive);
    // The bus is revived before the check for an empty wave, so EndWave saves its hit points as
    // they stand after the revive.
    carView->Relive();
    const glm::vec3 from = carView->GetNode()->Position();
    for (std::size_t k = inUseZombieViews.size(); k-- > 0;)
        if (k < inUseZombieViews.size()) inUseZombieViews[k]->Hurt(0.0, from, 3.0f, false);
    // The wave's last zombies fell while the bus lay destroyed: the revived bus wins it now.
    if (inUseZombieViews.empty() && LevelMgr::InBattle()) EndWave();
}

// Needs a bus: every caller checks carView before it gets here.
void GameView::EndWave() {
    LevelMgr::Instance().SaveData(true, carView->GetSavedLvList(), carView->curHp, carView->moveDis);
}

// The sound plays only when a prop is switched on, while the bus and the zombies are refreshed on
// both switches. A missile gets only its sound here; the launch comes by a message of its own.
void GameView::UseProp(PropType type, bool use) {
    if (use) SoundMgr::Play(PropSound(type));
    if (type == PropType::Invincible && carView) carView->RefreshInvincibleState(use);
    if (type == PropType::SlowDown) RefreshZombieMoveSpeed();
}

void GameView::RefreshZombieMoveSpeed() {
    for (std::size_t k = inUseZombieViews.size(); k-- > 0;) inUseZombieViews[k]->RefreshSpeed();
}

// The zombies stay in the list in use, so a revive finds the same ones.
void GameView::StopZombie() {
    for (std::size_t k = inUseZombieViews.size(); k-- > 0;)
        if (k < inUseZombieViews.size()) inUseZombieViews[k]->ChangeState(ZombieState::None, false);
}

void GameView::EnableZombie() {
    for (std::size_t k = inUseZombieViews.size(); k-- > 0;)
        if (k < inUseZombieViews.size()) inUseZombieViews[k]->ChangeState(ZombieState::MoveToCar, false);
}

// Level 13 gives type 3. Level 10 leaves 0, which becomes type 10, so the result stays within 1 to
// ZombieTypes.
int GameView::ZombieIdFor(int lv) {
    const int id = lv % ZombieTypes;
    return id <= 0 ? id + ZombieTypes : id;
}

int GameView::GetSpawnLv(int round, int index) {
    index = std::clamp(index, 1, 10);
    if (round < 1) {
        engine::Log::Error("GameView: wave " + std::to_string(round) + " below 1, spawned as wave 1");
        round = 1;
    }
    if (round <= 3) return kFixedLevels[round - 1][index - 1];
    // From wave 4 on, the base level rises every three waves and the higher levels take more
    // places within each three. Wave 4 has five zombies of level 1, four of level 2 and one of
    // level 3; wave 5 has three, five and two; wave 6 has one, six and three. Wave 7 starts again
    // at base 2.
    const int base = (round - 1) / 3;
    const int a = (round - 4) % 3;
    if (index < thread1 - 2 * a) return base;
    if (index < thread2 - a) return base + 1;
    return base + 2;
}

void GameView::SpawnZombie(int round, int landCount, int downCount) {
    if (!carView) {
        engine::Log::Error("GameView: a wave without a bus");
        return;
    }
    // The lead-in's frames have made what the pools hold ahead unless the wave came sooner.
    ObjectPool::Instance().ReserveAll();
    SoundMgr::Play(Sounds::WaveStart);
    landCount = std::max(landCount, 0);
    downCount = std::max(downCount, 0);
    // The loop below reads one place for each zombie, the standing ones first, so the list must
    // hold at least landCount + downCount entries.
    const std::vector<glm::vec3>& places = carView->GetZombieSpawnPosList(landCount, downCount);
    for (int i = 1; i <= landCount + downCount; ++i) {
        const int lv = GetSpawnLv(round, i);
        // Types 6 to 10 stand on the road even when their number falls in the climbing part. An
        // index past 10 gets the level of the tenth zombie.
        PlaceZombie(lv, ZombieIdFor(lv) > 5 || i <= landCount, places[static_cast<std::size_t>(i - 1)]);
    }
    // With no zombie placed, none could be recycled to end the wave, so it is ended here.
    if (inUseZombieViews.empty() && BattleMgr::Instance().state != BattleState::GameOver) {
        engine::Log::Error("GameView: wave " + std::to_string(round) +
                           " has no zombie that could be spawned");
        EndWave();
    }
}

void GameView::TestSpawnZombie(int lv) {
    if (!carView) return;
    PlaceZombie(lv, true, carView->GetNode()->Position() + glm::vec3(0.0f, 0.0f, 15.0f));
}

void GameView::PlaceZombie(int lv, bool isLandZombie, const glm::vec3& pos) {
    lv = std::max(lv, 1);
    const int id = ZombieIdFor(lv);
    // The type's data is looked up before a zombie is taken, because GetZombie already counts it
    // as in use.
    const RefZombie* ref = RefZombie::GetRef(id);
    if (!ref) return;
    BaseZombieView* zombie = GetZombie(id);
    if (!zombie) return;
    zombie->SetData(ref, lv, isLandZombie, pos, carView);
}

// Reuses the zombie of this type that has been idle longest and goes to the pool only when there
// is none. Init runs once, on a zombie fresh from the pool; PlaceZombie's SetData runs on each
// use.
BaseZombieView* GameView::GetZombie(int zombieId) {
    BaseZombieView* zombie = nullptr;
    std::vector<BaseZombieView*>& idle = waitUseZombieViews[zombieId];
    if (!idle.empty()) {
        zombie = idle.front();
        idle.erase(idle.begin());
    } else {
        engine::Node* node =
            ObjectPool::Instance().Get("Zombie", "Zombie_" + std::to_string(zombieId), zombieParent, true);
        zombie = node ? node->GetComponent<BaseZombieView>() : nullptr;
        if (!node) return nullptr;
        if (!zombie) {
            engine::Log::Error("GameView: no BaseZombieView on " + node->Path());
            ObjectPool::Instance().Recycle(node, true);
            return nullptr;
        }
        zombie->Init(this);
    }
    // A zombie listed twice would leave an entry behind when it is recycled, and the wave would
    // not end.
    if (std::find(inUseZombieViews.begin(), inUseZombieViews.end(), zombie) == inUseZombieViews.end())
        inUseZombieViews.push_back(zombie);
    return zombie;
}

void GameView::RecycleZombie(BaseZombieView* zombieView) {
    std::vector<BaseZombieView*>& idle = waitUseZombieViews[zombieView->ZombieID];
    const auto it = std::find(inUseZombieViews.begin(), inUseZombieViews.end(), zombieView);
    // A second call for the same zombie stops here, so a kill is counted once and the wave is not
    // ended twice.
    if (it == inUseZombieViews.end()) return;
    inUseZombieViews.erase(it);
    // A zombie put back with hit points left, as a reset may do, is no kill.
    if (zombieView->HP <= 0.0) ++kills;
    // A kill after the bus fell wins nothing: the wave waits for the revive, or the run ends.
    if (inUseZombieViews.empty() && BattleMgr::Instance().state != BattleState::GameOver && carView &&
        !carView->IsDestroyed())
        EndWave();
    if (std::find(idle.begin(), idle.end(), zombieView) == idle.end()) idle.push_back(zombieView);
}

bool GameView::IsOver() const {
    return carView && carView->curHp <= 0.0;
}

bool GameView::CanAddSoldier() const {
    return carView && carView->CanAddSoldier();
}

void GameView::AddSoldier(double cost, int id) {
    // The room is checked before any coin is taken.
    if (!CanAddSoldier() || !info) return;
    SoundMgr::Play(Sounds::SoldierBuy);
    CurrencyMgr::Instance().MinusCoin(cost);
    LevelMgr& level = LevelMgr::Instance();
    level.AddSoldierCost();
    TutorialMgr& tutorial = TutorialMgr::Instance();
    // In the tutorial the first purchase is what sets the bus moving; the step advances before the
    // message asks for a check.
    if (tutorial.CurTutorialType == TutorialType::BuySoldier) {
        tutorial.Advance();
        Send::SendMsg(SendType::CheckTutorial);
        carView->StartMove();
    }
    // The advert soldier gets a real level here and so takes the single-soldier path below.
    if (cost == 0.0 && id == -1) id = LevelMgr::UpSoldierLV();
    // Only open lanes take purchases: a lane past the open ones may open while one before it stays shut.
    std::vector<int>& open = m_openLines;
    open.clear();
    for (const LineView& lane : carView->lineViews)
        if (lane.IsUnlocked() && static_cast<int>(open.size()) < MaxPurchaseLanes) open.push_back(lane.index);
    if (id != -1) {
        for (const int line : open)
            if (carView->AddSoldier(line, 1, info->GetSoldierInfo(id), id, false)) break;
    } else {
        PlaceSquad();
    }
    carView->SaveLanes();
}

// Spreads a bought squad over the lanes AddSoldier has just put in m_openLines. Lanes are picked
// in random order, and the level climbs from the run's lowest as they are filled.
void GameView::PlaceSquad() {
    const std::vector<int>& open = m_openLines;
    const int n = static_cast<int>(open.size());
    // The lane's index is used as its position in lineViews, so the two have to agree.
    const auto isFull = [this](int line) {
        return carView->lineViews[static_cast<std::size_t>(line)].IsFull();
    };
    const int full = static_cast<int>(std::count_if(open.begin(), open.end(), isFull));
    if (n == 0 || full >= n) return;
    // One random lane stays out while all have room; once a lane is full, every lane with room
    // gets soldiers.
    const int leftOut = full == 0 ? open[static_cast<std::size_t>(ToolMgr::Range(0, n))] : -1;
    std::vector<int>& candidates = m_candidates;
    candidates.clear();
    for (const int line : open)
        if (line != leftOut && !isFull(line)) candidates.push_back(line);
    int lv = LevelMgr::LowSoldierLV();
    int c = 0;
    while (!candidates.empty()) {
        const int pick = ToolMgr::Range(0, static_cast<int>(candidates.size()));
        const int line = candidates[static_cast<std::size_t>(pick)];
        candidates.erase(candidates.begin() + pick);
        // c counts the lanes filled at the current level. The second lane has an 80% chance to go
        // one level up, and the third goes up if the second did not. From level 3, four lanes get
        // 3, 4, 4, 5 when every roll succeeds, or 3, 3, 4, 4 when the first fails.
        if (c == 2) {
            ++lv;
            c = 0;
        } else if (c == 1) {
            c = 2;
            if (engine::Random::Value() < 0.8f) {
                ++lv;
                c = 0;
            }
        } else {
            c = 1;
        }
        // Range leaves out its upper end, as the index picks above rely on, so a lane gets one or
        // two soldiers.
        carView->AddSoldier(line, ToolMgr::Range(1, 3), info->GetSoldierInfo(lv), lv, false);
    }
}
