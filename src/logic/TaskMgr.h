#pragma once

#include "core/Singleton.h"

#include <vector>

class Payload;
class RefTask;

// Tasks from the task table, completed when their counted value reaches the condition (framework; the
// task table is not loaded by the game, so the list stays empty).
class TaskMgr : public Singleton<TaskMgr> {
public:
    struct Task {
        const RefTask* ref = nullptr;
        bool complete = false; // "TaskComplete" + id
    };

    // One task per row; registers for TaskValueChange.
    void Init();
    // [TaskType]: every unfinished task of that type whose value (stored under the type's name) has
    // reached its condition is stored as complete and announced with TaskComplete [task id].
    void OnTaskValueChange(const Payload& _objs);
    const std::vector<Task>& Tasks() const { return m_tasks; }

private:
    std::vector<Task> m_tasks;
};
