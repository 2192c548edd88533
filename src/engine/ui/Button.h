#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Calls its onClick listeners when pressed and released over it without a drag taking the press
// away, while interactable (itself and every CanvasGroup above it).
class Button : public PointerHandler {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    UiEvent<> onClick;

    bool IsInteractable() const;

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, const PointerEventData& data) override;
    void Reflect(Fields& f) override;
};

} // namespace engine
