/*
 * Fills a task record from the current row and looks tasks up by id in a static cache.
 */
#include "refdata/RefTask.h"

#include "engine/log/Log.h"

RefCache<int, RefTask> RefTask::cacheMap;

void RefTask::LoadByLine(const TableRow& row, int _line) {
    RefBase::LoadByLine(row, _line);
    TaskId = GetInt("TaskId");
    // An empty or unknown cell gives Nothing, the enum's zero value; only the unknown one is
    // logged.
    TaskType = GetEnum<::TaskType>("TaskType");
    Condition = GetInt("Condition");
}

const RefTask* RefTask::GetRef(int id) {
    if (const RefTask* ref = cacheMap.Find(id)) return ref;
    engine::Log::Error("error RefTask key:" + std::to_string(id));
    return nullptr;
}
