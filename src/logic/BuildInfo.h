#pragma once

#include "core/DateTime.h"
#include "logic/BaseInfo.h"

#include <string>

class RefBuild;

// One city building: diamonds poured in until it unlocks, then an income collected every RewardTime
// minutes.
class BuildInfo : public BaseInfo {
public:
    const ::RefBuild* RefBuild = nullptr;
    int buildID = 0;
    // Reward / (RewardTime * 60), fixed at creation.
    double SecondIncome = 0.0;

    // The first argument is not used. Level from "BUILD_CUR_LEVEL_{id}" (0: locked), diamonds poured
    // from "BUILD_CUR_COST_{id}", last collection from "CollectTimeKey_{id}".
    BuildInfo(int, const ::RefBuild& _refBuild);

    bool IsUnlock() const { return CurLevel() > 0; }
    // Cannot be funded yet: the building before it (in the level manager's list) is not unlocked.
    // Building 0 is never locked.
    bool IsLock() const;
    double GetUnlockCost() const;
    double Cost() const { return m_cost; }
    // What is left to pour before the unlock, the diamonds flying there counted as poured.
    double RemainingCost() const;
    // The diamonds in hand pay the rest of the unlock cost: what the map's badge means.
    bool CanUpgrade() const override;
    // Stores "BUILD_CUR_COST_{id}" (with the diamonds still flying to the building).
    void SetCost(double value);
    // Pours diamonds in, then tries to unlock.
    void AddCost(double value);
    // Diamonds that left the balance and fly to the building: saved with its cost at once, so a game
    // killed before they land keeps them; Land counts them for the building.
    void Fly(double value);
    void Land(double value);
    // Unlocks once the poured diamonds reach UnlockCost: level 1, the first collection period starts
    // now, "Build_Unlock" is reported and BuildUnlock sent. False when already unlocked or short.
    bool TryUnlock();
    // Poured / UnlockCost, not clamped.
    double GetUnlockProgress() const;
    // BuildHeight scaled by the clamped unlock progress.
    float GetBuildUnlockHeight() const;
    // RewardTime minutes have passed since the last collection.
    bool CanCollect() const;
    // The elapsed fraction of the collection period, 0 to 1; 1 once it can be collected. A clock set back
    // before the last collection reads 0 and waits until a period past it: nothing is paid twice.
    double CanCollectProgress() const;
    // The collection period in seconds.
    int RewardTime() const;
    // Starts the next period now; false (nothing changed) when the period is not over. The caller pays.
    bool TryCollect();
    // 0 while locked.
    double GetBuildSecondIncome() const;
    const DateTime& GetCollectTime() const { return collectTime; }
    // Stores "CollectTimeKey_{id}" in the round-trip form.
    void SetCollectTime(const DateTime& value);
    std::string GetSaveKey(const std::string& key) const { return FormatKey(key, buildID); }

private:
    std::string CUR_COST_KEY;
    std::string COLLECT_TIME_KEY;
    double m_cost = 0.0;
    double m_flying = 0.0;
    DateTime collectTime;
};
