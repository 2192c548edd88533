#pragma once
#include "battle/UnlockState.h"

#include <vector>

namespace engine {
class Node;
class ParticleSystem;
class Text3D;
} // namespace engine
class CarView;

// One lane of the bus: its stand points, bonus markers, effects, label and open state. Lanes below
// index 3 are open from the start; the others open with the soldier type of their index.
class LineView {
public:
    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    CarView* carView = nullptr;
    engine::Node* lineUI = nullptr;
    engine::Text3D* txtCombatPower = nullptr;
    int index = 0;
    UnlockState defaultState = UnlockState::Lock;
    UnlockState unlockState = UnlockState::Lock;
    engine::Node* standTr = nullptr;
    std::vector<engine::Node*> standPoint;
    std::vector<engine::Node*> buffTrList;
    engine::Node* soldierParent = nullptr;
    engine::ParticleSystem* upgradePs = nullptr;
    engine::Node* selectInPs = nullptr;
    engine::Node* selectOutPs = nullptr;
    float sameSoldierMul = 0.1f;

    // Finds the lane's children (a missing one is logged), hides the markers, the label and the two
    // selection effects, and shows "Root/Foot" only on an open lane.
    LineView(int _index, engine::Node* _itemGo, CarView* _carView);

    // Opens the lane and counts it in LevelMgr::LineLv; an open lane stays as it is.
    void Unlock();
    // Back to the lane's first open state.
    void Recycle();
    bool IsUnlocked() const { return unlockState == UnlockState::Forever; }
    int StandPointCount() const { return static_cast<int>(standPoint.size()); }

private:
    void ShowStand();
};
