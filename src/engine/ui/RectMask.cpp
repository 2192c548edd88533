/*
 * Turns mask rectangles into axis-aligned screen rectangles and intersects those of nested masks.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

bool RectMask::GetScreenRect(ScreenRect& out) const {
    const auto* rt = GetNode()->GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas) return false;
    const UiRect r = rt->Rect();
    const glm::vec2 corners[] = {r.min, r.Max(), {r.min.x, r.Max().y}, {r.Max().x, r.min.y}};
    bool first = true;
    // Takes the bounding box of all four projected corners, so a rotated mask clips to its box,
    // not to its exact outline.
    for (glm::vec2 c : corners) {
        const glm::vec3 s = canvas->WorldToScreenPoint(GetNode()->TransformPoint(glm::vec3(c, 0.0f)));
        const glm::vec2 p(s.x, s.y);
        out.min = first ? p : glm::min(out.min, p);
        out.max = first ? p : glm::max(out.max, p);
        first = false;
    }
    return true;
}

bool RectMask::ClipOf(const Node& node, ScreenRect& out) {
    bool any = false;
    for (const Node* n = &node; n; n = n->Parent()) {
        const auto* mask = n->GetComponent<RectMask>();
        ScreenRect r;
        if (!mask || !mask->Enabled() || !mask->GetScreenRect(r)) continue;
        if (any) {
            out.min = glm::max(out.min, r.min);
            // Disjoint masks collapse to zero size instead of inverting: x ranges 0..100 and
            // 200..300 give min 200 and max(100, 200) = 200.
            out.max = glm::max(glm::min(out.max, r.max), out.min);
        } else {
            out = r;
        }
        any = true;
    }
    return any;
}

} // namespace engine
