/*
 * Turns screen points into view rays cut at a ground height, and tests or limits ground points
 * against a quad. A ray is built from a near-plane point and GetCameraDir, then handed to
 * TruncatedLines. FindClosestPoint runs the four edges through the segment helpers, which end in
 * GetClosestPointOnLineSegment_Dir. The functions keep no state between calls.
 */
#include "camera/CameraTool.h"

#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/view/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace CameraRig {

namespace {

constexpr float kZeroLength = 0.00001f;

} // namespace

glm::vec3 CameraTool::GetCameraDir(const engine::Camera& camera, const glm::vec3& ScenePos) {
    const engine::Node& node = *camera.GetNode();
    if (camera.orthographic) return node.Forward();
    const glm::vec3 nearPoint = camera.ScreenToWorldPoint({ScenePos.x, ScenePos.y, camera.nearClipPlane});
    // The length does not matter to TruncatedLines, whose factor scales with it.
    return nearPoint - node.Position();
}

glm::vec3 CameraTool::TruncatedLines(const glm::vec3& OriPos, const glm::vec3& direction, float GoalY) {
    // From height 10 with direction (0, -2, 1) to height 0, t is 5 and the point lies 5 further
    // along z. The direction must have a vertical part.
    const float t = -(OriPos.y - GoalY) / direction.y;
    return OriPos + direction * t;
}

bool CameraTool::IsPointInsideQuad(const glm::vec3& point, const glm::vec3& p1, const glm::vec3& p2,
                                   const glm::vec3& p3, const glm::vec3& p4) {
    // Splits the quad along the diagonal p1-p3, so the corners must be given in order around it.
    return IsPointInsideTriangle(point, p1, p2, p3) || IsPointInsideTriangle(point, p1, p3, p4);
}

bool CameraTool::IsPointInsideTriangle(const glm::vec3& point, const glm::vec3& p1, const glm::vec3& p2,
                                       const glm::vec3& p3) {
    const glm::vec3 na = glm::cross(p2 - p1, point - p1);
    const glm::vec3 nb = glm::cross(p3 - p2, point - p2);
    const glm::vec3 nc = glm::cross(p1 - p3, point - p3);
    // The point is inside when it lies on the same side of all three edges, whichever way round
    // the corners run.
    return glm::dot(na, nb) >= 0.0f && glm::dot(nb, nc) >= 0.0f;
}

glm::vec2 CameraTool::FindClosestPoint(const glm::vec2& point, const glm::vec2& p1, const glm::vec2& p2,
                                       const glm::vec2& p3, const glm::vec2& p4) {
    const glm::vec2 edges[4][2] = {{p1, p2}, {p2, p3}, {p3, p4}, {p4, p1}};
    float best = std::numeric_limits<float>::max();
    glm::vec2 closest{0.0f};
    for (const auto& edge : edges) {
        const glm::vec2 candidate = GetClosestPointOnLineSegment(point, edge[0], edge[1]);
        const float distance = glm::distance(point, candidate);
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

glm::vec2 CameraTool::GetClosestPointOnLineSegment(const glm::vec2& point, const glm::vec2& lineStart,
                                                   const glm::vec2& lineEnd) {
    return GetClosestPointOnLineSegment_Dir(point, lineStart, lineEnd - lineStart);
}

glm::vec2 CameraTool::GetClosestPointOnLineSegment_Dir(const glm::vec2& point, const glm::vec2& lineStart,
                                                       const glm::vec2& lineDirection) {
    const float length = glm::length(lineDirection);
    // An edge without length gets a zero direction, and its start point is the result.
    const glm::vec2 unit = length > kZeroLength ? lineDirection / length : glm::vec2(0.0f);
    // Clamping keeps the result on the segment: for an edge from (0, 0) to (10, 0) and the point
    // (14, 3), t drops from 14 to 10.
    const float t = std::clamp(glm::dot(point - lineStart, unit), 0.0f, length);
    return lineStart + unit * t;
}

bool CameraTool::ScenePosOnUI(const glm::vec2& ScenePos) {
    engine::RaycastResult hit;
    return engine::EventSystem::Raycast(ScenePos, hit);
}

} // namespace CameraRig
