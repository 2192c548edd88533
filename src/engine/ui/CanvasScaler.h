#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

// Scales a screen-space canvas with the screen: screen pixels per canvas unit =
// (w / refW)^(1 − match) × (h / refH)^match, so match 0 follows the width and 1 the height.
class CanvasScaler final : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    glm::vec2 ReferenceResolution() const { return m_referenceResolution; }
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    // Both re-lay the canvas at once, so rect sizes read right after are current.
    void SetReferenceResolution(glm::vec2 resolution);
    void SetMatchWidthOrHeight(float match);

    float ScaleFactor(glm::vec2 screenSize) const;

    void Reflect(Fields& f) override;

private:
    void Refresh();

    glm::vec2 m_referenceResolution{1080.0f, 1920.0f};
    float m_matchWidthOrHeight = 0.0f;
};

} // namespace engine
