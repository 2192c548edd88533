#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Camera;
class Canvas;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
    Graphic* graphic = nullptr;
    class GraphicRaycaster* raycaster = nullptr;
    glm::vec3 worldPosition{0.0f};
    // Depth of the hit in front of the event camera (0 without a camera).
    float distance = 0.0f;
};

// Hit-tests the graphics of the canvas on its node. Standard tests: the graphic is active and enabled,
// a raycast target, not under a CanvasGroup that blocks no raycasts or has alpha 0, the point is in
// its rectangle and the graphic's own test passes. Only the topmost graphic (last in drawing order)
// is returned. Subclasses can change the event camera and add a last test (a far-plane check).
class GraphicRaycaster : public Component {
    ENGINE_COMPONENT(GraphicRaycaster)
public:
    ~GraphicRaycaster() override;

    // The topmost graphic under the screen point (pixels, origin bottom-left).
    virtual bool Raycast(glm::vec2 screenPoint, RaycastResult& hit);
    // The canvas's worldCamera.
    virtual Camera* EventCamera() const;

    Canvas* GetCanvas() const;

    // Enabled ray casters, in the order they were enabled.
    static const std::vector<GraphicRaycaster*>& Active();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The last say over a candidate that passed the standard tests.
    virtual bool AcceptsHit(const RaycastResult&) const { return true; }
};

} // namespace engine
