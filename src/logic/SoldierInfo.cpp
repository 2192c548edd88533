/*
 * Turns one soldier table row into its gun's upgrade price, strength and damage per hit. The
 * constructor sets the save key before Init, which needs it to find the stored level. The formulas
 * ask CurLevel on each call, so they follow an upgrade without a refresh. The row is held by
 * pointer and must outlive this object.
 */
#include "logic/SoldierInfo.h"

#include "logic/sdk/SDKBundle.h"
#include "refdata/GunStats.h"
#include "refdata/RefSoldier.h"

#include <algorithm>
#include <cmath>

SoldierInfo::SoldierInfo(const RefSoldier& _refSoldier)
    : SoldierID(_refSoldier.SoldierId), refSoldier(&_refSoldier) {
    CUR_LEVEL_KEY = GetSaveKey("GUN_CUR_LEVEL_{0}");
    upgradeProfit = _refSoldier.Profit;
    Init(_refSoldier.DefaultLv);
}

double SoldierInfo::GetUpgradeCost() const {
    const int level = CurLevel();
    return refSoldier->UpgradeCost * std::pow(2.0f, 0.08f * static_cast<float>(level)) +
           5.0 * level * SoldierID;
}

float SoldierInfo::GetStrength(int lv) const {
    if (lv == -1) lv = CurLevel();
    return upgradeProfit * static_cast<float>(lv) + 1.0f;
}

void SoldierInfo::UpgradeSuccess() {
    SetCurLevel(CurLevel() + 1);
    SDKBundle::TrackCustomEvent(std::string(Name(refSoldier->GunType)), {CurLevel()});
}

int SoldierInfo::ClampLevel(int soldierLv) {
    return std::clamp(soldierLv, 1, kMaxSoldierLevel);
}

double SoldierInfo::GetBaseDamage(int soldierId) const {
    return BaseDamage * std::pow(1.6, ClampLevel(soldierId) - 1);
}

// The argument is the merge level, not SoldierID. With GetStrength at 1.5 and two hits an attack,
// level 3 gives 12.8 / 2 * 2.5 = 16.
double SoldierInfo::GetDamage(int soldierId) const {
    return GetBaseDamage(soldierId) / GetAtkCount() * (GetStrength(-1) + 1.0f);
}

int SoldierInfo::GetAtkCount() const {
    return GunStats::Of(refSoldier->GunType).atkCount;
}

int SoldierInfo::GetBulletCount() const {
    return GunStats::Of(refSoldier->GunType).bulletCount;
}

std::string SoldierInfo::GetSaveKey(const std::string& key) const {
    return FormatKey(key, SoldierID);
}
