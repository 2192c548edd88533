#pragma once

#include "engine/tween/Tween.h"
#include "ui/UIMaskState.h"

#include <glm/vec4.hpp>

namespace engine {
class Node;
class UiImage;
} // namespace engine

// One pooled dimming mask: an instance of "ui/Prefab/WindowMask" placed directly under a window.
class MaskItemView {
public:
    explicit MaskItemView(engine::Node* itemGO);
    MaskItemView(const MaskItemView&) = delete;
    MaskItemView& operator=(const MaskItemView&) = delete;

    engine::Node* ItemGO = nullptr;
    UIMaskState State = UIMaskState::None;
    engine::UiImage* mask = nullptr;
    engine::Tween fadeTw;

    // Takes the sibling index just below the window and fades in to `fade` over `duration` (scaled).
    void SetData(engine::Node& winTR, const glm::vec4& color, float fade, float duration);
    // Free at once; fades out over 0.5 s and then hides.
    void ClearData();
};
