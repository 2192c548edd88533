/*
 * Owns the bus record and one record per soldier row, and handles the starting-gold upgrade and
 * prop purchases. A purchase takes gold through CurrencyMgr, raises that prop's count, which sets
 * its next price, and announces UseProp for others to act on. The scene index is kept in memory
 * and in LocalSave together.
 */
#include "logic/GameInfo.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "engine/log/Log.h"
#include "logic/CurrencyMgr.h"
#include "logic/sdk/SDKBundle.h"
#include "refdata/RefSoldier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsProp(PropType type) {
    // A negative value turns into a huge unsigned one, so one comparison guards both ends of
    // propUseCount's three slots.
    return static_cast<unsigned>(type) < 3u;
}

} // namespace

GameInfo::GameInfo() {
    m_sceneIndex = LocalSave::GetIntInRange(SCENE_INDEX_KEY, 0, 0, std::numeric_limits<int>::max());
    InitData();
    CUR_LEVEL_KEY = SaveKeys::GoldCurLevel;
    Init(1);
}

void GameInfo::InitData() {
    // The leading :: is needed because the member CarInfo hides the class of the same name.
    CarInfo = std::make_unique<::CarInfo>();
    // Rebuilding the list invalidates pointers that GetSoldierInfo handed out earlier.
    soldierInfos.clear();
    soldierInfos.reserve(static_cast<std::size_t>(RefSoldier::cacheMap.Count()));
    for (const auto& entry : RefSoldier::cacheMap) soldierInfos.emplace_back(*entry.record);
}

double GameInfo::GetUpgradeCost() const {
    const int level = CurLevel();
    return baseUpgradeCost * std::pow(2.0f, 0.08f * static_cast<float>(level)) + 5.0 * level;
}

double GameInfo::GetStartCoin(int lv) const {
    return baseGold * GetStrength(lv);
}

void GameInfo::UpgradeSuccess() {
    SetCurLevel(CurLevel() + 1);
    // The level is raised first so that GetStartCoin uses the new one. During a run the gold stays
    // untouched.
    if (CarInfo->CanInitCoin()) CurrencyMgr::Instance().SetGold(GetStartCoin());
    SDKBundle::TrackCustomEvent("STARTING GOLD", {CurLevel()});
}

SoldierInfo* GameInfo::GetSoldierInfo(int lv) {
    if (soldierInfos.empty() || lv < 1) {
        engine::Log::Error("GetSoldierInfo: no soldier record for level " + std::to_string(lv));
        return nullptr;
    }
    // With 9 records, level 11 gives (11 - 1) % 9 = 1, the second record.
    return &soldierInfos[static_cast<std::size_t>(lv - 1) % soldierInfos.size()];
}

double GameInfo::GetPropUseCost(PropType type) const {
    if (!IsProp(type)) return 0.0;
    const double rate = type == PropType::Missile ? 1.2 : 1.0;
    // A missile bought once before costs 1.2 * 200 * 2 = 480.
    return rate * BaseCost * (propUseCount[static_cast<std::size_t>(type)] + 1);
}

bool GameInfo::CanUseProp(PropType type) const {
    return CurrencyMgr::Instance().Gold() >= GetPropUseCost(type);
}

void GameInfo::TryUseProp(PropType type, bool isAD) {
    if (!IsProp(type)) {
        engine::Log::Error("TryUseProp: no prop " + Name(type));
        return;
    }
    if (!isAD) {
        if (!CanUseProp(type)) return;
        // Must come before the count goes up, or the player would be charged the next price.
        CurrencyMgr::Instance().MinusCoin(GetPropUseCost(type));
    }
    propUseCount[static_cast<std::size_t>(type)] += 1;
    Send::SendMsg(SendType::UseProp, Payload(type, true));
}

bool GameInfo::CanUpgradeGun() const {
    return std::any_of(soldierInfos.begin(), soldierInfos.end(),
                       [](const SoldierInfo& info) { return info.IsUnlock() && info.CanUpgrade(); });
}

bool GameInfo::CanUpgradeSomething() const {
    return CanUpgrade() || CarInfo->CanUpgrade() || CanUpgradeGun();
}

void GameInfo::SetSceneIndex(int value) {
    m_sceneIndex = value;
    LocalSave::SetInt(SCENE_INDEX_KEY, value);
}
