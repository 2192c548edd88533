#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class Sprite;

// Calls its onClick listeners when pressed and released over it without a drag taking the press
// away, while interactable (itself and every CanvasGroup above it). While held it shows its pressed
// state: the node scaled by pressedScale and the graphic on its node darkened by pressedTint. While it
// cannot be used, the image on its node shows disabledSprite (when set).
class Button final : public PointerHandler {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    float pressedScale = 1.0f;
    float pressedTint = 0.85f;
    std::shared_ptr<Sprite> disabledSprite;
    UiEvent<> onClick;

    bool IsPressed() const { return m_pressed; }
    // Called on every click of any button, before its listeners: the press sound.
    static void SetClickHook(void (*hook)()) { s_clickHook = hook; }

    bool IsInteractable() const;

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, const PointerEventData& data) override;
    void Reflect(Fields& f) override;
    void OnDisable() override;
    // Shows the usable or the disabled look when interactable changed.
    void LateUpdate() override;

private:
    void Press();
    void Release();
    void ShowUsable(bool usable);

    bool m_pressed = false;
    glm::vec3 m_restScale{1.0f};
    static inline void (*s_clickHook)() = nullptr;
    glm::vec4 m_restColor{1.0f};
    bool m_shownUsable = true;
    std::shared_ptr<Sprite> m_usableSprite;
};

} // namespace engine
