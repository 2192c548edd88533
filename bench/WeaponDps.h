#pragma once
// The damage per second of one soldier of a level, measured in the game: the soldier alone at the
// front of its lane on the standing bus, one zombie standing ahead of it that neither dies nor moves,
// a fixed stretch of game time. The weapons test and the balance report both measure with this.
#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/LineView.h"
#include "engine/scene/Node.h"
#include "logic/LevelMgr.h"
#include "units/BaseZombieView.h"
#include "units/SoldierProxy.h"

#include <glm/vec3.hpp>

namespace bench {

struct DpsSetup {
    int zombieKind = 1;    // the zombie's type id (1 to 10)
    float distance = 6.0f; // straight ahead of the soldier
    float seconds = 10.0f; // of game time
};

// The lane a level's soldier is measured in.
inline LineView& DpsLane(int level) {
    CarView& car = *GameViewMgr::Instance().gameView->carView;
    return car.lineViews[static_cast<std::size_t>(level - 1) % car.lineViews.size()];
}

// Needs a run under way with the wave timer held. `step(seconds)` lets that much game time pass.
// Each call uses the lane of its level (1 to 9) and leaves its soldier holding fire.
template <class Step>
double MeasureDps(int level, const DpsSetup& setup, Step&& step) {
    GameView& view = *GameViewMgr::Instance().gameView;
    CarView& car = *view.carView;
    car.isWaitStop = true;
    car.currentSpeed = 0.0f;
    LineView& lane = DpsLane(level);
    const int line = lane.index;
    lane.Recycle(); // alone in its lane: no same-gun bonus from soldiers behind it
    lane.Unlock();
    car.AddSoldier(line, 1, LevelMgr::Instance().GetSoldierInfoWithLV(SoldierProxy::ModelFor(level)), level,
                   false);
    step(4.0f); // the jump on and the walk to the front
    if (lane.soldierList.empty()) return 0.0;
    SoldierProxy* soldier = lane.soldierList.front();
    for (LineView& other : car.lineViews)
        for (SoldierProxy* s : other.soldierList)
            if (s != soldier) s->ChangeState(SoldierState::None, false);
    view.TestSpawnZombie(setup.zombieKind);
    if (view.inUseZombieViews.empty()) return 0.0;
    BaseZombieView* zombie = view.inUseZombieViews.back();
    const glm::vec3 at = soldier->GetNode()->Position();
    zombie->GetNode()->SetPosition({at.x, 0.0f, at.z + setup.distance});
    zombie->ChangeState(ZombieState::None, false); // stands where it is put, whatever it is hit by
    zombie->HP = zombie->MaxHP = 1.0e12;
    soldier->targetZombie = zombie->GetNode();
    soldier->ChangeState(SoldierState::Shoot, false);
    step(setup.seconds);
    const double dps = (zombie->MaxHP - zombie->HP) / static_cast<double>(setup.seconds);
    soldier->ChangeState(SoldierState::None, false);
    soldier->targetZombie = nullptr;
    view.RecycleZombie(zombie);
    step(1.0f); // what is still in flight lands on nothing
    return dps;
}

} // namespace bench
