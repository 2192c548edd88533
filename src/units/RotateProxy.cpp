#include "units/RotateProxy.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

void RotateProxy::Reflect(engine::Fields& f) {
    f.Field("speed", speed);
}

void RotateProxy::Update() {
    rotate = speed * engine::Time::DeltaTime();
    // One turn about the step's own axis: adding to Euler angles read back would stall at 90° pitch.
    const float degrees = glm::length(rotate);
    if (degrees > 0.0f) GetNode()->Rotate(rotate, degrees, engine::Space::Self);
}
