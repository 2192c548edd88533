/*
 * Fills a building record from the current row and looks records up by id in a static cache.
 */
#include "refdata/RefBuild.h"

#include "engine/log/Log.h"

RefCache<int, RefBuild> RefBuild::cacheMap;

void RefBuild::LoadByLine(const TableRow& row, int _line) {
    // Must come first: the getters below read the row that this call stores.
    RefBase::LoadByLine(row, _line);
    BuildId = GetInt("BuildId");
    UnlockCost = GetDouble("UnlockCost");
    Reward = GetDouble("Reward");
    RewardTime = GetInt("RewardTime");
    BuildHeight = GetFloat("BuildHeight");
}

const RefBuild* RefBuild::GetRef(int id) {
    if (const RefBuild* ref = cacheMap.Find(id)) return ref;
    engine::Log::Error("error RefBuild key:" + std::to_string(id));
    return nullptr;
}
