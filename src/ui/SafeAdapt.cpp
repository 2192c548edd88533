/*
 * Turns an element's authored anchors into anchors inside the safe area. Awake stores the authored
 * values, and Apply maps them on enabling and whenever Update sees a new size or new insets.
 */
#include "ui/SafeAdapt.h"

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

glm::vec2 SafeAdapt::InSafeArea(glm::vec2 anchor, glm::ivec2 screen, engine::SafeInsets insets) {
    // A screen without size would mean dividing by zero below.
    if (screen.x <= 0 || screen.y <= 0) return anchor;
    const glm::vec2 size(screen);
    const glm::vec2 low(static_cast<float>(insets.left), static_cast<float>(insets.bottom));
    // A window resized below its insets keeps a rectangle of no size rather than a turned-over one.
    const glm::vec2 high = glm::max(
        low, glm::vec2(size.x - static_cast<float>(insets.right), size.y - static_cast<float>(insets.top)));
    // With width 1000 and a left inset of 100, anchor 0 becomes 0.1, 0.5 becomes 0.55 and 1 stays
    // 1.
    return (low + anchor * (high - low)) / size;
}

void SafeAdapt::Awake() {
    m_rect = GetNode()->GetComponent<engine::RectTransform>();
    if (!m_rect) {
        engine::Log::Error("SafeAdapt: no RectTransform on " + GetNode()->Name());
        return;
    }
    // Every Apply starts from these values; starting from the current anchors would add the insets
    // again each time.
    m_anchorMin = m_rect->AnchorMin();
    m_anchorMax = m_rect->AnchorMax();
}

void SafeAdapt::OnEnable() {
    Apply();
}

void SafeAdapt::Update() {
    if (engine::Screen::Width() != m_screen.x || engine::Screen::Height() != m_screen.y ||
        !(engine::Screen::SafeArea() == m_insets))
        Apply();
}

void SafeAdapt::Apply() {
    // Recorded even without a rectangle, so Update does not call again every frame.
    m_screen = {engine::Screen::Width(), engine::Screen::Height()};
    m_insets = engine::Screen::SafeArea();
    if (!m_rect) return;
    m_rect->SetAnchors(InSafeArea(m_anchorMin, m_screen, m_insets),
                       InSafeArea(m_anchorMax, m_screen, m_insets));
}
