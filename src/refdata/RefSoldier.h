#pragma once

#include "refdata/GunType.h"
#include "refdata/RefBase.h"
#include "refdata/RefCache.h"

#include <string>
#include <string_view>

// A soldier type: its gun and the base numbers of the gun's upgrades (table soldier).
class RefSoldier : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefSoldier";
    RefSoldier() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "SoldierID"; }
    void LoadByLine(const TableRow& row, int _line) override;
    // Null, with an error, for an id the table does not have.
    static const RefSoldier* GetRef(int id);

    static RefCache<int, RefSoldier> cacheMap;

    int SoldierId = 0;
    ::GunType GunType = ::GunType::None;
    double UpgradeCost = 0.0;
    int DefaultLv = 0;
    // Strength gained per gun level.
    float Profit = 0.0f;
    std::string GunName;
};
