/*
 * Tracks one building from funding to collecting. Diamonds count as flying after Fly and as poured
 * after Land, and the store holds the sum of both. Landing leads through AddCost to TryUnlock,
 * which raises the level and starts the first collection period.
 */
#include "logic/BuildInfo.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/sdk/SDKBundle.h"
#include "refdata/RefBuild.h"

#include <algorithm>

BuildInfo::BuildInfo(int, const ::RefBuild& _refBuild) : RefBuild(&_refBuild), buildID(_refBuild.BuildId) {
    // The keys contain buildID and must exist before the loads below; Init reads CUR_LEVEL_KEY.
    CUR_LEVEL_KEY = GetSaveKey("BUILD_CUR_LEVEL_{0}");
    CUR_COST_KEY = GetSaveKey("BUILD_CUR_COST_{0}");
    COLLECT_TIME_KEY = GetSaveKey("CollectTimeKey_{0}");
    m_cost = GetStoredDouble(CUR_COST_KEY, 0.0);
    collectTime = LocalSave::GetDateTime(COLLECT_TIME_KEY);
    Init(0);
    SecondIncome = _refBuild.Reward / (_refBuild.RewardTime * 60.0);
}

bool BuildInfo::IsLock() const {
    if (buildID == 0) return false;
    const BuildInfo* before = LevelMgr::Instance().GetBuildInfo(buildID - 1);
    // A building whose predecessor is not found counts as open.
    return before && !before->IsUnlock();
}

double BuildInfo::GetUnlockCost() const {
    return RefBuild->UnlockCost;
}

double BuildInfo::RemainingCost() const {
    return std::max(0.0, RefBuild->UnlockCost - m_cost - m_flying);
}

bool BuildInfo::CanUpgrade() const {
    const double remaining = RemainingCost();
    // Once the flying diamonds cover the rest, nothing remains to pay and the answer is false.
    return !IsUnlock() && remaining > 0.0 && remaining <= CurrencyMgr::Instance().Diamond();
}

void BuildInfo::SetCost(double value) {
    m_cost = value;
    SetStoredDouble(CUR_COST_KEY, value + m_flying);
}

void BuildInfo::Fly(double value) {
    m_flying += value;
    SetStoredDouble(CUR_COST_KEY, m_cost + m_flying);
}

void BuildInfo::Land(double value) {
    // Taken out of the flying sum before AddCost stores the total, or the diamonds would be saved
    // twice. With 50 poured and 30 flying, 80 is stored; landing the 30 stores 80 again, not 110.
    m_flying = std::max(0.0, m_flying - value);
    AddCost(value);
}

void BuildInfo::AddCost(double value) {
    SetCost(Cost() + value);
    TryUnlock();
}

bool BuildInfo::TryUnlock() {
    // Only landed diamonds count here, not those still flying.
    if (IsUnlock() || m_cost < RefBuild->UnlockCost) return false;
    // The level and time are set before the message goes out, so its receivers find the building
    // unlocked.
    SetCurLevel(CurLevel() + 1);
    SetCollectTime(DateTime::Now());
    SDKBundle::TrackCustomEvent("Build_Unlock", {buildID});
    Send::SendMsg(SendType::BuildUnlock);
    return true;
}

double BuildInfo::GetUnlockProgress() const {
    return m_cost / RefBuild->UnlockCost;
}

float BuildInfo::GetBuildUnlockHeight() const {
    return RefBuild->BuildHeight * static_cast<float>(std::clamp(m_cost / RefBuild->UnlockCost, 0.0, 1.0));
}

int BuildInfo::RewardTime() const {
    return RefBuild->RewardTime * 60;
}

bool BuildInfo::CanCollect() const {
    return DateTime::Now() >= collectTime.AddMinutes(RefBuild->RewardTime);
}

double BuildInfo::CanCollectProgress() const {
    if (CanCollect()) return 1.0;
    // With a period of 10 minutes, 4 of them gone, 360 seconds remain: 1 - 360 / 600 = 0.4.
    const double remaining = (collectTime.AddMinutes(RefBuild->RewardTime) - DateTime::Now()).TotalSeconds();
    // A clock set back before the last collection waits at 0.
    return std::clamp(1.0 - remaining / (RefBuild->RewardTime * 60.0), 0.0, 1.0);
}

bool BuildInfo::TryCollect() {
    if (!CanCollect()) return false;
    // The next period runs from now, so time waited beyond the last one is not carried over.
    SetCollectTime(DateTime::Now());
    return true;
}

double BuildInfo::GetBuildSecondIncome() const {
    return IsUnlock() ? SecondIncome : 0.0;
}

void BuildInfo::SetCollectTime(const DateTime& value) {
    collectTime = value;
    LocalSave::SetDateTime(COLLECT_TIME_KEY, value);
}
