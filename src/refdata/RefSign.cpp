/*
 * Fills a sign-in record from the current row and finds it by its day number in a static cache.
 */
#include "refdata/RefSign.h"

#include "engine/log/Log.h"

RefCache<int, RefSign> RefSign::cacheMap;

void RefSign::LoadByLine(const TableRow& row, int _line) {
    RefBase::LoadByLine(row, _line);
    Day = GetInt("Day");
    // An empty or unknown cell gives Coin, the enum's zero value; only the unknown one is logged.
    RewardType = GetEnum<::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

const RefSign* RefSign::GetRef(int id) {
    if (const RefSign* ref = cacheMap.Find(id)) return ref;
    engine::Log::Error("error RefSign key:" + std::to_string(id));
    return nullptr;
}
