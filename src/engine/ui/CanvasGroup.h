#pragma once

#include "engine/anim/AnimatedColor.h"
#include "engine/scene/Component.h"

namespace engine {

// Group settings for a UI subtree: alpha multiplies every graphic below; interactable false turns
// buttons below off; blocksRaycasts false, or an alpha of 0, lets pointer hits pass through the subtree.
// An animator's alpha curve drives its alpha (its colour is white).
class CanvasGroup final : public Component, public AnimatedColor {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    glm::vec4 GetAnimatedColor() const override { return glm::vec4(1.0f, 1.0f, 1.0f, alpha); }
    void SetAnimatedColor(const glm::vec4& c) override { alpha = c.a; }

    void Reflect(Fields& f) override;
};

} // namespace engine
