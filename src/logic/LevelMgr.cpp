/*
 * Drives the wave cycle: a timer between waves starts the next battle by sending SpawnZombie,
 * SaveData stores the lanes and moves on after a win, and GameOver settles the record and resets
 * the run. It also times the three props, whose flags are switched by UseProp messages, and
 * answers building and reward queries. The records are built by Init and freed by Reset, so calls
 * that use them belong between the two. The wave and best wave are read from LocalSave on each
 * call, while the cost level has a copy in memory.
 */
#include "logic/LevelMgr.h"

#include "core/BattleMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "logic/CurrencyMgr.h"
#include "logic/ToolMgr.h"
#include "logic/TutorialMgr.h"
#include "logic/sdk/SDKBundle.h"
#include "refdata/RefBuild.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The highest stored waves and cost level read back: one more, and the wave's reward, stay within an int.
constexpr int kMaxWave = std::numeric_limits<int>::max() / LevelMgr::PerWaveReward - 1;
constexpr int kMaxCostLv = std::numeric_limits<int>::max() - 1;

// Counts a running prop's time; at its limit the prop ends and says so.
void RunProp(bool& inUse, float& time, float limit, PropType prop, float dt) {
    // The time is zeroed as the prop ends, so its next use starts from a full duration. The
    // message also reaches UseProp here, which sets the same flag to false again without harm.
    time += dt;
    if (time >= limit) {
        time = 0.0f;
        inUse = false;
        Send::SendMsg(SendType::UseProp, Payload(prop, false));
    }
}

} // namespace

int LevelMgr::Wave() {
    return LocalSave::GetIntInRange(WaveKey, 1, 1, kMaxWave);
}

void LevelMgr::SetWave(int value) {
    LocalSave::SetInt(WaveKey, value);
}

// Starts at 0, below the lowest wave, so a first run that ends on wave 1 already counts as a
// record.
int LevelMgr::BestWave() {
    return LocalSave::GetIntInRange(BestWaveKey, 0, 0, kMaxWave);
}

void LevelMgr::SetBestWave(int value) {
    LocalSave::SetInt(BestWaveKey, value);
}

void LevelMgr::SetCostLv(int value) {
    costLv = value;
    LocalSave::SetInt(CostKey, value);
}

void LevelMgr::Init() {
    s_inMoveSoldier = 0;
    timerProxy = TimerProxy(WaveTimerSplit, WaveTimerStart);
    costLv = LocalSave::GetIntInRange(CostKey, 0, 0, kMaxCostLv);
    InitData();
    InitMsg();
}

void LevelMgr::InitData() {
    // GameInfo is held in a static, so it outlasts a repeated call; Reset has to free it before
    // new records can be built.
    if (s_gameInfo) {
        engine::Log::Error("LevelMgr.InitData runs once: the records in use are kept");
        return;
    }
    s_gameInfo = std::make_unique<GameInfo>();
    buildInfoList.clear();
    buildInfoList.reserve(static_cast<std::size_t>(RefBuild::cacheMap.Count()));
    int index = 0;
    // Each building receives its position in the list, the same number GetBuildInfo takes as
    // buildID.
    for (const auto& entry : RefBuild::cacheMap) buildInfoList.emplace_back(index++, *entry.record);
}

void LevelMgr::Reset() {
    // Handlers are unregistered before the state goes, since GameOver uses s_gameInfo, which is
    // null after this.
    ClearMsg();
    m_waveDisplay = nullptr;
    m_settledWave.reset();
    slowDownTime = invincibleTime = missileTime = missileSpawnTime = 0.0f;
    timerProxy = TimerProxy(WaveTimerSplit, WaveTimerStart);
    // Assigned directly instead of through SetCostLv, so the stored cost level survives and the
    // next Init reads it back.
    costLv = 0;
    buildInfoList.clear();
    s_gameInfo.reset();
    s_inBattle = false;
    s_lineLv = StartLineLv;
    s_lowSoldierLV = StartSoldierLV;
    s_upSoldierLV = StartSoldierLV;
    s_inMoveSoldier = 0;
    s_inUseSlowDownProp = s_inUseInvincibleProp = s_inUseMissileProp = false;
}

