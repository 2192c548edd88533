#pragma once

#include "engine/scene/Component.h"
#include "engine/view/LiveList.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class Sprite;

// A sprite drawn in the world in its node's x-y plane, centred, sprite pixels / pixelsPerUnit in size.
// Under a canvas it draws in the interface pass, ordered with the canvases by sorting order.
class SpriteRenderer final : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f};
    int sortingOrder = 0;

    // World-unit size before the node's scale; zero without a sprite.
    glm::vec2 Size() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot m_live; // in LiveList<SpriteRenderer>
};

} // namespace engine
