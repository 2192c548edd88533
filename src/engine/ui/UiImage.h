#pragma once

#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace engine {

class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A corner of the triangles an image is drawn with: position in the node's local canvas units,
// uv across the sprite (0..1; the renderer maps it into the sprite's atlas rectangle).
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
};

// A UI image: a sprite (or plain colour when there is none) drawn over the rectangle; a filled one shows
// only the fillAmount part of it.
class UiImage final : public Graphic {
    ENGINE_COMPONENT(UiImage)
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple; // authored as "imageType": "type" names the component
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Fits the sprite inside the rectangle keeping its aspect ratio (around the pivot).
    bool preserveAspect = false;

    float FillAmount() const { return m_fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's own pixel size (nothing without a sprite).
    void SetNativeSize();

    // The triangles to draw (three vertices each), replacing out's contents; empty when nothing shows.
    void BuildMesh(std::vector<UiVertex>& out) const;

    void Reflect(Fields& f) override;

private:
    float m_fillAmount = 1.0f;
};

} // namespace engine
