/*
 * Lists enabled sprite renderers in LiveList, and works out a sprite's world size from its pixels.
 */
#include "engine/view/SpriteRenderer.h"

#include "engine/scene/Fields.h"
#include "engine/view/LiveList.h"
#include "engine/view/Sprite.h"

namespace engine {

SpriteRenderer::~SpriteRenderer() {
    LiveList<SpriteRenderer>::Remove(m_live);
}

void SpriteRenderer::OnEnable() {
    LiveList<SpriteRenderer>::Add(this, m_live);
}
void SpriteRenderer::OnDisable() {
    LiveList<SpriteRenderer>::Remove(m_live);
}

glm::vec2 SpriteRenderer::Size() const {
    // A missing sprite or a scale that cannot be divided by gives no size. Otherwise 200 × 100
    // pixels at 100 per unit measure 2 × 1.
    if (!sprite || sprite->pixelsPerUnit <= 0.0f) return glm::vec2(0.0f);
    return glm::vec2(static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())) /
           sprite->pixelsPerUnit;
}

void SpriteRenderer::Reflect(Fields& f) {
    f.AssetRef("sprite", sprite);
    f.Field("color", color);
    f.Field("sortingOrder", sortingOrder);
}

} // namespace engine
