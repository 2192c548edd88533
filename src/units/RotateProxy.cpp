#include "units/RotateProxy.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

void RotateProxy::Reflect(engine::Fields& f) {
    f.Field("speed", speed);
}

void RotateProxy::Update() {
    rotate = speed * engine::Time::DeltaTime();
    GetNode()->SetLocalEulerAngles(GetNode()->LocalEulerAngles() + rotate);
}
