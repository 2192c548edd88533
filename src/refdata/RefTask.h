#pragma once

#include "refdata/RefBase.h"
#include "refdata/RefCache.h"
#include "refdata/TaskType.h"

#include <string>
#include <string_view>

// A task and the count that completes it (table task; not loaded by the game).
class RefTask : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefTask";
    RefTask() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void LoadByLine(const TableRow& row, int _line) override;
    // Null, with an error, for an id the table does not have.
    static const RefTask* GetRef(int id);

    static RefCache<int, RefTask> cacheMap;

    int TaskId = 0;
    ::TaskType TaskType = ::TaskType::Nothing;
    int Condition = 0;
};
