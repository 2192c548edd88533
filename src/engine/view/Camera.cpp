/*
 * Maps points between world, camera, viewport and screen space, builds the view and projection
 * matrices, and keeps the enabled cameras in a shared list. World points pass through camera space
 * and the viewport to reach the screen, and screen points take the same path backwards. The point
 * conversions compute the projection themselves through HalfHeightAt instead of using
 * ProjectionMatrix, so a change to one must be matched in the other. Screen's size is read at each
 * call, so nothing here goes stale after a resize.
 */
#include "engine/view/Camera.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/view/LiveList.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

namespace engine {

const char* Name(CameraClear clear) {
    switch (clear) {
    case CameraClear::Color:
        return "Color";
    case CameraClear::Depth:
        return "Depth";
    case CameraClear::Nothing:
        return "Nothing";
    }
    // Reached only by a value outside the enum.
    return "Color";
}

// The list holds raw pointers, so a camera must leave it before it dies. After OnDisable this does
// nothing, as the slot is already empty.
Camera::~Camera() {
    LiveList<Camera>::Remove(m_live);
}

Camera* Camera::Main() {
    const std::vector<Camera*>& all = LiveList<Camera>::All();
    for (Camera* c : all)
        if (c->GetNode()->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

// This is the list itself, not a copy: a caller that enables or disables cameras while walking it
// needs its own copy.
const std::vector<Camera*>& Camera::AllCameras() {
    return LiveList<Camera>::All();
}

void Camera::OnEnable() {
    LiveList<Camera>::Add(this, m_live);
}
void Camera::OnDisable() {
    LiveList<Camera>::Remove(m_live);
}

// A screen without height counts as square, which avoids a division by zero.
float Camera::Aspect() const {
    const int h = Screen::Height();
    return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.0f;
}

// The pose leaves out the node's scale, so a scaled node does not stretch the view.
glm::mat4 Camera::ViewMatrix() const {
    const Node* n = GetNode();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), n->Position()) * glm::mat4_cast(n->Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        // With size 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

// Half the visible height at distance z: 60 degrees at z = 10 gives 10 * tan(30°), about 5.77. In
// perspective it is negative behind the camera.
float Camera::HalfHeightAt(float z) const {
    return orthographic ? orthographicSize : z * std::tan(glm::radians(fieldOfView) * 0.5f);
}

glm::vec3 Camera::ViewportToCamera(const glm::vec3& v) const {
    const float halfH = HalfHeightAt(v.z);
    return {(v.x * 2.0f - 1.0f) * halfH * Aspect(), (v.y * 2.0f - 1.0f) * halfH, v.z};
}

glm::vec3 Camera::CameraToViewport(const glm::vec3& local) const {
    float z = local.z;
    // A point in the camera's plane has no projection; keep the result finite.
    if (!orthographic && std::fabs(z) < 1e-6f) z = z < 0.0f ? -1e-6f : 1e-6f;
    // Behind a perspective camera halfH is negative and x and y come out mirrored, so callers must
    // check the sign of the returned z, which is the original one and not the nudged one.
    const float halfH = HalfHeightAt(z);
    return {0.5f + 0.5f * local.x / (halfH * Aspect()), 0.5f + 0.5f * local.y / halfH, local.z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Node* n = GetNode();
    return CameraToViewport(glm::inverse(n->Rotation()) * (world - n->Position()));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// In perspective z must not be 0, or every pixel gives the camera's own position.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Node* n = GetNode();
    return n->Position() + n->Rotation() * ViewportToCamera(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {w > 0.0f ? s.x / w : 0.0f, h > 0.0f ? s.y / h : 0.0f, s.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // The perspective direction runs from the camera through the near-plane point, so
    // nearClipPlane must not be 0: there would be no length to normalize.
    ray.direction = orthographic ? GetNode()->Forward() : glm::normalize(ray.origin - GetNode()->Position());
    return ray;
}

void Camera::Reflect(Fields& f) {
    f.Field("orthographic", orthographic);
    f.Field("fieldOfView", fieldOfView);
    f.Field("orthographicSize", orthographicSize);
    f.Field("nearClipPlane", nearClipPlane);
    f.Field("farClipPlane", farClipPlane);
    f.Field("depth", depth);
    f.Field("backgroundColor", backgroundColor);
    f.Field("cullingMask", cullingMask);
    // The enum travels as text, starting from the current name. An unknown name is logged and
    // leaves clearFlags as it was.
    std::string clear = Name(clearFlags);
    f.Field("clearFlags", clear);
    if (clear == "Color")
        clearFlags = CameraClear::Color;
    else if (clear == "Depth")
        clearFlags = CameraClear::Depth;
    else if (clear == "Nothing")
        clearFlags = CameraClear::Nothing;
    else
        Log::Error("Camera clearFlags must be \"Color\", \"Depth\" or \"Nothing\", not \"" + clear + "\"");
}

} // namespace engine
