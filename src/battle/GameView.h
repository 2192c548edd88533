#pragma once
#include "core/BattleState.h"
#include "logic/PropType.h"
#include "units/ZombieOwner.h"

#include <glm/vec3.hpp>

#include <map>
#include <vector>

namespace engine {
class Node;
}
class BaseZombieView;
class CarView;
class GameInfo;
class GroundView;

// The battle scene: the stage with its road pieces and the bus rebuilt from the saved wave, reacting
// to every battle state.
class GameView final : public ZombieOwner {
public:
    static constexpr int thread1 = 6;
    static constexpr int thread2 = 10;
    static constexpr int ZombieTypes = 10;

    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    engine::Node* zombieParent = nullptr;
    CarView* carView = nullptr;
    GameInfo* info = nullptr;
    std::vector<GroundView*> groundViews;
    std::vector<BaseZombieView*> inUseZombieViews;
    std::map<int, std::vector<BaseZombieView*>> waitUseZombieViews;
    BattleState preState = BattleState::None;

    GameView();

    void StartBattle(BattleState state);
    // The bus of the record's level (model 1 to 5), after recycling the old one unless `isInit`.
    void InitCar(bool isInit);
    void Relive();
    void UseProp(PropType type, bool use);
    // A purchase: charges `cost`, counts it, then one soldier of level `id` into the first open lane
    // with room, or (id -1) a squad over the open lanes that purchases fill (the first
    // MaxPurchaseLanes); cost 0 with id -1 is the advert soldier of the run's highest level. Nothing is
    // charged when the bus has no room. The lanes are saved with the gold, in the same frame's write.
    void AddSoldier(double cost, int id);
    static constexpr int MaxPurchaseLanes = 5;
    bool CanAddSoldier() const;
    // The bus model of a bus level: level / step + 1, kept within the models there are.
    static int CarModelFor(int level, int step);
    bool IsOver() const;
    // One wave: `landCount` zombies standing on the road, then `downCount` climbing out of the ground.
    void SpawnZombie(int round, int landCount, int downCount);
    void TestSpawnZombie(int lv);
    void RecycleZombie(BaseZombieView* zombieView) override;
    void RefreshZombieMoveSpeed();
    void StopZombie();
    void EnableZombie();
    // The level of the i-th zombie (1 to 10) of a wave.
    static int GetSpawnLv(int round, int index);
    // The type id of a zombie level: lv mod 10, 10 for 0.
    static int ZombieIdFor(int lv);
    // Kills since the process started, for the state dump.
    int kills = 0;

private:
    void ResetView();
    void InitView();
    // Queues in the pools what a wave and the lanes hold at their fullest, so that no battle frame
    // creates a zombie or a soldier: made a few a frame on the home screen and in the first wave's
    // lead-in, what is left when the wave comes.
    void ReservePools();
    // Null, with an error, when the type's template cannot be had.
    BaseZombieView* GetZombie(int zombieId);
    void PlaceZombie(int lv, bool isLandZombie, const glm::vec3& pos);
    // The wave is won: it is counted and the lanes, hit points and distance are saved.
    void EndWave();
    void PlaceSquad();

    std::vector<int> m_openLines, m_candidates; // reused by AddSoldier
};
