/*
 * Fills a number-suffix record from the current row and looks records up by id in a static cache.
 */
#include "refdata/RefUnits.h"

#include "engine/log/Log.h"

RefCache<int, RefUnits> RefUnits::cacheMap;

void RefUnits::LoadByLine(const TableRow& row, int _line) {
    RefBase::LoadByLine(row, _line);
    UnitsID = GetInt("UnitsID");
    // Kept exactly as the row holds it; an empty suffix is accepted without an error.
    Part = GetString("Part");
}

const RefUnits* RefUnits::GetRef(int id) {
    if (const RefUnits* ref = cacheMap.Find(id)) return ref;
    engine::Log::Error("error RefUnits key:" + std::to_string(id));
    return nullptr;
}
