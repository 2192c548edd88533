#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode {
    ScreenSpaceCamera, // fills the screen, drawn by `worldCamera` in the UI pass (above the 3D scene)
    WorldSpace,        // placed in the world by its node; `worldCamera` is its event camera
};

// The root of a UI tree. Its node's x–y plane holds the UI, one canvas unit per reference pixel, so
// node->TransformPoint(localUiPoint) is a world position (flying icons move in that plane).
// Screen space: the canvas rectangle is the screen divided by the scale factor (CanvasScaler on the
// same node, else 1), centred on the node; with a camera, the node is put `planeDistance` in front of
// it, facing it, scaled so that canvas units land on the right pixels. World space: the node's own
// transform and the RectTransform's sizeDelta place it. A Canvas below another Canvas is part of it.
class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    // Screen-space canvases draw in ascending sort order (later ones on top); hit tests go the other way.
    int sortOrder = 0;
    Camera* worldCamera = nullptr;
    // A world-space canvas whose camera lives outside its template names it by its path from the scene
    // root ("Main/CameraCtrl/CityCamera"); used while worldCamera is not set.
    std::string eventCamera;
    float planeDistance = 100.0f;

    // worldCamera, else the camera eventCamera names; in world space, else the main camera.
    Camera* EventCamera() const;

    // Screen pixels per canvas unit (screen space); 1 in world space.
    float ScaleFactor() const;
    // Applies the screen size, the scaler and the camera to the canvas rectangle and its node, then
    // re-lays its children when the size changed. The event system calls it at the start of every frame.
    void Refresh();
    static void RefreshAll();

    bool IsRootCanvas() const;
    RectTransform* GetRectTransform() const;

    // Screen space only: a screen pixel position as a point in the canvas node's local units.
    glm::vec2 ScreenToCanvasPoint(glm::vec2 screen) const;
    // A world position on the screen (pixels, origin bottom-left; z = distance in front of the camera).
    // World-space canvases need their camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // Enabled canvases (nested ones included) in the order they were enabled.
    static const std::vector<Canvas*>& Active();
    // Enabled root canvases in drawing order: screen space by ascending sort order (ties: enabling order),
    // and world-space ones first, since the 3D pass draws them before the UI pass. Allocates nothing once
    // `out` has the room, so the renderer asks every frame.
    static void InDrawOrder(std::vector<Canvas*>& out);

    // Calls f(graphic, groupAlpha) for every active, enabled graphic of this canvas in drawing order
    // (depth first, children in sibling order; later ones on top). groupAlpha is the product of the
    // enabled CanvasGroup alphas from the canvas down to the graphic's node.
    template <class F>
    void VisitGraphics(F&& f) const {
        Visit(*GetNode(), 1.0f, f);
    }

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    static void Visit(const Node& node, float alpha, F& f) {
        if (!node.ActiveInHierarchy()) return;
        for (const auto& c : node.Components()) {
            if (auto* group = ComponentAs<CanvasGroup>(c.get()); group && group->Enabled())
                alpha *= group->alpha;
        }
        if (Graphic* g = node.GetComponent<Graphic>(); g && g->Enabled()) f(*g, alpha);
        for (const Node* child : node.Children()) Visit(*child, alpha, f);
    }

    // What the node was last placed from, so an unchanged frame touches no transform.
    struct Placement {
        glm::vec3 cameraPosition{0.0f};
        glm::vec4 cameraRotation{0.0f};
        glm::vec2 screen{0.0f};
        float scale = 0.0f;
        float planeDistance = 0.0f;
        const Camera* camera = nullptr;
        bool operator==(const Placement&) const = default;
    };
    void PlaceInFrontOf(const Camera& camera, glm::vec2 screen, float scale);

    Placement m_placement;
    mutable NodeRef m_eventCameraNode;
    mutable Camera* m_eventCamera = nullptr;
};

} // namespace engine
