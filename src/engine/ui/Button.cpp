#include "engine/ui/Button.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const Node* n = GetNode(); n; n = n->Parent())
        for (const auto& c : n->Components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get());
                group && group->Enabled() && !group->interactable)
                return false;
    return true;
}

bool Button::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::PointerDown || kind == PointerEventKind::PointerUp ||
           kind == PointerEventKind::PointerClick;
}

void Button::OnPointerEvent(PointerEventKind kind, const PointerEventData&) {
    if (kind == PointerEventKind::PointerClick && IsInteractable()) onClick.Invoke();
}

void Button::Reflect(Fields& f) {
    f.Field("interactable", interactable);
}

} // namespace engine
