/*
 * Fills a zombie record from the current row and looks records up by id in a static cache.
 */
#include "refdata/RefZombie.h"

#include "engine/log/Log.h"

RefCache<int, RefZombie> RefZombie::cacheMap;

void RefZombie::LoadByLine(const TableRow& row, int _line) {
    RefBase::LoadByLine(row, _line);
    ZombieId = GetInt("ZombieID");
    // The column is BaseHp and the field BaseHP; the lookup is case-sensitive, so the two
    // spellings cannot be swapped.
    BaseHP = GetDouble("BaseHp");
    BaseAtk = GetDouble("BaseAtk");
    BaseMoveSpeed = GetFloat("BaseMoveSpeed");
    BaseReward = GetDouble("BaseReward");
    RangedRate = GetFloat("RangedRate");
}

const RefZombie* RefZombie::GetRef(int id) {
    if (const RefZombie* ref = cacheMap.Find(id)) return ref;
    engine::Log::Error("error RefZombie key:" + std::to_string(id));
    return nullptr;
}
