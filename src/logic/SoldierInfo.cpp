#include "logic/SoldierInfo.h"

#include "logic/sdk/SDKBundle.h"
#include "refdata/RefSoldier.h"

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

double SoldierInfo::GetBaseDamage(int soldierId) const {
    double damage = BaseDamage;
    for (int n = 1; n < soldierId; ++n) damage *= 1.6;
    return damage;
}

double SoldierInfo::GetDamage(int soldierId) const {
    return GetBaseDamage(soldierId) / GetAtkCount() * (GetStrength(-1) + 1.0f);
}

int SoldierInfo::GetAtkCount() const {
    switch (refSoldier->GunType) {
    case GunType::None:
        return 1;
    case GunType::Pistol:
        return 1;
    case GunType::SingleShotRifle:
        return 1;
    case GunType::AutomaticRifle:
        return 3;
    case GunType::ShotGun:
        return 5;
    case GunType::MachineGun:
        return 5;
    case GunType::GrenadeGun:
        return 1;
    case GunType::RotaryGun:
        return 10;
    case GunType::FlameGun:
        return 20;
    case GunType::LaserGun:
        return 15;
    }
    return 1;
}

int SoldierInfo::GetBulletCount() const {
    switch (refSoldier->GunType) {
    case GunType::None:
        return 1;
    case GunType::Pistol:
        return 6;
    case GunType::SingleShotRifle:
        return 6;
    case GunType::AutomaticRifle:
        return 18;
    case GunType::ShotGun:
        return 8;
    case GunType::MachineGun:
        return 20;
    case GunType::GrenadeGun:
        return 5;
    case GunType::RotaryGun:
        return 36;
    case GunType::FlameGun:
        return 50;
    case GunType::LaserGun:
        return 40;
    }
    return 1;
}

std::string SoldierInfo::GetSaveKey(const std::string& key) const {
    return FormatKey(key, SoldierID);
}
