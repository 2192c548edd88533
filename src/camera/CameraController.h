#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Node;
} // namespace engine

namespace CameraRig {

class ViewableCameraArea;

// Drives the engine camera on its own node over a ground plane: drag panning, wheel or pinch zoom
// between two sizes, bounds from two viewable areas interpolated by zoom (optionally with an elastic
// outer edge), smooth follow of a target, focus moves and shakes. "Size" is the orthographic size of an
// orthographic camera and the vertical field of view of a perspective one.
class CameraController : public engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    // Phones zoom by pinching; the desktop zooms with the wheel.
#if defined(__ANDROID__)
    static constexpr bool BuiltForMobile = true;
#else
    static constexpr bool BuiltForMobile = false;
#endif
    static inline bool isMobilePlatform = BuiltForMobile;
    // The wheel axis per wheel step that RollerSensitivity is tuned for.
    static constexpr float ScrollWheelAxisPerStep = 0.1f;

    bool OpenCameraUpdate = true;
    bool OpenCameraDrag = true;
    bool OpenCameraZoom = true;
    bool OpenCameraFollow = false;
    bool EnableViewBlockRange = false;
    ViewableCameraArea* AreaMaxSize = nullptr;
    ViewableCameraArea* AreaMinSize = nullptr;
    float minGraphicSize = 15.0f;
    float maxGraphicSize = 40.0f;
    float RollerSensitivity = 40.0f;
    float zoomSmoothSpeed = 10.0f;
    float BaseY = 0.0f;
    float moveSmoothSpeed = 10.0f;
    bool OpenDragAtPointUI = true;
    bool OpenEasing = false;
    engine::Node* followTarget = nullptr;
    float smoothTime = 0.12f;
    engine::Camera* m_camera = nullptr;

    // The target size, read and set without clamping.
    float OrSize() const {
        return orSize;
    }
    void SetOrSize(float value) {
        orSize = value;
    }

    // Moves the camera so that the ground point FocusGoal shows at the screen point given as fractions
    // of the screen; dragging is blocked until it arrives.
    void FocusMove(const glm::vec3& FocusGoal, const glm::vec2& ScenePosRate);
    void FocusMove(const glm::vec3& FocusGoal) {
        FocusMove(FocusGoal, {0.5f, 0.5f});
    }
    void StopFocus();
    void SetCameraView(float value);
    void SetCameraPos(glm::vec3 pos, bool isAllowOuter);
    void SetFollowTarget(engine::Node* _target, bool init);
    void ShakeCameraPosition(float duration, float strength);
    // The engine camera and this component together.
    void EnableCamera(bool isEnable);

    const glm::vec3& TargetPos() const {
        return targetPos;
    }
    bool InDrag() const {
        return inDrag;
    }
    bool IsZooming() const {
        return isZooming;
    }
    bool InnerBlockDrag() const {
        return innerBlockDrag;
    }
    bool ZoomLimitEasing() const {
        return zoomLimitEasing;
    }

    // The camera's actual size.
    float CurrentSize() const;
    // The corners of the bounds at the current size, in QuadCorner order (world x, z).
    void InnerCorners(glm::vec2 (&corners)[4]) const;
    void OuterCorners(glm::vec2 (&corners)[4]) const;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SetSize(float size);
    float ZoomRate() const;
    void Corners(bool outer, glm::vec2 (&corners)[4]) const;
    glm::vec3 GroundPoint(const glm::vec2& screen, float y) const;
    bool IsOutOfArea(const glm::vec3& pos, bool outer) const;
    glm::vec3 LimitToArea(const glm::vec3& pos, bool outer) const;
    void PushTargetIntoInnerArea();

    void DragStep();
    void ZoomStep();
    void WheelStep();
    void PinchStep();
    void FollowStep();

    bool inDrag = false;
    glm::vec3 DragPos{0.0f};
    glm::vec3 targetPos{0.0f};
    bool innerBlockDrag = false;
    bool zoomLimitEasing = false;
    glm::vec3 velocity{0.0f};
    glm::vec3 offsetPos{0.0f};
    float InitDistance = 0.0f;
    bool isZooming = false;
    float orSize = 0.0f;
};

} // namespace CameraRig
