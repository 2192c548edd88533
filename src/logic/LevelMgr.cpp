#include "logic/LevelMgr.h"

#include "core/BattleMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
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

void LevelMgr::ResetStatics() {
    gameInfo.reset();
    InBattle = false;
    LineLv = 3;
    LowSoldierLV = 1;
    UpSoldierLV = 1;
    InMoveSoldier = 0;
    InUseSlowDownProp = InUseInvincibleProp = InUseMissileProp = false;
}

void LevelMgr::Init() {
    InMoveSoldier = 0;
    timerProxy = TimerProxy(10.0f, 7.0f);
    costLv = LocalSave::GetIntInRange(CostKey, 0, 0, kMaxCostLv);
    InitData();
    InitMsg();
}

void LevelMgr::InitData() {
    gameInfo = std::make_unique<GameInfo>();
    buildInfoList.clear();
    buildInfoList.reserve(static_cast<std::size_t>(RefBuild::cacheMap.Count()));
    int index = 0;
    for (const auto& entry : RefBuild::cacheMap) buildInfoList.emplace_back(index++, *entry.record);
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
    const PropType type = _objs.Get<PropType>(0);
    const bool on = _objs.Get<bool>(1);
    switch (type) {
    case PropType::SlowDown:
        InUseSlowDownProp = on;
        break;
    case PropType::Invincible:
        InUseInvincibleProp = on;
        break;
    case PropType::Missile:
        InUseMissileProp = on;
        break;
    }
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
    if (Wave() > BestWave()) {
        SetBestWave(Wave());
        SDKBundle::TrackCustomEvent("GameFail_NewRecord", {BestWave(), tutorial.GameCount()});
        SDKBundle::LevelTotalEvent();
    } else {
        SDKBundle::TrackCustomEvent("GameFail", {BestWave(), tutorial.GameCount()});
    }
    tutorial.SetGameCount(tutorial.GameCount() + 1);
    InMoveSoldier = 0;
    SetWave(1);
    SetCostLv(0);
    LineLv = 3;
    LowSoldierLV = 1;
    UpSoldierLV = 1;
    CurrencyMgr::Instance().SetGold(gameInfo->baseGold * gameInfo->GetStrength(-1));
    timerProxy.curTime = 7.0f;
    InBattle = false;
    gameInfo->CarInfo->ClearWaveInfo();
    RefreshWave();
}

void LevelMgr::RefreshWave() const {
    if (m_waveDisplay) m_waveDisplay(Wave());
}

void LevelMgr::OnUpdate() {
    if (!InBattle && timerProxy.Update(engine::Time::DeltaTime())) {
        if (TutorialMgr::Instance().CurTutorialType > TutorialType::BuySoldier) {
            InBattle = true;
            const int landCount = ToolMgr::Range(MinBlockerCount, MaxBlockerCount);
            Send::SendMsg(SendType::SpawnZombie, Payload(Wave(), landCount, SpawnCount - landCount));
        } else {
            timerProxy.curTime = 7.0f;
        }
    }
    UpdateSlowDown();
    UpdateInvincible();
    UpdateMissile();
}

void LevelMgr::UpdateSlowDown() {
    if (!InUseSlowDownProp) return;
    RunProp(InUseSlowDownProp, slowDownTime, MAX_SlowDown_TIME, PropType::SlowDown,
            engine::Time::DeltaTime());
}

void LevelMgr::UpdateInvincible() {
    if (!InUseInvincibleProp) return;
    RunProp(InUseInvincibleProp, invincibleTime, MAX_Invincible_TIME, PropType::Invincible,
            engine::Time::DeltaTime());
}

void LevelMgr::UpdateMissile() {
    if (!InUseMissileProp) return;
    const float dt = engine::Time::DeltaTime();
    RunProp(InUseMissileProp, missileTime, MAX_Missile_TIME, PropType::Missile, dt);
    missileSpawnTime += dt;
    if (missileSpawnTime >= missileSpawnSplitTime) {
        missileSpawnTime = 0.0f;
        Send::SendMsg(SendType::LaunchMissile);
    }
}

bool LevelMgr::IsInUseProp(PropType propType) {
    switch (propType) {
    case PropType::SlowDown:
        return InUseSlowDownProp;
    case PropType::Invincible:
        return InUseInvincibleProp;
    case PropType::Missile:
        return InUseMissileProp;
    }
    return false;
}

void LevelMgr::SaveData(bool isWin, const std::vector<std::vector<int>>& lvList, double carHp,
                        float moveDis) {
    if (BattleMgr::Instance().state == BattleState::GameOver) return;
    if (isWin) {
        InBattle = false;
        SetWave(Wave() + 1);
        RefreshWave();
    }
    gameInfo->SaveWaveInfo(lvList, carHp, moveDis);
}

double LevelMgr::GetSoldierCost() const {
    const float cost = std::pow(static_cast<float>(costLv), 1.5f) +
                       std::pow(static_cast<float>(costLv / 5), 1.8f) + static_cast<float>(defaultCost);
    return cost;
}

int LevelMgr::GetSceneIndex() {
    gameInfo->SetSceneIndex(Wave() / 5);
    return gameInfo->SceneIndex();
}

BuildInfo* LevelMgr::GetBuildInfo(int buildID) {
    if (buildID < 0 || buildID >= static_cast<int>(buildInfoList.size())) return nullptr;
    return &buildInfoList[static_cast<std::size_t>(buildID)];
}

BuildInfo* LevelMgr::GetLockBuildInfo() {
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
    return std::clamp(Wave() * 20, 20, 200);
}
