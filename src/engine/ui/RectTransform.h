#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class Canvas;

// A rectangle in a node's local x–y plane (canvas units); min is its lower-left corner.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// The layout of a UI node inside its parent's rectangle: anchors (fractions of the parent rect),
// pivot (fraction of its own rect, the node's origin), size delta and anchored position.
// Size = parent size × (anchorMax − anchorMin) + sizeDelta. The layout is written into the node's
// local x and y, so children and tweens of the local position follow; anchoredPosition reads back
// the local position relative to the anchor point. The top RectTransform of a tree (no RectTransform
// parent: a canvas) is placed by its node position and its size is its sizeDelta.
// Re-parenting without keeping the world pose keeps the anchored position; keeping it keeps the
// local position.
class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    glm::vec2 AnchorMin() const { return m_anchorMin; }
    glm::vec2 AnchorMax() const { return m_anchorMax; }
    glm::vec2 Pivot() const { return m_pivot; }
    glm::vec2 SizeDelta() const { return m_sizeDelta; }
    glm::vec2 AnchoredPosition() const;

    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Keeps the anchored position, so the rectangle moves around the new pivot.
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta);
    void SetAnchoredPosition(glm::vec2 position);

    // The rectangle in local units (relative to the pivot), always from the current parent sizes.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().size; }
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void SetSize(glm::vec2 size);

    // The root canvas this node is drawn on, or null.
    Canvas* GetCanvas() const;
    // Where the centre of the rectangle is on the screen (pixels, origin bottom-left), through the canvas.
    glm::vec2 ScreenCenter() const;

    // Re-applies the anchors of every RectTransform below `node` (inactive ones included) from the
    // current parent rectangles; the canvas calls it when its size changes.
    static void LayoutChildren(const Node& node);

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnParentChanged(bool keptWorldPose) override;

private:
    // Re-computes the anchor point from the parent rectangle and moves the node by its change.
    void Place(bool keepLocalPosition = false);
    void Changed();
    glm::vec2 AnchorPoint(const UiRect* parentRect) const;
    const UiRect* ParentRect(UiRect& storage) const;

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f, 100.0f};
    glm::vec2 m_anchoredPosition{0.0f}; // authored value; after placement the local position holds it
    glm::vec2 m_anchorPoint{0.0f};      // in the parent's local units, as last applied
    bool m_placed = false;
};

} // namespace engine
