#pragma once

#include "logic/BaseInfo.h"

#include <string>

class RefSoldier;

// The gun of one soldier type: its upgrade level, cost and the damage of its soldiers.
class SoldierInfo : public BaseInfo {
public:
    int SoldierID = 0;
    const RefSoldier* refSoldier = nullptr;
    double BaseDamage = 5.0;
    // The highest soldier level a run can hold. Each level takes a full lane of the one below, and the
    // bus drops levels that trail the highest (CarView::LowLevelTrail), so a run climbs slowly; this is far
    // past any run while a level's damage and label stay finite. A saved level beyond it is damaged data.
    static constexpr int kMaxSoldierLevel = 99;

    // `soldierLv` within 1 to kMaxSoldierLevel.
    static int ClampLevel(int soldierLv);

    // Level from "GUN_CUR_LEVEL_{id}" with the row's DefaultLv as default; the row's Profit per level.
    explicit SoldierInfo(const RefSoldier& _refSoldier);

    bool IsUnlock() const { return CurLevel() > 0; }
    // UpgradeCost * 2^(0.08 L) + 5 L * SoldierID, the power in single precision.
    double GetUpgradeCost() const override;
    // upgradeProfit * lv + 1 (the level itself, unlike the other records); lv -1 is the current level.
    float GetStrength(int lv = -1) const override;
    // Also reports the gun type's name with the new level.
    void UpgradeSuccess() override;
    // 5 * 1.6^(n - 1) for merge level n, n within 1 to kMaxSoldierLevel.
    double GetBaseDamage(int soldierId) const;
    // One hit of a soldier of merge level n: GetBaseDamage(n) / GetAtkCount() * (GetStrength() + 1).
    double GetDamage(int soldierId) const;
    // Hits per attack of the row's gun.
    int GetAtkCount() const;
    // Magazine size of the row's gun.
    int GetBulletCount() const;
    // `key` with {0} replaced by SoldierID.
    std::string GetSaveKey(const std::string& key) const;
};
