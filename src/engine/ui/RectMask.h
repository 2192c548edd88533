#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class Node;

// Clips the UI below its node to its RectTransform's rectangle: the renderer draws nothing outside
// it and pointer hits outside it pass through. Nested masks clip to their overlap.
class RectMask final : public Component {
    ENGINE_COMPONENT(RectMask)
public:
    // The rectangle on the screen (pixels, origin bottom-left), from its corners through the canvas.
    struct ScreenRect {
        glm::vec2 min{0.0f}, max{0.0f};
        bool Contains(glm::vec2 p) const {
            return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
        }
    };
    bool GetScreenRect(ScreenRect& out) const;

    // The overlap of every enabled mask from `node` up; false when nothing clips it.
    static bool ClipOf(const Node& node, ScreenRect& out);
};

} // namespace engine
