#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Group settings for a UI subtree: alpha multiplies every graphic below; interactable false turns
// buttons below off; blocksRaycasts false, or an alpha of 0, lets pointer hits pass through the subtree.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Reflect(Fields& f) override;
};

} // namespace engine
