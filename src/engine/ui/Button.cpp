/*
 * Turns pointer events into a pressed look and a click, and swaps the node's image sprite as
 * usability changes. Press saves the node's scale and graphic colour before altering them, and
 * Release writes them back, so the two must stay paired through m_pressed. LateUpdate handles the
 * sprite separately by polling IsInteractable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Sprite.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Starts at the button's own node, so a CanvasGroup beside it counts too; disabled groups are
    // skipped.
    for (const Node* n = GetNode(); n; n = n->Parent())
        for (const auto& c : n->Components())
            if (auto* group = ComponentAs<CanvasGroup>(c.get());
                group && group->Enabled() && !group->interactable)
                return false;
    return true;
}

bool Button::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::PointerDown || kind == PointerEventKind::PointerUp ||
           kind == PointerEventKind::PointerClick;
}

void Button::OnPointerEvent(PointerEventKind kind, const PointerEventData&) {
    if (kind == PointerEventKind::PointerDown && IsInteractable()) Press();
    // Not gated by IsInteractable, so a button turned off while held still gets its look back.
    if (kind == PointerEventKind::PointerUp) Release();
    if (kind != PointerEventKind::PointerClick || !IsInteractable()) return;
    if (s_clickHook) s_clickHook();
    onClick.Invoke();
}

void Button::Press() {
    // A repeated press would save the already scaled node as its rest state: at pressedScale 0.9,
    // a second pass would give 0.81.
    if (m_pressed) return;
    m_pressed = true;
    Node& node = *GetNode();
    m_restScale = node.LocalScale();
    node.SetLocalScale(m_restScale * pressedScale);
    if (auto* graphic = node.GetComponent<Graphic>()) {
        m_restColor = graphic->color;
        graphic->color = glm::vec4(glm::vec3(m_restColor) * pressedTint, m_restColor.a);
    }
}

void Button::Release() {
    if (!m_pressed) return;
    m_pressed = false;
    Node& node = *GetNode();
    node.SetLocalScale(m_restScale);
    if (auto* graphic = node.GetComponent<Graphic>()) graphic->color = m_restColor;
}

void Button::OnDisable() {
    // A PointerUp arriving after this finds m_pressed false and changes nothing.
    Release();
}

void Button::LateUpdate() {
    ShowUsable(IsInteractable());
}

void Button::ShowUsable(bool usable) {
    // Acting only on a change keeps disabledSprite from being saved as the usable sprite on the
    // next frame.
    if (usable == m_shownUsable) return;
    m_shownUsable = usable;
    auto* image = GetNode()->GetComponent<UiImage>();
    if (!image || !disabledSprite) return;
    if (usable) {
        image->sprite = m_usableSprite;
    } else {
        m_usableSprite = image->sprite;
        image->sprite = disabledSprite;
    }
}

void Button::Reflect(Fields& f) {
    f.Field("interactable", interactable);
    f.AssetRef("disabledSprite", disabledSprite);
    f.Field("pressedScale", pressedScale);
    f.Field("pressedTint", pressedTint);
}

} // namespace engine
