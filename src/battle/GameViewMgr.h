#pragma once
#include "core/BattleState.h"
#include "core/Singleton.h"

#include <functional>
#include <memory>

#include <glm/vec3.hpp>

class BaseZombieView;
class GameView;
class Payload;

// Owns the battle view, turns every battle state and the battle's messages into calls on it, and
// answers the windows' and soldiers' questions about the bus.
class GameViewMgr : public Singleton<GameViewMgr> {
public:
    std::unique_ptr<GameView> gameView;
    BattleState curState = BattleState::None;

    // The city view is a sibling of this folder: it is reached through these, set by the program.
    struct CityHooks {
        std::function<void(BattleState)> startBattle;
        // After BuildUnlock.
        std::function<void()> refreshStore;
        // After GoldChange and RefreshSecondTime.
        std::function<void()> refreshUI;
    };
    void SetCityHooks(CityHooks hooks) { m_city = std::move(hooks); }

    GameViewMgr();
    GameViewMgr(GameViewMgr&&) noexcept;
    GameViewMgr& operator=(GameViewMgr&&) noexcept;
    ~GameViewMgr();

    // Boot step 15.
    void Init();
    void InitView();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    // [BattleState]: a repeated state is ignored.
    void StartBattle(const Payload& _objs);
    // [PropType, bool on].
    void OnUseProp(const Payload& _objs);
    // [int round, int landCount, int downCount].
    void OnSpawnZombie(const Payload& _objs);
    void OnLaunchMissile(const Payload& _objs);
    // The zombie of the bus's shooting area nearest to `pos`; null when there is none (or no bus).
    BaseZombieView* GetCanShootZombie(const glm::vec3& pos) const;

    // [cost]: a purchase from the battle window (0: the advert soldier).
    void OnAddSoldier(const Payload& _objs);
    bool CanAddSoldier() const;
    void OnBuildUnlock(const Payload& _objs);
    void OnGoldChange(const Payload& _objs);
    void OnRefreshSecondTime(const Payload& _objs);

    // Each frame in Game, after the level manager.
    void OnUpdateGameScene();
    // Rebuilds the bus, so that an upgrade shows at once.
    void InitCar();
    // The bus's hit points are 0 or less.
    bool IsOver() const;

private:
    CityHooks m_city;
};
