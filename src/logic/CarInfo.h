#pragma once

#include "core/SaveKeys.h"
#include "logic/BaseInfo.h"

#include <string>
#include <vector>

// The bus: its upgrade level (hit points and model) and what a run in progress saved between waves.
class CarInfo : public BaseInfo {
public:
    static constexpr const char* SOLDIER_LV_LIST_KEY = SaveKeys::SoldierLvList;
    static constexpr const char* CAR_HP_KEY = SaveKeys::CarHp;
    static constexpr const char* CAR_MOVE_PROGRESS_KEY = SaveKeys::CarMoveProgress;
    static constexpr const char* CAR_MOVE_REWARD_KEY = SaveKeys::CarMoveReward;
    static constexpr const char* LINE_UNLOCK_KEY = SaveKeys::LineUnlock;
    // Lanes whose openness a save can keep (one bit each).
    static constexpr int MaxSavedLines = 30;

    double baseUpgradeCost = 25.0;
    double baseHp = 200.0;
    // Levels per bus appearance step.
    int step = 10;

    // Loads the level, the saved lanes, hit points, distance, stretch count and opened lanes. On the
    // tutorial's first step the tutorial's starting lanes are appended to the saved ones (in memory
    // only). A negative or NaN distance, stretch count or opened-lane set logs and reads as 0.
    CarInfo();

    bool IsUnlock() const { return CurLevel() > 0; }
    // 25 * 2^(0.08 L) + 8 L, the power in single precision.
    double GetUpgradeCost() const override;
    // 200 at level 1, +20 per level; lv -1 is the current level.
    double GetMaxHp(int lv = -1) const;
    // Also reports "BUS" with the new level; the saved hit points stay as they are.
    void UpgradeSuccess() override;
    // clamp(L div 10 + 1, 1, 5).
    int GetStepIndex() const;
    // The gold of the next stretch reward, 50 + 20 per stretch done; with isAdd a stretch is counted
    // first and the distance starts over.
    int GetMoveReward(bool isAdd);
    // No lane holds a soldier: no run is in progress.
    bool CanInitCoin() const;
    // Hit points of a fallen bus (0 or less, or NaN) are not saved: the last ones saved stay.
    void SaveWaveInfo(const std::vector<std::vector<int>>& lvList, double carHp, float distance);
    // Empties every lane (their number stays) and zeroes the hit points, distance, stretch count and
    // opened lanes.
    void ClearWaveInfo();
    // Lane `index` was opened in the run in progress (stored at once): a relaunch opens it again, soldiers
    // or not. Lanes past MaxSavedLines are not kept.
    void SetLineOpen(int index);
    bool IsLineOpen(int index) const;

    const std::vector<std::vector<int>>& SoldierList() const { return soldierList; }
    // Not stored: SaveWaveInfo and ClearWaveInfo store the lanes.
    void SetSoldierList(std::vector<std::vector<int>> value) { soldierList = std::move(value); }
    double CurHp() const { return curHp; }
    void SetCurHp(double value);
    float MoveDis() const { return moveDis; }
    void SetMoveDis(float value);
    int MoveReward() const { return m_moveReward; }
    void SetMoveReward(int value);

private:
    // Stores the lanes as the JSON text LocalSave::SetNestList writes, built in a reused buffer.
    void StoreSoldierList();

    std::vector<std::vector<int>> soldierList;
    std::string m_soldierListText;
    double curHp = 100.0;
    float moveDis = 0.0f;
    int m_moveReward = 0;
    int m_openLines = 0;
};
