#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Calls its onClick listeners when pressed and released over it without a drag taking the press
// away, while interactable (itself and every CanvasGroup above it). While held it shows its pressed
// state: the node scaled by pressedScale and the graphic on its node darkened by pressedTint.
class Button : public PointerHandler {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    float pressedScale = 1.0f;
    float pressedTint = 0.85f;
    UiEvent<> onClick;

    bool IsPressed() const { return m_pressed; }

    bool IsInteractable() const;

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, const PointerEventData& data) override;
    void Reflect(Fields& f) override;
    void OnDisable() override;

private:
    void Press();
    void Release();

    bool m_pressed = false;
    glm::vec3 m_restScale{1.0f};
    glm::vec4 m_restColor{1.0f};
};

} // namespace engine
