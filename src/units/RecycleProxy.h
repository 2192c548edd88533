#pragma once

#include "engine/scene/Component.h"

// Returns a pooled effect to the object pool by itself, waitTime seconds after each activation.
class RecycleProxy : public engine::Component {
    ENGINE_COMPONENT(RecycleProxy)
public:
    float curTime = 0.0f;
    float waitTime = 2.0f;

    void Reflect(engine::Fields& f) override;
    void OnEnable() override { curTime = 0.0f; }
    void Update() override;
};
