#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
} // namespace engine

// Keeps an element of a full-screen window inside the screen's safe area (Screen::SafeArea): the
// element's anchors, authored as fractions of the whole screen, become the same fractions of the safe
// rectangle. An element anchored to a side moves in by that side's inset; one stretched over the screen
// shrinks to the safe area. Backdrops go without it, so they still fill the screen under a notch.
class SafeAdapt : public engine::Component {
    ENGINE_COMPONENT(SafeAdapt)
public:
    // Where a fraction of the screen lies as a fraction of the safe rectangle, for a screen of this size.
    static glm::vec2 InSafeArea(glm::vec2 anchor, glm::ivec2 screen, engine::SafeInsets insets);

    void Awake() override;
    void OnEnable() override;
    // Follows a resized screen or new insets.
    void Update() override;

private:
    void Apply();

    engine::RectTransform* m_rect = nullptr;
    glm::vec2 m_anchorMin{0.0f};
    glm::vec2 m_anchorMax{0.0f};
    glm::ivec2 m_screen{0};
    engine::SafeInsets m_insets;
};
