#pragma once

#include <glm/vec4.hpp>

namespace engine {

// A component whose colour an animator's "alpha" and "color" curves drive (UI graphics, canvas groups).
// The animator drives the first such component on the curve's node.
class AnimatedColor {
public:
    virtual ~AnimatedColor() = default;
    virtual glm::vec4 GetAnimatedColor() const = 0;
    virtual void SetAnimatedColor(const glm::vec4& color) = 0;
};

} // namespace engine
