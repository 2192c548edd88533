#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

// Spins its node at a constant rate about its own axis along `speed`, at |speed| degrees per second
// (speed (0, 90, 0): a quarter turn a second about the local y axis).
class RotateProxy : public engine::Component {
    ENGINE_COMPONENT(RotateProxy)
public:
    glm::vec3 speed{0.0f};
    glm::vec3 rotate{0.0f}; // this frame's step

    void Reflect(engine::Fields& f) override;
    void Update() override;
};
