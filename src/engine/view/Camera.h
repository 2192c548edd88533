#pragma once

#include "engine/scene/Component.h"
#include "engine/view/LiveList.h"
#include "engine/view/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

// What a camera clears before it draws: colour and depth, depth only (it draws over the cameras
// before it), or nothing.
enum class CameraClear { Color, Depth, Nothing };

// A view into the scene: perspective or orthographic, looking along its node's forward (+z) axis,
// covering the whole screen. Screen points are pixels with the origin at the bottom-left; their z is
// the distance in front of the camera along its forward axis. Viewport points run from 0 to 1.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    ~Camera() override;

    // The enabled camera tagged "MainCamera", else the first enabled camera, else null.
    static Camera* Main();
    // Enabled cameras on active nodes, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the vertical extent in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f; // cameras draw in increasing depth
    CameraClear clearFlags = CameraClear::Color;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1; // bit per layer; -1 sees every layer

    float Aspect() const;
    bool SeesLayer(int layer) const { return (static_cast<unsigned>(cullingMask) >> layer) & 1u; }

    // World to camera space (x right, y up, z forward) and camera space to GL clip space.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // (x, y) in pixels, z = distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // Starts on the near plane; perspective rays fan out from the camera, orthographic ones run along
    // its forward axis.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot m_live; // in LiveList<Camera>
    // Camera-space point for a viewport point at depth z.
    glm::vec3 ViewportToCamera(const glm::vec3& viewport) const;
    glm::vec3 CameraToViewport(const glm::vec3& local) const;
    float HalfHeightAt(float z) const;
};

const char* Name(CameraClear clear);

} // namespace engine
