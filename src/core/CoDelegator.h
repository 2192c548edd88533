#pragma once

#include "core/SingletonMonoBehavior.h"
#include "engine/routine/RoutineRunner.h"

// Runs routines on the boot object, so they outlive whatever started them.
class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
    ENGINE_COMPONENT(CoDelegator)
public:
    // Starts the routine at once (up to its first wait) and returns its handle. With a requester, the
    // routine ends quietly once the requester is recycled (hiding it does not).
    engine::RoutineHandle Coroutine(engine::Routine routine, engine::Node* requester = nullptr) {
        return engine::RoutineRunner::Instance().Start(std::move(routine), this, engine::NodeRef(requester));
    }
    // Stopping a finished routine or an empty handle is harmless.
    void StopCoroutineEx(engine::RoutineHandle handle) { StopRoutine(handle); }
};
