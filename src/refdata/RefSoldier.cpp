/*
 * Fills a soldier record from the current row and looks records up by id in a static cache.
 */
#include "refdata/RefSoldier.h"

#include "engine/log/Log.h"

RefCache<int, RefSoldier> RefSoldier::cacheMap;

void RefSoldier::LoadByLine(const TableRow& row, int _line) {
    RefBase::LoadByLine(row, _line);
    // Column names match by exact letter case: the table says SoldierID, though the field is
    // SoldierId.
    SoldierId = GetInt("SoldierID");
    GunType = GetEnum<::GunType>("GunType");
    UpgradeCost = GetDouble("UpgradeCost");
    DefaultLv = GetInt("DefaultLv");
    Profit = GetFloat("Profit");
    GunName = GetString("GunName");
}

const RefSoldier* RefSoldier::GetRef(int id) {
    if (const RefSoldier* ref = cacheMap.Find(id)) return ref;
    engine::Log::Error("error RefGun key:" + std::to_string(id));
    return nullptr;
}
