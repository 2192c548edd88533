/*
 * Checks the camera's conversions between world, viewport and screen space, its rays and matrices,
 * and how the main camera is picked. The fixture creates cameras as components in an engine's
 * scene, and the tests compare results with hand-computed edges or with a second route to the same
 * point. Screen points have their origin at the bottom left, and z carries the depth in front of
 * the camera in world units. Unless a test sets the size, the expected pixels are those of a 540 x
 * 960 screen.
 */
#include "engine/view/Camera.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Camera;

class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(const char* name = "cam") {
        engine::Node* n = scene.CreateNode(name);
        return n->AddComponent<Camera>();
    }
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, PerspectiveMapsTheViewEdgesToTheScreenEdges) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 60.0f;
    // Half of the 60 degree view angle at depth 10: 10 * tan(30) is about 5.77, the height seen at
    // the top edge.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({0, top, 10}), {270, 960, 10}, 1e-2f);
    // The width follows the aspect ratio: 5.77 * 540 / 960 is about 3.25, which lands on the left
    // edge.
    ExpectNear(cam->WorldToScreenPoint({-top * 540.0f / 960.0f, -top, 10}), {0, 0, 10}, 1e-2f);
    ExpectNear(cam->WorldToViewportPoint({0, top, 10}), {0.5f, 1.0f, 10}, 1e-5f);
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -4}).z, 0.0f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 5, 3}), {270, 960, 3}, 1e-3f);
    // Half the width is 5 * 540 / 960 = 2.8125. The depths 3 and 7 differ, as distance does not
    // change the scale here.
    ExpectNear(cam->WorldToScreenPoint({5 * 540.0f / 960.0f, -5, 7}), {540, 0, 7}, 1e-3f);
    const engine::Ray ray = cam->ScreenPointToRay({0, 0});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-6f);
    ExpectNear(ray.origin, {-5 * 540.0f / 960.0f, -5, cam->nearClipPlane}, 1e-4f);
}

// Posed cameras of both kinds: a world point maps to a screen point whose ray passes through it, and
// the screen point at that depth maps back to the world point.
TEST_F(CameraTest, ScreenConversionsRoundTrip) {
    struct Case {
        bool ortho;
        glm::vec3 position;
        glm::vec3 euler;
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}},      {false, {3, 12, -9}, {40, 25, 0}},
        {false, {-2, 5, 4}, {15, 200, 10}}, {true, {0, 20, -20}, {45, 0, 0}},
        {true, {7, 3, 1}, {30, 300, 5}},
    };
    const glm::vec3 points[] = {{0, 0, 6}, {1.5f, -0.5f, 8}, {-3, 2, 12}, {4, 1, 3}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera();
        cam->orthographic = c.ortho;
        cam->GetNode()->SetPosition(c.position);
        cam->GetNode()->SetEulerAngles(c.euler);
        for (const glm::vec3& local : points) {
            // Points placed in front of the camera.
            const glm::vec3 world = cam->GetNode()->TransformPoint(local);
            const glm::vec3 screen = cam->WorldToScreenPoint(world);
            // The node is given no scale, so the local z is the depth.
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);
            const engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            const glm::vec3 toPoint = world - ray.origin;
            // Splits the offset into a part along the ray and a remainder, whose length is the
            // distance of the point from the ray. The dot product gives a true length only because
            // the direction is a unit vector.
            const float along = glm::dot(toPoint, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f) << "ortho " << c.ortho;
            // The ray starts on the near plane.
            EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
        }
        cam->GetNode()->Destroy();
    }
}

// The matrices the renderer uses agree with the point conversions.
TEST_F(CameraTest, ViewProjectionMatchesViewportPoints) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera();
        cam->orthographic = ortho;
        cam->GetNode()->SetPosition({1, 4, -6});
        cam->GetNode()->SetEulerAngles({20, 10, 0});
        const glm::vec3 world(2, 1, 5);
        const glm::vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * glm::vec4(world, 1);
        const glm::vec3 viewport = cam->WorldToViewportPoint(world);
        // Dividing by w gives -1 to 1, and * 0.5 + 0.5 moves that to the viewport's 0 to 1. An
        // orthographic projection has w = 1, so one formula serves both kinds.
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
        const float ndcZ = clip.z / clip.w;
        EXPECT_GT(ndcZ, -1.0f);
        EXPECT_LT(ndcZ, 1.0f);
    }
}

TEST_F(CameraTest, ScreenSizeComesFromTheScreen) {
    Camera* cam = MakeCamera();
    // Set after the camera is made, so a size remembered at creation would fail: 1000 / 500 = 2.
    engine::Screen::SetSize(1000, 500);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    ExpectNear(cam->ViewportToScreenPoint({0.25f, 0.5f, 3}), {250, 250, 3}, 1e-4f);
    ExpectNear(cam->ScreenToViewportPoint({250, 250, 3}), {0.25f, 0.5f, 3}, 1e-6f);
}

TEST_F(CameraTest, MainIsTheEnabledMainCameraTagElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("first");
    Camera* tagged = MakeCamera("tagged");
    EXPECT_EQ(Camera::Main(), first);
    tagged->GetNode()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    // Enabled again first, so that the empty result below comes from the inactive nodes alone.
    tagged->SetEnabled(true);
    first->GetNode()->SetActive(false);
    tagged->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_TRUE(Camera::AllCameras().empty());
}

} // namespace
