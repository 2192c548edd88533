#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace CameraRig {

// Geometry of the camera rig: view rays, ground-plane intersections, point-in-quad tests and nearest
// boundary points. Ground points in 2D are (x, z) of the world written as (x, y).
class CameraTool {
public:
    CameraTool() = delete;

    // The view direction through a screen point: the camera's forward axis when orthographic, else the
    // point on the near plane minus the camera's position (not normalised). ScenePos.z is not used.
    static glm::vec3 GetCameraDir(const engine::Camera& camera, const glm::vec3& ScenePos);
    // The point of the line through OriPos along direction at height GoalY.
    static glm::vec3 TruncatedLines(const glm::vec3& OriPos, const glm::vec3& direction, float GoalY);

    // Same-side tests with 3D cross products; points on an edge are inside.
    static bool IsPointInsideQuad(const glm::vec3& point, const glm::vec3& p1, const glm::vec3& p2,
                                  const glm::vec3& p3, const glm::vec3& p4);
    static bool IsPointInsideTriangle(const glm::vec3& point, const glm::vec3& p1, const glm::vec3& p2,
                                      const glm::vec3& p3);

    // The nearest point on the boundary p1-p2-p3-p4-p1; an earlier edge wins a tie.
    static glm::vec2 FindClosestPoint(const glm::vec2& point, const glm::vec2& p1, const glm::vec2& p2,
                                      const glm::vec2& p3, const glm::vec2& p4);
    static glm::vec2 GetClosestPointOnLineSegment(const glm::vec2& point, const glm::vec2& lineStart,
                                                  const glm::vec2& lineEnd);
    // The segment from lineStart to lineStart + lineDirection.
    static glm::vec2 GetClosestPointOnLineSegment_Dir(const glm::vec2& point, const glm::vec2& lineStart,
                                                      const glm::vec2& lineDirection);

    // Whether any UI ray caster hits the screen point.
    static bool ScenePosOnUI(const glm::vec2& ScenePos);
};

} // namespace CameraRig
