#pragma once
#include "battle/LineUI.h"
#include "battle/UnlockState.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/Sequence.h"
#include "refdata/GunType.h"
#include "units/SoldierLine.h"

#include <deque>
#include <vector>

namespace engine {
class Node;
class ParticleSystem;
class Parts;
struct TemplateRequires;
} // namespace engine
class CarView;
class SoldierProxy;

// One lane of the bus: its stand points and soldiers, the selection queue of a move, the same-gun
// bonus of its front soldier and the merge of a full lane of one level into the next level. Lanes
// below index 3 are open from the start; the others open with the soldier type of their index.
class LineView : public SoldierLine {
public:
    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    CarView* carView = nullptr;
    LineUI lineUI;
    int index = 0;
    UnlockState defaultState = UnlockState::Lock;
    UnlockState unlockState = UnlockState::Lock;
    engine::Node* standTr = nullptr;
    std::vector<engine::Node*> standPoint;
    std::vector<engine::Node*> buffTrList;
    engine::Node* soldierParent = nullptr;
    std::vector<SoldierProxy*> inMoveSoldierList;
    std::vector<SoldierProxy*> soldierList;
    std::deque<SoldierProxy*> selectQueue;
    GunType lastType = GunType::None;
    engine::ParticleSystem* upgradePs = nullptr;
    engine::Node* selectInPs = nullptr;
    engine::Node* selectOutPs = nullptr;
    engine::Sequence upgradeTween;
    float sameSoldierMul = 0.1f;
    engine::RoutineHandle selectCor;

    // What a lane looks up below its node, each child of the bus's "Car/StandLine".
    static const engine::TemplateRequires& Declared();

    // Takes the lane's parts, found complete through Declared(); hides the markers, the label and the
    // two selection effects, and shows "Root/Foot" only on an open lane.
    LineView(int _index, const engine::Parts& parts, CarView* _carView);

    // Opens the lane and counts it in LevelMgr::LineLv; an open lane stays as it is.
    void Unlock();
    // Back to the lane's first open state; every soldier goes back to the pool without gold.
    void Recycle();
    void RefreshDamage() override;
    // false: the bus was destroyed (a merge pauses, the soldiers fall); true: they stand up again.
    void ChangeShoot(bool isRevive);
    int AddSoldier(SoldierProxy* soldier, bool isInMove, bool isNewAdd) override;
    engine::Node* GetStandPoint(int index) override;
    engine::Node* SoldierParent() override { return soldierParent; }
    void CheckMerge() override;
    // This lane pulls the source's trailing run of one gun, as it stands now, onto its free stand points.
    void MergeLine(LineView& line);
    // The source's side of a move, into `result` (emptied first): the trailing run of standing soldiers
    // of one gun at this moment; empty when nothing fits or the lane cannot give soldiers.
    void GetSoldierList(GunType gunType, int count, std::vector<SoldierProxy*>& result);
    // Every soldier below level `lv` goes, with gold; the rest close up.
    void RemoveSoldier(int lv);
    bool IsFull() const;
    bool InMerge() const { return upgradeTween.IsActive(); }
    bool CanSelect() const;
    // A selected lane can still give soldiers: open, not merging, someone standing.
    bool CanBeSource() const;
    void SelectSoldier(bool isSelect);
    std::vector<int> GetAllSoldierLvList() const;
    // The same into `levels`, emptied first.
    void GetAllSoldierLvList(std::vector<int>& levels) const;
    // What the lane holds for a save, into `levels` (emptied first): the standing soldiers, then those on
    // their way; a merging lane holds its product, so a save in the middle never pays a merge twice.
    void GetSavedLvList(std::vector<int>& levels) const;
    int GetSoldierCount() const { return static_cast<int>(soldierList.size()); }
    bool IsUnlocked() const { return unlockState == UnlockState::Forever; }
    bool IsSelected() const;
    int StandPointCount() const { return static_cast<int>(standPoint.size()); }
    // The front soldier's power (base damage times hits per cycle) and the count of same-gun soldiers
    // right behind it.
    double CombatPower() const;
    int SameGunBehind() const;
    // The level a full lane of soldiers of level `lv` merges into: the levels go on past the nine models.
    static int MergedLevel(int lv) { return lv + 1; }

private:
    void ShowStand();
    void StopSelectCor();
    void FinishMerge(int newLevel);
    // The trailing run of one gun among the standing soldiers, back-most first, into selectQueue.
    void QueueTrailingRun();
    // The lane changed under a selection: the bus drops it.
    void DropSelection();

    std::vector<SoldierProxy*> m_moved; // reused by MergeLine
    int m_mergeLevel = 0;               // the product of the merge under way
};
