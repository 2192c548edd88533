#pragma once

#include "core/SaveKeys.h"
#include "logic/BaseInfo.h"
#include "logic/CarInfo.h"
#include "logic/PropType.h"
#include "logic/SoldierInfo.h"

#include <array>
#include <memory>
#include <vector>

// The starting-gold upgrade, and the owner of the bus record, the gun records and the prop prices.
class GameInfo : public BaseInfo {
public:
    static constexpr const char* SCENE_INDEX_KEY = SaveKeys::SceneIndex;

    std::unique_ptr<::CarInfo> CarInfo;
    // One per soldier row, in table order.
    std::vector<SoldierInfo> soldierInfos;
    double baseGold = 100.0;
    double baseUpgradeCost = 30.0;
    // Base gold price of a prop: within what a first run holds at once, so a prop is a choice against a
    // soldier rather than an advert button.
    double BaseCost = 200.0;
    // Props bought in this run, by PropType (ClearPropUses at a run's end).
    std::array<int, 3> propUseCount{};

    // Reads the scene index, builds the bus and gun records, then reads the level ("GOLD_CUR_LEVEL").
    GameInfo();
    // A new run's props cost their first price again, as after a relaunch.
    void ClearPropUses() { propUseCount = {}; }

    // Builds the bus record, then one gun record per soldier row in table order.
    void InitData();
    // 30 * 2^(0.08 L) + 5 L, the power in single precision.
    double GetUpgradeCost() const override;
    // 100 at level 1, +25 per level; lv -1 is the current level.
    double GetStartCoin(int lv = -1) const;
    // Also sets the gold to the new start coin when no run is in progress, and reports
    // "STARTING GOLD" with the new level.
    void UpgradeSuccess() override;
    // The gun record of soldier level lv: the types repeat in table order (with 9 types, levels 1, 10,
    // 19 ... are the first). Null, with an error, for a level below 1 or without soldier rows.
    SoldierInfo* GetSoldierInfo(int lv);
    int AllSoldierInfoCount() const { return static_cast<int>(soldierInfos.size()); }
    // (1.2 for the missile, else 1) * 500 * (bought + 1).
    double GetPropUseCost(PropType type) const;
    bool CanUseProp(PropType type) const;
    // Pays the prop in gold unless an advert paid it (nothing happens when the gold is short), counts the
    // purchase (an advert raises the next price too) and sends UseProp [type, true].
    void TryUseProp(PropType type, bool isAD);
    // An unlocked gun can pay its upgrade; a locked one is unlocked by merging, never bought.
    bool CanUpgradeGun() const;
    // The starting gold, the bus or a gun can be upgraded from the current diamonds.
    bool CanUpgradeSomething() const;
    void SaveWaveInfo(const std::vector<std::vector<int>>& lvList, double carHp, float moveDis) {
        CarInfo->SaveWaveInfo(lvList, carHp, moveDis);
    }
    void ClearWaveInfo() { CarInfo->ClearWaveInfo(); }
    int SceneIndex() const { return m_sceneIndex; }
    // Stores "SCENE_INDEX_KEY".
    void SetSceneIndex(int value);

private:
    int m_sceneIndex = 0;
};
