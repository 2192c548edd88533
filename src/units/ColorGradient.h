#pragma once

#include <glm/vec4.hpp>

#include <vector>

// A colour ramp over 0..1 as authored on a template: keys at rising times, linear in between, the end
// keys held outside them.
class ColorGradient {
public:
    std::vector<float> times;
    std::vector<glm::vec4> colors;

    // White without keys; keys beyond the shorter of the two lists are ignored.
    glm::vec4 Evaluate(float t) const;
};
