#pragma once

#include "core/SaveKeys.h"
#include "core/Singleton.h"
#include "core/TimerProxy.h"
#include "logic/BuildInfo.h"
#include "logic/GameInfo.h"
#include "logic/PropType.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Payload;

// The run director: waves and their timer, the soldier price, the three timed props, the run-wide
// counters the battle scene shares, the run reset at game over, and the progress records.
class LevelMgr : public Singleton<LevelMgr> {
public:
    static constexpr const char* BestWaveKey = SaveKeys::BestWave;
    static constexpr const char* WaveKey = SaveKeys::Wave;
    static constexpr const char* CostKey = SaveKeys::Cost;
    static constexpr float MAX_SlowDown_TIME = 90.0f;
    static constexpr float MAX_Invincible_TIME = 30.0f;
    static constexpr float MAX_Missile_TIME = 60.0f;
    static constexpr int PerWaveReward = 20;
    static constexpr int MaxSuccessReward = 200;
    static constexpr int defaultCost = 25;
    // Seconds from a won wave to the next: the cleared beat and the countdown fill it, so the road is
    // never empty for long.
    static constexpr float WaveTimerSplit = 5.0f;
    // Where the wave timer starts a run and restarts while the tutorial runs: 3 s before it expires.
    static constexpr float WaveTimerStart = 2.0f;
    // A run starts with three lanes unlocked and soldiers of level 1 only.
    static constexpr int StartLineLv = 3;
    static constexpr int StartSoldierLV = 1;

    float slowDownTime = 0.0f;
    float invincibleTime = 0.0f;
    float missileTime = 0.0f;
    // Since the last missile launch; not reset when the prop starts.
    float missileSpawnTime = 0.0f;
    float missileSpawnSplitTime = 1.5f;
    // The wave timer: the first wave 3 s after a run starts, each next one 5 s after a win.
    TimerProxy timerProxy{WaveTimerSplit, WaveTimerStart};
    int SpawnCount = 10;
    int MinBlockerCount = 5;
    int MaxBlockerCount = 8; // exclusive
    std::vector<BuildInfo> buildInfoList;

    // The run state shared with the battle scene and the windows: read here, written through the named
    // operations below so that every write can be found.
    static GameInfo* GetGameInfo() { return s_gameInfo.get(); }
    static bool InBattle() { return s_inBattle; } // a wave is running
    static int LineLv() { return s_lineLv; }      // unlocked lanes
    static int LowSoldierLV() { return s_lowSoldierLV; }
    static int UpSoldierLV() { return s_upSoldierLV; }
    static int InMoveSoldier() { return s_inMoveSoldier; } // soldiers on their way to a lane
    static bool InUseSlowDownProp() { return s_inUseSlowDownProp; }
    static bool InUseInvincibleProp() { return s_inUseInvincibleProp; }
    static bool InUseMissileProp() { return s_inUseMissileProp; }

    static void SetInBattle(bool inBattle) { s_inBattle = inBattle; }
    static void SetLineLv(int count) { s_lineLv = count; }
    // The lowest level still allowed on the bus rises by one.
    static void RaiseLowSoldierLV() { ++s_lowSoldierLV; }
    // The highest level reached in the run becomes `lv` when that is higher.
    static void RaiseUpSoldierLV(int lv) { s_upSoldierLV = std::max(s_upSoldierLV, lv); }
    static void AddMoveSoldier() { ++s_inMoveSoldier; }
    static void RemoveMoveSoldier() { --s_inMoveSoldier; }
    static void ClearMoveSoldier() { s_inMoveSoldier = 0; }
    static void SetPropInUse(PropType propType, bool on);

    // Read from and written to the store each time ("Wave_Key", default 1). A stored wave out of range
    // (below 1, or so high that its reward leaves the int range) logs and reads as the default.
    static int Wave();
    static void SetWave(int value);
    // Read from and written to the store each time (SaveKeys::BestWave, default 0), checked as Wave.
    static int BestWave();
    static void SetBestWave(int value);
    int CostLv() const { return costLv; }
    // Stores "Cost_Key".
    void SetCostLv(int value);

    // The wave timer, the stored purchase count, the records, the message handlers.
    void Init();
    // A new GameInfo, then one BuildInfo per building row in table order. Runs once: others keep pointers
    // into these records, so a second call is a logged error that changes nothing.
    void InitData();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    // Back to the state before Init: no records, no handlers, the run state at its first values.
    void Reset();

    // [PropType, bool on]: sets the prop's flag and sends GoldChange (empty) for the buttons.
    void UseProp(const Payload& _objs);
    // [BattleState]: shows the wave on Wait and Game; resets the run on GameOver.
    void StartBattle(const Payload& _objs);

    // Every frame in Game: the wave timer (no wave while the tutorial runs), then the prop clocks.
    void OnUpdate();
    void UpdateSlowDown();
    void UpdateInvincible();
    void UpdateMissile();
    // The fraction of the prop's time left; 1 when idle.
    float GetSlowDownProgress() const { return 1.0f - slowDownTime / MAX_SlowDown_TIME; }
    float GetInvincibleProgress() const { return 1.0f - invincibleTime / MAX_Invincible_TIME; }
    float GetMissileProgress() const { return 1.0f - missileTime / MAX_Missile_TIME; }
    static bool IsInUseProp(PropType propType);

    // A wave's end (isWin) or, without isWin, a purchase, move or merge under way. Ignored in GameOver;
    // a win ends the wave and counts it; in every case the lanes, the bus's hit points and its distance
    // are saved.
    void SaveData(bool isWin, const std::vector<std::vector<int>>& lvList, double carHp, float moveDis);
    // costLv^1.5 + (costLv div 5)^1.8 + 25 in single precision.
    double GetSoldierCost() const;
    // Wave div 5, stored as the road scene index.
    int GetSceneIndex();
    SoldierInfo* GetSoldierInfoWithLV(int soldierId) { return s_gameInfo->GetSoldierInfo(soldierId); }
    // The record at that position (building ids run 0, 1, 2 ... in table order); null past the end.
    BuildInfo* GetBuildInfo(int buildID);
    // The first building still locked, the next to fund; null when all are unlocked.
    BuildInfo* GetLockBuildInfo();
    int GetUnlockBuildCount() const;
    double GetBuildSecondIncome() const;
    // clamp(Wave * PerWaveReward, PerWaveReward, MaxSuccessReward).
    double GetSuccessReward() const;
    void AddSoldierCost() { SetCostLv(CostLv() + 1); }
    // The wave the run's settlement shows, set before the run ends: the end records it as the best
    // wave when it beats it, so the record mark and the best wave name one number. Without it the end
    // records the wave in play.
    void SettleWave(int wave) { m_settledWave = wave; }

    // The top bar's wave display; without one, refreshing the wave does nothing.
    void SetWaveDisplay(std::function<void(int wave)> display) { m_waveDisplay = std::move(display); }

private:
    void RefreshWave() const;
    void GameOver();

    int costLv = 0;
    std::optional<int> m_settledWave;
    std::function<void(int)> m_waveDisplay;

    static inline std::unique_ptr<GameInfo> s_gameInfo;
    static inline bool s_inBattle = false;
    static inline int s_lineLv = StartLineLv;
    static inline int s_lowSoldierLV = StartSoldierLV;
    static inline int s_upSoldierLV = StartSoldierLV;
    static inline int s_inMoveSoldier = 0;
    static inline bool s_inUseSlowDownProp = false;
    static inline bool s_inUseInvincibleProp = false;
    static inline bool s_inUseMissileProp = false;
};
