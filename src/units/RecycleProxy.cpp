/*
 * Adds up frame time and recycles its own node once the sum reaches waitTime, zeroing the sum
 * first.
 */
#include "units/RecycleProxy.h"

#include "core/ObjectPool.h"
#include "engine/scene/Fields.h"
#include "engine/time/Time.h"

void RecycleProxy::Reflect(engine::Fields& f) {
    f.Field("waitTime", waitTime);
}

void RecycleProxy::Update() {
    curTime += engine::Time::DeltaTime();
    if (curTime < waitTime) return;
    curTime = 0.0f;
    ObjectPool::Instance().Recycle(GetNode(), true);
}
