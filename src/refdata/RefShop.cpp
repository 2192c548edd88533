/*
 * Fills a shop item from the current row and looks items up by id in a static cache.
 */
#include "refdata/RefShop.h"

#include "engine/log/Log.h"

RefCache<int, RefShop> RefShop::cacheMap;

void RefShop::LoadByLine(const TableRow& row, int _line) {
    RefBase::LoadByLine(row, _line);
    ItemId = GetInt("ItemId");
    // The leading :: is needed because the field of the same name hides the enum. An empty cell
    // gives None.
    UnLockType = GetEnum<::UnLockType>("UnLockType");
    Param = GetInt("Param");
    Desc = GetString("Desc");
}

const RefShop* RefShop::GetRef(int id) {
    if (const RefShop* ref = cacheMap.Find(id)) return ref;
    engine::Log::Error("error RefShop key:" + std::to_string(id));
    return nullptr;
}
