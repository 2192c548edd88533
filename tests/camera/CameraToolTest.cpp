/*
 * Checks the plane geometry behind the camera bounds: an area's inner and outer corners, point
 * tests against quads and triangles, and nearest points on edges. An area turns its corners into
 * world points once and keeps them until it is refreshed; the static helpers take such corners in
 * the order right bottom, left bottom, left top, right top. The last test covers a line cut at a
 * given height.
 */
#include "camera/CameraTool.h"
#include "camera/ViewableCameraArea.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Node.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using CameraRig::CameraTool;
using CameraRig::ViewableCameraArea;

// The inside tests take 3D points, so the area's two coordinates go into x and y with z left at 0.
glm::vec3 Flat(glm::vec2 p) {
    return {p.x, p.y, 0.0f};
}

// A default area on a node at the origin.
class CameraViewableCameraArea : public ::testing::Test {
protected:
    CameraViewableCameraArea() {
        node = engine.GetScene().CreateNode("Area");
        area = node->AddComponent<ViewableCameraArea>();
    }
    bool Inside(glm::vec2 p) {
        const auto& c = area->GetInnerPoints(false);
        return CameraTool::IsPointInsideQuad(Flat(p), Flat(c[0]), Flat(c[1]), Flat(c[2]), Flat(c[3]));
    }

    engine::Engine engine;
    engine::Node* node = nullptr;
    ViewableCameraArea* area = nullptr;
};

TEST_F(CameraViewableCameraArea, DefaultInnerAreaHoldsTheOriginAndLimitsAPointToItsRightEdge) {
    EXPECT_TRUE(Inside({0, 0}));
    EXPECT_FALSE(Inside({20, 0}));
    const auto& c = area->GetInnerPoints(false);
    // The right edge is vertical at x = 13.7, so the nearest point keeps y = 0 and only x changes.
    const glm::vec2 nearest = CameraTool::FindClosestPoint({20, 0}, c[0], c[1], c[2], c[3]);
    EXPECT_FLOAT_EQ(nearest.x, 13.7f);
    EXPECT_FLOAT_EQ(nearest.y, 0.0f);
}

TEST_F(CameraViewableCameraArea, OuterCornersLieEdgeRangeOutAlongTheDiagonals) {
    // The direction runs from the left top corner to the right bottom one, about (0.379, -0.925).
    // Ten units along it put the outer corner near (17.5, -24.3).
    const glm::vec2 away = glm::normalize(glm::vec2(13.7f, -15.0f) - glm::vec2(-8.0f, 38.0f));
    const glm::vec2 outer = area->OuterRightBot();
    EXPECT_NEAR(glm::distance(outer, glm::vec2(13.7f, -15.0f)), 10.0f, 1e-4f);
    EXPECT_NEAR(outer.x, 13.7f + away.x * 10.0f, 1e-4f);
    EXPECT_NEAR(outer.y, -15.0f + away.y * 10.0f, 1e-4f);
    // A corner that sits on its opposite corner does not move.
    area->innerRightBot = area->innerLeftTop;
    EXPECT_EQ(area->OuterRightBot(), area->innerLeftTop);
}

TEST_F(CameraViewableCameraArea, CornersAreWorldPointsCachedUntilRefreshed) {
    // The height of 7 plays no part: a corner's second coordinate is added to the node's z, so -15
    // becomes 35.
    node->SetPosition({100, 7, 50});
    const auto& inner = area->GetInnerPoints(false);
    EXPECT_EQ(inner[0], glm::vec2(113.7f, 35.0f));
    EXPECT_EQ(inner[2], glm::vec2(92.0f, 88.0f));
    // Copied by value, so it can still be compared after the node moves and the points are
    // refreshed. OuterLeftBot is relative to the node, hence the added position.
    const glm::vec2 outerLeftBot = area->GetOuterPoints(false)[1];
    EXPECT_EQ(outerLeftBot, glm::vec2(100, 50) + area->OuterLeftBot());

    node->SetPosition({0, 0, 0});
    // Moving the node does not update the points; the old ones are returned until
    // RefreshAreaPoints is called.
    EXPECT_EQ(area->GetInnerPoints(false)[0], glm::vec2(113.7f, 35.0f));
    EXPECT_EQ(area->GetOuterPoints(false)[1], outerLeftBot);
    area->RefreshAreaPoints();
    EXPECT_EQ(area->GetInnerPoints(false)[0], glm::vec2(13.7f, -15.0f));
    EXPECT_EQ(area->GetOuterPoints(false)[1], area->OuterLeftBot());
}

