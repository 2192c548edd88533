#pragma once

#include "engine/anim/AnimatedColor.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class Canvas;
class Material;
class RectTransform;

// Something drawn on a canvas over its node's RectTransform rectangle: the base of UiImage and Text.
// The renderer draws it with color (alpha times the CanvasGroup alphas above it) and, when set, its material.
class Graphic : public Component, public AnimatedColor {
public:
    glm::vec4 color{1.0f};
    // Whether pointer hits stop at this graphic.
    bool raycastTarget = true;
    // Null: the renderer's default UI material.
    std::shared_ptr<Material> material;

    void SetAlpha(float a) { color.a = a; }
    // Keeps the alpha.
    void SetRGB(const glm::vec3& rgb) { color = glm::vec4(rgb, color.a); }

    RectTransform* GetRectTransform() const;
    // The root canvas this graphic is drawn on, or null.
    Canvas* GetCanvas() const;
    // The product of the enabled CanvasGroup alphas from the node up to its canvas.
    float GroupAlpha() const;

    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }

    // A final test of a hit inside the rectangle (point in the node's local units).
    virtual bool IsRaycastLocationValid(glm::vec2 localPoint) const;

    void Reflect(Fields& f) override;
};

} // namespace engine
