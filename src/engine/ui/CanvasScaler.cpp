/*
 * Computes how many screen pixels one canvas unit covers, by blending the width and height ratios
 * to a reference resolution. The setters refresh the canvas on the same node immediately.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetReferenceResolution(glm::vec2 resolution) {
    // A rejected size leaves the previous resolution in place and triggers no refresh.
    if (resolution.x <= 0.0f || resolution.y <= 0.0f) {
        Log::Error("CanvasScaler: the reference resolution must be positive, not " +
                   std::to_string(resolution.x) + " x " + std::to_string(resolution.y));
        return;
    }
    m_referenceResolution = resolution;
    Refresh();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    m_matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    Refresh();
}

float CanvasScaler::ScaleFactor(glm::vec2 screenSize) const {
    // A zero or negative size has no usable logarithm, so the scale falls back to 1.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || m_referenceResolution.x <= 0.0f ||
        m_referenceResolution.y <= 0.0f)
        return 1.0f;
    // Blended in log space so that equal steps of match are equal ratios of scale.
    const float logWidth = std::log2(screenSize.x / m_referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / m_referenceResolution.y);
    // Clamped again because Reflect hands out the field itself, bypassing the setter.
    const float m = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
    // A 2160 x 1920 screen against 1080 x 1920 has logs 1 and 0; a match of 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void CanvasScaler::Refresh() {
    if (Canvas* canvas = GetNode()->GetComponent<Canvas>()) canvas->Refresh();
}

void CanvasScaler::Reflect(Fields& f) {
    f.Field("referenceResolution", m_referenceResolution);
    f.Field("matchWidthOrHeight", m_matchWidthOrHeight);
}

} // namespace engine
