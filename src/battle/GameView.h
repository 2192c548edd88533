#pragma once
#include "core/BattleState.h"
#include "logic/PropType.h"

#include <vector>

namespace engine {
class Node;
}
class CarView;
class GameInfo;
class GroundView;

// The battle scene: the stage with its road pieces and the bus rebuilt from the saved wave, reacting
// to every battle state.
class GameView {
public:
    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    engine::Node* zombieParent = nullptr;
    CarView* carView = nullptr;
    GameInfo* info = nullptr;
    std::vector<GroundView*> groundViews;
    BattleState preState = BattleState::None;

    GameView();

    void StartBattle(BattleState state);
    // The bus of the record's level (model 1 to 5), after recycling the old one unless `isInit`.
    void InitCar(bool isInit);
    void Relive();
    void UseProp(PropType type, bool use);
    // A purchase: charges `cost`, counts it, then one soldier of level `id` into the first lane with
    // room, or (id -1) a squad over the lanes that purchases fill; cost 0 with id -1 is the advert
    // soldier of the run's highest level. Nothing is charged when the bus has no room.
    void AddSoldier(double cost, int id);
    bool CanAddSoldier() const;
    // The bus model of a bus level: level / step + 1, kept within the models there are.
    static int CarModelFor(int level, int step);
    bool IsOver() const;

private:
    void ResetView();
    void InitView();
};
