/*
 * Draws a pulsing red border over the battle screen, built the first time it is asked for. Show is
 * the switch: it has Make create one stretched image under the main scene's normal panel, then
 * turns that node on or off. While shown, Update moves the alpha along a cosine each frame, and
 * Alpha reports the result. The image pointer, the shown flag and the pulse time are the state
 * they share.
 */
#include "battle/DangerVignette.h"

#include "engine/assets/Parts.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Image.h"
#include "engine/view/Sprite.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

[[maybe_unused]] const engine::TemplateRequires& kScene = engine::TemplateRequires::Register(
    {.owner = "DangerVignette", .templates = {"Scene/Main"}, .children = {"UIRoot/NormalPanel"}});

// Clear in the middle, danger red (#E5483A) toward the edges and most in the corners; stretched over
// the screen, so a small picture is enough.
std::shared_ptr<engine::Sprite> EdgeSprite() {
    constexpr int w = 72, h = 128;
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres are mapped to -1..1 on both axes, so the fade has the same proportions
            // however the picture is stretched.
            const float dx = (static_cast<float>(x) + 0.5f) / w * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / h * 2.0f - 1.0f;
            // Distance to the nearer edge, softened toward the corners.
            const float edge =
                std::max(std::abs(dx), std::abs(dy)) * 0.7f + std::sqrt(dx * dx + dy * dy) * 0.3f;
            // The fade starts at edge 0.5 and is full at 1. At dx 0.75, dy 0 the edge is 0.75, the
            // clamp gives 0.5, and 0.5 to the power 1.6 is about 0.33, stored as 84.
            const float a = std::pow(std::clamp((edge - 0.5f) / 0.5f, 0.0f, 1.0f), 1.6f);
            std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = 229;
            p[1] = 72;
            p[2] = 58;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    return engine::Sprite::FromImage("generated/danger_edge", std::move(image));
}

} // namespace

// Builds the image once; later calls return true at the first line. False means the scene or its
// panel was not found, and nothing has been created by then.
bool DangerVignette::Make() {
    if (m_image) return true;
    engine::Node* main = GetNode()->GetScene().FindRoot("Main");
    if (!main) return false;
    const engine::Parts parts(kScene, *main);
    engine::Node* canvas = parts.Child("UIRoot/NormalPanel");
    if (!canvas) return false;
    engine::Node* node = GetNode()->GetScene().CreateNode("DangerEdge", canvas);
    node->SetLayer(canvas->Layer());
    node->SetAsFirstSibling();
    auto* rect = node->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    m_image = node->AddComponent<engine::UiImage>();
    m_image->sprite = EdgeSprite();
    m_image->raycastTarget = false;
    m_image->SetAlpha(0.0f);
    node->SetActive(false);
    return true;
}

void DangerVignette::Show(bool show) {
    if (show == m_shown) return;
    // A failed Make leaves m_shown false, so the next Show(true) tries again.
    if (show && !Make()) return;
    m_shown = show;
    // Time 0 is the low point of the wave, so each showing starts at kLow without a jump.
    m_time = 0.0f;
    if (m_image) {
        m_image->SetAlpha(show ? kLow : 0.0f);
        m_image->GetNode()->SetActive(show);
    }
}

float DangerVignette::Alpha() const {
    return m_shown && m_image ? m_image->color.a : 0.0f;
}

void DangerVignette::Update() {
    if (!m_shown || !m_image) return;
    // Unscaled: a paused battle still warns.
    m_time = std::fmod(m_time + engine::Time::UnscaledDeltaTime(), kPulse);
    // The wave runs from 0 up to 1 and back over one pulse: at 0.2 s of 0.8 it is 0.5, alpha
    // 0.775; at 0.4 s it is 1, alpha 1.
    const float wave = 0.5f - 0.5f * std::cos(m_time / kPulse * glm::two_pi<float>());
    m_image->SetAlpha(kLow + (kHigh - kLow) * wave);
}
