/*
 * Keeps a completion flag for each task row and sets it when a changed value reaches the row's
 * condition. The message carries only the type; the value itself is read from the save, so senders
 * must store it first.
 */
#include "logic/TaskMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "refdata/RefTask.h"

void TaskMgr::Init() {
    m_tasks.clear();
    for (const auto& entry : RefTask::cacheMap)
        m_tasks.push_back(
            {entry.record.get(), LocalSave::GetBool(SaveKeys::TaskComplete(entry.record->TaskId), false)});
    Send::RegisterMsg(SendType::TaskValueChange, this, &TaskMgr::OnTaskValueChange);
}

void TaskMgr::OnTaskValueChange(const Payload& _objs) {
    const TaskType type = _objs.Get<TaskType>(0);
    const int value = LocalSave::GetInt(type, 0);
    for (Task& task : m_tasks) {
        if (task.complete || task.ref->TaskType != type || value < task.ref->Condition) continue;
        // Set before TaskComplete is sent, so a value change raised by a receiver cannot complete
        // this task again.
        task.complete = true;
        LocalSave::SetBool(SaveKeys::TaskComplete(task.ref->TaskId), true);
        Send::SendMsg(SendType::TaskComplete, Payload(task.ref->TaskId));
    }
}