void LevelMgr::SetPropInUse(PropType propType, bool on) {
    switch (propType) {
    case PropType::SlowDown:
        s_inUseSlowDownProp = on;
        break;
    case PropType::Invincible:
        s_inUseInvincibleProp = on;
        break;
    case PropType::Missile:
        s_inUseMissileProp = on;
        break;
    }
}

void LevelMgr::InitMsg() {
    Send::RegisterMsg(SendType::StartBattle, this, &LevelMgr::StartBattle);
    Send::RegisterMsg(SendType::UseProp, this, &LevelMgr::UseProp);
}

void LevelMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::StartBattle, this, &LevelMgr::StartBattle);
    Send::UnregisterMsg(SendType::UseProp, this, &LevelMgr::UseProp);
}

void LevelMgr::UseProp(const Payload& _objs) {
    SetPropInUse(_objs.Get<PropType>(0), _objs.Get<bool>(1));
    // Sent without values, unlike the GoldChange from CurrencyMgr::SetGold, so a handler of this
    // message cannot rely on a payload.
    Send::SendMsg(SendType::GoldChange);
}

void LevelMgr::StartBattle(const Payload& _objs) {
    switch (_objs.Get<BattleState>(0)) {
    case BattleState::Wait:
    case BattleState::Game:
        RefreshWave();
        break;
    case BattleState::GameOver:
        GameOver();
        break;
    default:
        break;
    }
}

void LevelMgr::GameOver() {
    TutorialMgr& tutorial = TutorialMgr::Instance();
    // Taken before SetWave(1) below overwrites the stored wave. A settled wave, if one is set,
    // takes precedence over the stored one and is used up here, so it cannot carry into the next
    // run.
    const int reached = m_settledWave.value_or(Wave());
    m_settledWave.reset();
    // Equalling the best wave is not a record. The record is stored before the event is sent, so
    // the event carries the new best, and both events carry the game count from before this run is
    // added.
    if (reached > BestWave()) {
        SetBestWave(reached);
        SDKBundle::TrackCustomEvent("GameFail_NewRecord", {BestWave(), tutorial.GameCount()});
        SDKBundle::LevelTotalEvent();
    } else {
        SDKBundle::TrackCustomEvent("GameFail", {BestWave(), tutorial.GameCount()});
    }
    tutorial.SetGameCount(tutorial.GameCount() + 1);
    s_inMoveSoldier = 0;
    SetWave(1);
    SetCostLv(0);
    s_lineLv = StartLineLv;
    s_lowSoldierLV = StartSoldierLV;
    s_upSoldierLV = StartSoldierLV;
    // Coins still in flight hold the old run number and pay nothing when they land. Doing this
    // before the gold is set keeps the new run's starting amount exact.
    CurrencyMgr::Instance().DropFlyingGold();
    CurrencyMgr::Instance().SetGold(s_gameInfo->baseGold * s_gameInfo->GetStrength(-1));
    s_gameInfo->ClearPropUses();
    timerProxy.curTime = WaveTimerStart;
    s_inBattle = false;
    s_gameInfo->CarInfo->ClearWaveInfo();
    // SetWave does not touch the display, so it is refreshed once the wave is back at 1.
    RefreshWave();
}

void LevelMgr::RefreshWave() const {
    if (m_waveDisplay) m_waveDisplay(Wave());
}

void LevelMgr::OnUpdate() {
    // The short circuit stops the wave timer during a battle; it moves on only once s_inBattle is
    // false again.
    if (!s_inBattle && timerProxy.Update(engine::Time::DeltaTime())) {
        if (TutorialMgr::Instance().CurTutorialType > TutorialType::BuySoldier) {
            s_inBattle = true;
            // The second count is whatever remains, so the two add up to SpawnCount whatever is
            // drawn.
            const int landCount = ToolMgr::Range(MinBlockerCount, MaxBlockerCount);
            Send::SendMsg(SendType::SpawnZombie, Payload(Wave(), landCount, SpawnCount - landCount));
        } else {
            // Until the tutorial is past buying a soldier, the timer starts over and no wave is
            // sent.
            timerProxy.curTime = WaveTimerStart;
        }
    }
    UpdateSlowDown();
    UpdateInvincible();
    UpdateMissile();
}

