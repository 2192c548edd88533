/*
 * Scrolls a content node vertically inside this node's rectangle by dragging. The scroll value is
 * the content's anchored y, so no separate state is kept, and drags and SetScroll go through the
 * same clamp.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

RectTransform* ScrollRect::ContentRect() const {
    return content ? content->GetComponent<RectTransform>() : nullptr;
}

float ScrollRect::Scroll() const {
    const RectTransform* rt = ContentRect();
    return rt ? rt->AnchoredPosition().y : 0.0f;
}

float ScrollRect::MaxScroll() const {
    const RectTransform* rt = ContentRect();
    const auto* view = GetNode()->GetComponent<RectTransform>();
    if (!rt || !view) return 0.0f;
    // Content 900 high in a view of 600 can scroll 300; shorter content gets 0, which also keeps
    // the clamp's bounds in order.
    return std::max(0.0f, rt->Size().y - view->Size().y);
}

void ScrollRect::SetScroll(float value) {
    RectTransform* rt = ContentRect();
    if (!rt) return;
    rt->SetAnchoredPosition({rt->AnchoredPosition().x, std::clamp(value, 0.0f, MaxScroll())});
}

bool ScrollRect::HandlesPointer(PointerEventKind kind) const {
    // BeginDrag and EndDrag are claimed though OnPointerEvent ignores them, so they stop at this
    // node instead of going further up.
    return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
           kind == PointerEventKind::EndDrag;
}

void ScrollRect::OnPointerEvent(PointerEventKind kind, const PointerEventData& data) {
    if (kind != PointerEventKind::Drag) return;
    const auto* view = GetNode()->GetComponent<RectTransform>();
    const Canvas* canvas = view ? view->GetCanvas() : nullptr;
    // Dividing by the scale turns pixels into canvas units: 30 pixels at scale 1.5 scroll 20
    // units.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Screen pixels up move the content up, in canvas units.
    SetScroll(Scroll() + data.delta.y / (scale > 0.0f ? scale : 1.0f));
}

void ScrollRect::Reflect(Fields& f) {
    f.Field("content", content);
}

} // namespace engine
