#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class PointerEventKind { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };
inline constexpr int kPointerEventKindCount = 6;

// What a pointer event tells its handler; positions in screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous event of this press.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
};

} // namespace engine