TEST(CameraCameraTool, PointsOnAnEdgeOrCornerAreInsideTheQuad) {
    const glm::vec3 a{10, -10, 0}, b{-10, -10, 0}, c{-10, 10, 0}, d{10, 10, 0};
    struct Case {
        glm::vec2 p;
        bool inside;
    };
    for (const Case& k : {Case{{0, 0}, true}, Case{{10, 0}, true}, Case{{-10, 5}, true}, Case{{0, 10}, true},
                          Case{{10, 10}, true}, Case{{3, -3}, true}, Case{{10.01f, 0}, false},
                          Case{{0, -10.01f}, false}, Case{{-11, 11}, false}}) {
        EXPECT_EQ(CameraTool::IsPointInsideQuad(Flat(k.p), a, b, c, d), k.inside) << k.p.x << "," << k.p.y;
    }
    EXPECT_TRUE(CameraTool::IsPointInsideTriangle({0, -10, 0}, a, b, c));
    // The triangle covers the half of the square on b's side of that diagonal; (5, 5) is in d's
    // half.
    EXPECT_FALSE(CameraTool::IsPointInsideTriangle({5, 5, 0}, a, b, c));
}

TEST(CameraCameraTool, NearestPointsOnSegmentsAndOnTheBoundary) {
    // Both ends are equal, so there is no direction to project on, and the shared end is the
    // answer.
    EXPECT_EQ(CameraTool::GetClosestPointOnLineSegment({5, 5}, {1, 2}, {1, 2}), glm::vec2(1, 2));
    EXPECT_EQ(CameraTool::GetClosestPointOnLineSegment({5, 5}, {0, 0}, {10, 0}), glm::vec2(5, 0));
    // Projections that fall before the start or past the end are held at that end.
    EXPECT_EQ(CameraTool::GetClosestPointOnLineSegment({-5, 5}, {0, 0}, {10, 0}), glm::vec2(0, 0));
    EXPECT_EQ(CameraTool::GetClosestPointOnLineSegment({15, -5}, {0, 0}, {10, 0}), glm::vec2(10, 0));
    EXPECT_EQ(CameraTool::GetClosestPointOnLineSegment_Dir({15, -5}, {0, 0}, {0, 4}), glm::vec2(0, 0));
    EXPECT_EQ(CameraTool::GetClosestPointOnLineSegment_Dir({1, 3}, {0, 0}, {0, 4}), glm::vec2(0, 3));

    const glm::vec2 p1{10, -10}, p2{-10, -10}, p3{-10, 10}, p4{10, 10};
    // From the centre every edge is 10 away: the first edge wins.
    EXPECT_EQ(CameraTool::FindClosestPoint({0, 0}, p1, p2, p3, p4), glm::vec2(0, -10));
    EXPECT_EQ(CameraTool::FindClosestPoint({-20, 3}, p1, p2, p3, p4), glm::vec2(-10, 3));
    // Beyond a corner, both edges that meet there give the corner itself.
    EXPECT_EQ(CameraTool::FindClosestPoint({20, 20}, p1, p2, p3, p4), glm::vec2(10, 10));
}

TEST(CameraCameraTool, TruncatedLinesMeetsTheHeightAlongTheLine) {
    // The height must drop from 10 to 4 at -2 per step, which takes 3 steps: x = 1 + 3 and z = 2 +
    // 9.
    const glm::vec3 p = CameraTool::TruncatedLines({1, 10, 2}, {1, -2, 3}, 4);
    EXPECT_EQ(p, glm::vec3(4, 4, 11));
}

} // namespace
