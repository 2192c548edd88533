/*
 * Computes the world corners of an area from its node's ground position and the configured
 * offsets, and keeps them until a reset. CameraController blends two areas by corner index, so
 * both lists must keep the same order.
 */
#include "camera/ViewableCameraArea.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

#include <glm/geometric.hpp>

namespace CameraRig {

namespace {

constexpr float kZeroLength = 0.00001f;

} // namespace

// With the default corners, right bottom (13.7, -15) against left top (-8, 38) gives a diagonal
// about 57.3 long; 10 units along it lead to about (17.5, -24.3). Coinciding corners stay in
// place.
glm::vec2 ViewableCameraArea::Outer(const glm::vec2& corner, const glm::vec2& opposite) const {
    const glm::vec2 diagonal = corner - opposite;
    const float length = glm::length(diagonal);
    const glm::vec2 outward = length > kZeroLength ? diagonal / length : glm::vec2(0.0f);
    return corner + outward * EdgeRange;
}

glm::vec2 ViewableCameraArea::NodeGround() const {
    const glm::vec3 p = GetNode()->Position();
    return {p.x, p.z};
}

const std::vector<glm::vec2>& ViewableCameraArea::GetInnerPoints(bool reset) {
    // The returned reference is to the cache itself, so a later reset changes what the caller
    // sees.
    if (!reset && !basePoints.empty()) return basePoints;
    const glm::vec2 origin = NodeGround();
    basePoints = {origin + innerRightBot, origin + innerLeftBot, origin + innerLeftTop,
                  origin + innerRightTop};
    return basePoints;
}

const std::vector<glm::vec2>& ViewableCameraArea::GetOuterPoints(bool reset) {
    if (!reset && !expandedPoints.empty()) return expandedPoints;
    const glm::vec2 origin = NodeGround();
    expandedPoints = {origin + OuterRightBot(), origin + OuterLeftBot(), origin + OuterLeftTop(),
                      origin + OuterRightTop()};
    return expandedPoints;
}

// Call this after changing the offsets or EdgeRange too, as both lists hold finished positions.
void ViewableCameraArea::RefreshAreaPoints() {
    GetInnerPoints(true);
    GetOuterPoints(true);
}

void ViewableCameraArea::Reflect(engine::Fields& f) {
    f.Enum("areaType", areaType);
    f.Field("EdgeRange", EdgeRange);
    f.Field("innerRightBot", innerRightBot);
    f.Field("innerLeftBot", innerLeftBot);
    f.Field("innerLeftTop", innerLeftTop);
    f.Field("innerRightTop", innerRightTop);
}

} // namespace CameraRig
