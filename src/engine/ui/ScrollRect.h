#pragma once

#include "engine/ui/PointerHandler.h"

namespace engine {

class Node;
class RectTransform;

// A vertical scroll view: dragging on it (or on anything below it that does not take drags) moves
// `content` up and down inside its own rectangle, never past the content's top or bottom edge. The
// content is anchored and pivoted at its top, so a scroll of 0 shows its top.
class ScrollRect final : public PointerHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    Node* content = nullptr;

    // How far the content's top is above the view's top (canvas units), from 0 to MaxScroll().
    float Scroll() const;
    float MaxScroll() const;
    // Clamped to 0 … MaxScroll().
    void SetScroll(float value);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, const PointerEventData& data) override;

    void Reflect(Fields& f) override;

private:
    RectTransform* ContentRect() const;
};

} // namespace engine