void LevelMgr::UpdateSlowDown() {
    if (!s_inUseSlowDownProp) return;
    RunProp(s_inUseSlowDownProp, slowDownTime, MAX_SlowDown_TIME, PropType::SlowDown,
            engine::Time::DeltaTime());
}

void LevelMgr::UpdateInvincible() {
    if (!s_inUseInvincibleProp) return;
    RunProp(s_inUseInvincibleProp, invincibleTime, MAX_Invincible_TIME, PropType::Invincible,
            engine::Time::DeltaTime());
}

void LevelMgr::UpdateMissile() {
    if (!s_inUseMissileProp) return;
    const float dt = engine::Time::DeltaTime();
    RunProp(s_inUseMissileProp, missileTime, MAX_Missile_TIME, PropType::Missile, dt);
    missileSpawnTime += dt;
    if (missileSpawnTime >= missileSpawnSplitTime) {
        // Set to zero instead of reduced by the interval, so a long frame launches one missile at
        // most and the excess time is dropped.
        missileSpawnTime = 0.0f;
        Send::SendMsg(SendType::LaunchMissile);
    }
}

bool LevelMgr::IsInUseProp(PropType propType) {
    switch (propType) {
    case PropType::SlowDown:
        return s_inUseSlowDownProp;
    case PropType::Invincible:
        return s_inUseInvincibleProp;
    case PropType::Missile:
        return s_inUseMissileProp;
    }
    return false;
}

void LevelMgr::SaveData(bool isWin, const std::vector<std::vector<int>>& lvList, double carHp,
                        float moveDis) {
    // GameOver has already cleared the run, and a late save would put its lanes and distance back.
    if (BattleMgr::Instance().state == BattleState::GameOver) return;
    if (isWin) {
        s_inBattle = false;
        SoundMgr::Play(Sounds::WaveClear);
        SetWave(Wave() + 1);
        RefreshWave();
    }
    s_gameInfo->SaveWaveInfo(lvList, carHp, moveDis);
}

double LevelMgr::GetSoldierCost() const {
    const int fives = costLv / 5; // whole steps of five levels
    // At cost level 10 this is 10^1.5 + 2^1.8, about 31.6 + 3.5, plus defaultCost. Below level 5
    // the second term is 0.
    const float cost = std::pow(static_cast<float>(costLv), 1.5f) +
                       std::pow(static_cast<float>(fives), 1.8f) + static_cast<float>(defaultCost);
    return cost;
}

int LevelMgr::GetSceneIndex() {
    // Waves 1 to 4 give scene 0 and wave 5 gives 1. Each call also stores the result.
    s_gameInfo->SetSceneIndex(Wave() / 5);
    return s_gameInfo->SceneIndex();
}

BuildInfo* LevelMgr::GetBuildInfo(int buildID) {
    // Null for an index outside the list. A returned pointer lasts until Reset empties the list.
    if (buildID < 0 || buildID >= static_cast<int>(buildInfoList.size())) return nullptr;
    return &buildInfoList[static_cast<std::size_t>(buildID)];
}

BuildInfo* LevelMgr::GetLockBuildInfo() {
    // The first building in table order still at level 0 or below, or null when each one is
    // unlocked.
    for (BuildInfo& info : buildInfoList)
        if (info.CurLevel() <= 0) return &info;
    return nullptr;
}

int LevelMgr::GetUnlockBuildCount() const {
    return static_cast<int>(std::count_if(buildInfoList.begin(), buildInfoList.end(),
                                          [](const BuildInfo& b) { return b.CurLevel() > 0; }));
}

double LevelMgr::GetBuildSecondIncome() const {
    double sum = 0.0;
    for (const BuildInfo& info : buildInfoList) sum += info.GetBuildSecondIncome();
    return sum;
}

double LevelMgr::GetSuccessReward() const {
    // The product is an int, which the upper bound on Wave() keeps from overflowing; the clamp
    // then caps it at MaxSuccessReward.
    return std::clamp(Wave() * PerWaveReward, PerWaveReward, MaxSuccessReward);
}
