/*
 * Drives a camera controller through whole engine frames and checks how it drags, zooms, focuses,
 * follows, shakes and keeps within bounds. The fixture puts a camera and its controller on one
 * node. Tests queue pointer or wheel input, tick the engine so the controller acts on it, and then
 * read the node's position, the target and the size. While easing runs, the target and the actual
 * state differ, so many tests check both. Bounds apply only after a test has added the two areas,
 * and they depend on the camera's current size.
 */
#include "camera/CameraController.h"
#include "app/Composition.h"
#include "camera/ViewableCameraArea.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Camera.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using CameraRig::CameraController;
using CameraRig::ViewableCameraArea;

// At this step an easing rate of 10 per second closes 10/60, a sixth, of the remaining gap in a
// frame. The one-frame ranges in the tests below depend on that.
constexpr float kDt = 1.0f / 60.0f;
// Half of the 540 x 960 screen, so a press here grabs the ground point straight below the camera.
const glm::vec2 kCentre{270, 480};

// An orthographic camera 50 above the ground looking straight down, size 20 on a 540 x 960 screen: 24
// pixels are one world unit, screen right is +x and screen up is +z.
class CameraCameraController : public ::testing::Test {
protected:
    CameraCameraController() {
        node = engine.GetScene().CreateNode("GameCamera");
        node->SetPosition({0, 50, 0});
        node->SetEulerAngles({90, 0, 0});
        camera = node->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 20;
        // Added last, because the controller takes its starting target and size from the camera
        // when it is enabled, and switches itself off if the node has none.
        ctrl = node->AddComponent<CameraController>();
    }

    // Bounds that grow with zoom: a square of half side 5 at the smallest size, 10 at the largest.
    void AddAreas(float minHalf = 5, float maxHalf = 10) {
        // The size limits are 15 and 40, so with the default arguments the inner half side at size
        // s is 5 + 5 * (s - 15) / 25: 6 at size 20, for example.
        ctrl->AreaMinSize = Area("AreaMin", minHalf);
        ctrl->AreaMaxSize = Area("AreaMax", maxHalf);
        ctrl->EnableViewBlockRange = true;
    }
    ViewableCameraArea* Area(const char* name, float half) {
        auto* area = engine.GetScene().CreateNode(name)->AddComponent<ViewableCameraArea>();
        area->innerRightBot = {half, -half};
        area->innerLeftBot = {-half, -half};
        area->innerLeftTop = {-half, half};
        area->innerRightTop = {half, half};
        // The range is measured along the diagonal, so 5 * sqrt(2) moves a corner by 5 on each
        // axis.
        area->EdgeRange = 5.0f * glm::sqrt(2.0f); // outer square: half side + 5
        return area;
    }
    // Writes both the actual and the target size. Setting one alone would leave a gap that the
    // controller eases away over the next frames, and the bounds would shift during the test.
    void SetSize(float size) {
        camera->orthographicSize = size;
        ctrl->SetOrSize(size);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kDt);
    }
    glm::vec3 Pos() const { return node->Position(); }

    // Members are destroyed in reverse order, so the engine outlives the log and the raw pointers
    // below, which refer to objects made in its scene.
    engine::Engine engine;
    engine::LogCapture log;
    engine::Node* node = nullptr;
    engine::Camera* camera = nullptr;
    CameraController* ctrl = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CameraRegistry, BothComponentsAreKnownToTemplates) {
    app::RegisterGameComponents();
    EXPECT_TRUE(engine::ComponentRegistry::Has("CameraController"));
    EXPECT_TRUE(engine::ComponentRegistry::Has("ViewableCameraArea"));
}

// Uses its own engine instead of the fixture, whose node already has a camera. The log is created
// before the component because the warning is raised while the component is being added.
TEST(CameraSetup, WithoutACameraOnItsNodeTheControllerWarnsAndDisablesItself) {
    engine::Engine engine;
    engine::LogCapture log;
    auto* ctrl = engine.GetScene().CreateNode("Bare")->AddComponent<CameraController>();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "挂载错误，身上没有摄像机"));
    EXPECT_FALSE(ctrl->Enabled());
    EXPECT_EQ(ctrl->m_camera, nullptr);

    ctrl->EnableCamera(true);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "CameraController on Bare has no camera, stays off"));
    EXPECT_FALSE(ctrl->Enabled());
    // A frame with the null camera pointer must pass without trouble before the controller is
    // switched off again.
    engine.Tick(1.0f / 60.0f);
    ctrl->EnableCamera(false);
    EXPECT_FALSE(ctrl->Enabled());
}

TEST_F(CameraCameraController, EnablingTakesTheCameraStateAndEnableCameraSwitchesBoth) {
    EXPECT_EQ(ctrl->m_camera, camera);
    EXPECT_EQ(ctrl->TargetPos(), glm::vec3(0, 50, 0));
    EXPECT_EQ(ctrl->OrSize(), 20.0f);
    ctrl->EnableCamera(false);
    EXPECT_FALSE(camera->Enabled());
    EXPECT_FALSE(ctrl->Enabled());
    // Moves and resizes the camera while the controller is off. Enabling must read this state
    // again; a target kept from before would pull the camera back to (0, 50, 0) and size 20.
    node->SetPosition({3, 50, 4});
    camera->orthographicSize = 30;
    ctrl->EnableCamera(true);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_EQ(ctrl->TargetPos(), glm::vec3(3, 50, 4));
    EXPECT_EQ(ctrl->OrSize(), 30.0f);
}

TEST_F(CameraCameraController, ClonesKeepTheAuthoredFieldsAndTheirAreas) {
    engine::Node* rig = engine.GetScene().CreateNode("Rig");
    node->SetParent(rig);
    AddAreas();
    // The areas go under the same root as the camera so that the clone contains them. The copied
    // controller must then point at the copy's own areas, not at those of the source.
    ctrl->AreaMinSize->GetNode()->SetParent(rig);
    ctrl->AreaMaxSize->GetNode()->SetParent(rig);
    ctrl->minGraphicSize = 12;
    ctrl->OpenEasing = true;
    engine::Node* copy = engine::Assets::Clone(*rig, nullptr);
    auto* c = copy->Find("GameCamera")->GetComponent<CameraController>();
    EXPECT_EQ(c->minGraphicSize, 12.0f);
    EXPECT_TRUE(c->OpenEasing);
    EXPECT_TRUE(c->EnableViewBlockRange);
    EXPECT_EQ(c->AreaMinSize, copy->Find("AreaMin")->GetComponent<ViewableCameraArea>());
    EXPECT_EQ(c->AreaMaxSize->innerRightTop, glm::vec2(10, 10));
}

TEST_F(CameraCameraController, TheGrabbedGroundPointStaysUnderThePointer) {
    engine::Input::PointerDown(0, kCentre);
    Tick();
    EXPECT_TRUE(ctrl->InDrag());
    // At 24 pixels per unit this is 2 units right and 1 down, so the camera goes 2 left and 1 up
    // to keep the grabbed point under the pointer.
    engine::Input::PointerMove(0, kCentre + glm::vec2(48, -24));
    Tick();
    ExpectNear(Pos(), {-2, 50, 1});
    // The offset is again taken from the press point, not from the last move: 24 pixels left puts
    // the camera at x = 1, whatever the path in between.
    engine::Input::PointerMove(0, kCentre + glm::vec2(-24, 0));
    Tick();
    ExpectNear(Pos(), {1, 50, 0});
    engine::Input::PointerUp(0, kCentre + glm::vec2(-24, 0));
    Tick();
    EXPECT_FALSE(ctrl->InDrag());
    ExpectNear(Pos(), {1, 50, 0});
}

// One setting of the flag and its result: whether a press on the button is blocked, and whether
// the camera then moves.
struct UiCase {
    bool blockOnUi;
    bool moves;
};

class CameraCameraControllerUi : public CameraCameraController,
                                 public ::testing::WithParamInterface<UiCase> {};

TEST_P(CameraCameraControllerUi, APressOnTheUiStartsADragOnlyWhenAllowed) {
    engine::EventSystem::Instance();
    engine::Node* canvasNode = engine.GetScene().CreateNode("Canvas");
    canvasNode->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    canvasNode->AddComponent<engine::Canvas>();
    canvasNode->AddComponent<engine::GraphicRaycaster>();
    auto* rt = engine.GetScene().CreateNode("Button", canvasNode)->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({400, 400});
    rt->GetNode()->AddComponent<engine::UiImage>();
    Tick();

    // True is the setting that blocks: the press is logged as being on the UI and no drag starts.
    // With false the same press drags the camera, and 24 pixels to the right move it to x = -1.
    ctrl->OpenDragAtPointUI = GetParam().blockOnUi;
    engine::Input::PointerDown(0, kCentre);
    Tick();
    engine::Input::PointerMove(0, kCentre + glm::vec2(24, 0));
    Tick();
    EXPECT_EQ(log.Has(engine::LogLevel::Info, "当前触摸在UI上"), GetParam().blockOnUi);
    EXPECT_EQ(ctrl->InDrag(), GetParam().moves);
    ExpectNear(Pos(), GetParam().moves ? glm::vec3(-1, 50, 0) : glm::vec3(0, 50, 0));
}

INSTANTIATE_TEST_SUITE_P(Flag, CameraCameraControllerUi,
                         ::testing::Values(UiCase{true, false}, UiCase{false, true}));

TEST_F(CameraCameraController, WithoutEasingADragStopsOnTheInnerEdgeAtOnce) {
    AddAreas();
    SetSize(15); // inner square of half side 5
    engine::Input::PointerDown(0, kCentre);
    Tick();
    // At size 15 a pixel is 30 / 960 = 1/32 unit, so 192 pixels ask for x = 6. The inner edge at 5
    // stops both the target and the camera in the same frame.
    engine::Input::PointerMove(0, kCentre - glm::vec2(24 * 8, 0));
    Tick();
    ExpectNear(ctrl->TargetPos(), {5, 50, 0});
    ExpectNear(Pos(), {5, 50, 0});
}

TEST_F(CameraCameraController, WithEasingADragReachesTheOuterEdgeAndSpringsBackOnRelease) {
    AddAreas();
    SetSize(15); // inner half side 5, outer 10
    ctrl->OpenEasing = true;
    engine::Input::PointerDown(0, kCentre);
    Tick();
    // 720 pixels left are 22.5 units at size 15, far past the outer edge at 10. The 48 pixels down
    // add a small move toward +z, which must stay within the inner range after the release.
    const glm::vec2 far = kCentre - glm::vec2(24 * 30, 24 * 2);
    engine::Input::PointerMove(0, far);
    Tick();
    EXPECT_NEAR(ctrl->TargetPos().x, 10.0f, 1e-3f);
    // The camera eases a sixth of the way per frame instead of jumping.
    EXPECT_GT(Pos().x, 0.5f);
    EXPECT_LT(Pos().x, 9.0f);
    engine::Input::PointerUp(0, far);
    Tick();
    const glm::vec3 target = ctrl->TargetPos();
    EXPECT_NEAR(target.x, 5.0f, 1e-3f);
    EXPECT_GE(target.z, 0.0f);
    EXPECT_LE(target.z, 5.0f);
    // Two seconds are enough for the easing to end. The tolerance is 0.11 because the controller
    // counts a target within 0.1 as reached and stops short of it.
    Tick(120);
    ExpectNear(Pos(), target, 0.11f);
}

TEST_F(CameraCameraController, TheWheelZoomsBetweenTheLimitsAndOnlyZoomingOutPushesBack) {
    AddAreas();
    struct Case {
        float size;
        float steps;
        float orSize;
        bool pushed;
    };
    // One wheel step is 0.1 on the wheel axis: 4 size units. At x = 9.5 the camera is outside the inner
    // area below size 40 (half side 5 at 15, 8 at 30, 10 at 40).
    for (const Case& k : {Case{15, +1, 15, false}, Case{30, +2, 22, false}, Case{15, -1, 19, true},
                          Case{30, -10, 40, true}, Case{40, -1, 40, false}}) {
        SCOPED_TRACE(testing::Message() << k.size << " " << k.steps);
        Tick(120); // settle: arrival clears the push-back of the case before
        SetSize(k.size);
        // Passing true lets the camera stand outside the inner area; otherwise it would be cut to
        // the inner edge before the wheel turns.
        ctrl->SetCameraPos({9.5f, 50, 0}, true);
        engine::Input::Scroll(k.steps);
        Tick();
        EXPECT_EQ(ctrl->OrSize(), k.orSize);
        EXPECT_EQ(ctrl->ZoomLimitEasing(), k.pushed);
        if (k.pushed) {
            // The push uses the bounds of the size before this frame's zoom: 5 at size 15,
            // although the target size is already 19.
            EXPECT_NEAR(ctrl->TargetPos().x, k.size == 15 ? 5.0f : 8.0f, 1e-4f);
            EXPECT_LT(Pos().x, 9.5f);
            EXPECT_GT(Pos().x, ctrl->TargetPos().x); // eased, not jumped
        } else {
            EXPECT_EQ(ctrl->TargetPos(), glm::vec3(9.5f, 50, 0));
        }
    }
}

TEST_F(CameraCameraController, TheBoundsFollowTheActualSizeNotTheTargetSize) {
    AddAreas();
    // The rate is (27.5 - 15) / 25 = 0.5, which gives a half side of 5 + 0.5 * 5 = 7.5 and an
    // outer one of 12.5. The target size of 40 would give 10 instead.
    SetSize(27.5f); // half-way between the limits
    ctrl->SetOrSize(40);
    glm::vec2 inner[4], outer[4];
    ctrl->InnerCorners(inner);
    ctrl->OuterCorners(outer);
    EXPECT_FLOAT_EQ(inner[0].x, 7.5f);
    EXPECT_FLOAT_EQ(inner[2].y, 7.5f);
    EXPECT_NEAR(outer[1].x, -12.5f, 1e-4f);
    camera->orthographicSize = 100; // beyond the largest size: the rate stops at 1
    ctrl->InnerCorners(inner);
    EXPECT_FLOAT_EQ(inner[3].x, 10.0f);
}

TEST_F(CameraCameraController, ThePlacementIsLimitedToTheInnerAreaUnlessOuterIsAllowed) {
    AddAreas();
    SetSize(15);
    // Each axis is limited separately here: x is cut from 20 to 5 while z = 3 is already inside
    // and stays. The target is set along with the position, so no easing follows.
    ctrl->SetCameraPos({20, 50, 3}, false);
    EXPECT_EQ(Pos(), glm::vec3(5, 50, 3));
    EXPECT_EQ(ctrl->TargetPos(), glm::vec3(5, 50, 3));
    ctrl->SetCameraPos({20, 50, 3}, true);
    EXPECT_EQ(Pos(), glm::vec3(20, 50, 3));
    // Without the flag for the outer area the requested size is cut to the limits, 15 and 40, and
    // becomes the target size.
    ctrl->SetCameraView(100);
    EXPECT_EQ(ctrl->OrSize(), 40.0f);
    ctrl->SetCameraView(1);
    EXPECT_EQ(ctrl->OrSize(), 15.0f);
}

TEST_F(CameraCameraController, TheSizeEasesUntilItIsWithinATenth) {
    struct Case {
        float gap;
        bool changes;
    };
    for (const Case& k : {Case{0.05f, false}, Case{-0.09f, false}, Case{0.2f, true}, Case{-6.0f, true}}) {
        SCOPED_TRACE(k.gap);
        camera->orthographicSize = 20;
        ctrl->SetOrSize(20 + k.gap);
        Tick();
        // A gap of -6 moves the size by -6 / 6 to 19 in one frame, and 0.2 moves it to about
        // 20.033. Gaps under a tenth leave it untouched.
        const float expected = k.changes ? 20 + k.gap * (10 * kDt) : 20;
        EXPECT_NEAR(camera->orthographicSize, expected, 1e-4f);
    }
}

TEST_F(CameraCameraController, FocusMovesTheGoalUnderTheScreenPointAndBlocksDragsUntilArrival) {
    // With no screen point given, the goal comes to rest under the middle of the screen: the
    // target takes its x and z and keeps the camera's height.
    ctrl->FocusMove({3, 0, 4});
    EXPECT_TRUE(ctrl->InnerBlockDrag());
    ExpectNear(ctrl->TargetPos(), {3, 50, 4});
    engine::Input::PointerDown(0, kCentre);
    Tick();
    EXPECT_FALSE(ctrl->InDrag());
    ExpectNear(ctrl->TargetPos(), {3, 50, 4});
    EXPECT_GT(Pos().x, 0.0f);
    EXPECT_LT(Pos().x, 1.0f);
    Tick(120);
    EXPECT_FALSE(ctrl->InnerBlockDrag());
    ExpectNear(Pos(), {3, 50, 4}, 0.11f);

    // The bottom-left corner of the screen shows the ground 11.25 left and 20 behind the camera.
    const glm::vec3 cam = Pos();
    // The half width is 20 * 540 / 960 = 11.25. To show the origin in that corner, the camera must
    // stand 11.25 to the right of it and 20 ahead.
    ctrl->FocusMove({0, 0, 0}, {0, 0});
    ExpectNear(ctrl->TargetPos(), {11.25f, 50, 20});
    // Stopping drops the goal by making the current position the target, so the camera stays where
    // it is.
    ctrl->StopFocus();
    EXPECT_FALSE(ctrl->InnerBlockDrag());
    EXPECT_EQ(ctrl->TargetPos(), cam);
}

TEST_F(CameraCameraController, ATargetWithinATenthCountsAsReachedWithoutMoving) {
    for (const glm::vec3 goal : {glm::vec3(0, 0, 0), glm::vec3(0.09f, 0, 0), glm::vec3(0, 0, -0.06f)}) {
        node->SetPosition({0, 50, 0});
        ctrl->FocusMove(goal);
        EXPECT_TRUE(ctrl->InnerBlockDrag());
        // One frame is enough to clear the block, and the position must stay exactly equal:
        // arrival does not snap the camera onto the goal.
        Tick();
        EXPECT_FALSE(ctrl->InnerBlockDrag());
        EXPECT_EQ(Pos(), glm::vec3(0, 50, 0));
    }
}

TEST_F(CameraCameraController, FollowSmoothsTowardTheTargetPlusTheOffsetAndIgnoresDrags) {
    engine::Node* bus = engine.GetScene().CreateNode("Bus");
    ctrl->OpenCameraFollow = true;
    ctrl->OpenCameraDrag = false;
    ctrl->OpenCameraZoom = false;
    // With the bus at the origin, the offset becomes the camera's own position, and the goal from
    // then on is the bus position plus (0, 50, 0).
    ctrl->SetFollowTarget(bus, true);
    EXPECT_EQ(Pos(), glm::vec3(0, 50, 0)); // the offset is the start position
    bus->SetPosition({0, 0, 10});
    engine::Input::PointerDown(0, kCentre);
    Tick();
    EXPECT_FALSE(ctrl->InDrag());
    float last = 0;
    for (int i = 0; i < 60; ++i) {
        const float z = Pos().z;
        // The camera must approach steadily: it may neither fall back between frames nor pass the
        // goal at z = 10.
        EXPECT_GE(z, last);
        EXPECT_LE(z, 10.0f);
        last = z;
        Tick();
    }
    EXPECT_NEAR(Pos().z, 10.0f, 0.05f);
    EXPECT_EQ(Pos().y, 50.0f);
    // Passing true places the camera on the goal at once. The result is exactly 10, so the offset
    // is still the first one and not one taken again from the eased position.
    ctrl->SetFollowTarget(bus, true);
    EXPECT_EQ(Pos(), glm::vec3(0, 50, 10));
}

TEST_F(CameraCameraController, AFollowStepThatWouldPassTheTargetEndsOnIt) {
    engine::Node* bus = engine.GetScene().CreateNode("Bus");
    ctrl->OpenCameraFollow = true;
    ctrl->OpenCameraDrag = false;
    ctrl->OpenCameraZoom = false;
    ctrl->SetFollowTarget(bus, true);
    bus->SetPosition({0, 0, 100});
    Tick(6); // gather speed toward +z
    // The target stops just ahead: the speed would carry the camera past it.
    const float ahead = Pos().z + 0.5f;
    bus->SetPosition({0, 0, ahead});
    // The step is cut off at the goal, so the position equals it exactly instead of swinging past
    // and back.
    Tick();
    EXPECT_EQ(Pos().z, ahead);
    // No speed is left: the camera stays on a target that does not move.
    Tick();
    EXPECT_EQ(Pos().z, ahead);
}

TEST_F(CameraCameraController, APinchZoomsAndItsLastFingerDragsOnWithoutAJump) {
    // The flag is a static member, so it is set on the class and not on this one controller.
    CameraController::isMobilePlatform = true;
    engine::Input::PointerDown(0, kCentre);
    Tick();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "not Zooming"));
    engine::Input::PointerDown(1, kCentre + glm::vec2(100, 0));
    Tick();
    EXPECT_TRUE(ctrl->IsZooming());
    // Spreading the fingers by 54 pixels zooms in by 54 × 40 / 540 = 4.
    engine::Input::PointerMove(1, kCentre + glm::vec2(154, 0));
    Tick();
    EXPECT_FLOAT_EQ(ctrl->OrSize(), 16.0f);
    // The fingers close by 27 pixels, which adds 27 * 40 / 540 = 2 to the target size. The factor
    // does not change with the current size.
    engine::Input::PointerMove(1, kCentre + glm::vec2(127, 0));
    Tick();
    EXPECT_FLOAT_EQ(ctrl->OrSize(), 18.0f);
    const glm::vec3 before = Pos();
    EXPECT_EQ(before.x, 0.0f);

    // The remaining finger has not moved since its press, so taking over the drag must leave the
    // camera exactly in place.
    engine::Input::PointerUp(1, kCentre + glm::vec2(127, 0));
    Tick(2);
    EXPECT_FALSE(ctrl->IsZooming());
    EXPECT_EQ(Pos(), before);
    engine::Input::PointerMove(0, kCentre + glm::vec2(24, 0));
    Tick();
    // One pixel is now a little less than 1/24 of a unit: the camera has zoomed in on the way.
    const float unitsPerPixel = 2.0f * camera->orthographicSize / 960.0f;
    EXPECT_NEAR(Pos().x, -24.0f * unitsPerPixel, 0.02f);
}

TEST_F(CameraCameraController, APinchThatLeavesTheAreaPushesTheTargetBack) {
    CameraController::isMobilePlatform = true;
    AddAreas();
    SetSize(40); // inner half side 10
    ctrl->SetCameraPos({9, 50, 0}, false);
    engine::Input::PointerDown(0, kCentre);
    engine::Input::PointerDown(1, kCentre + glm::vec2(100, 0));
    Tick();
    // The gap grows from 100 to 370 pixels, so the target size falls by 270 * 40 / 540 = 20. At
    // size 20 the inner half side is 6, which leaves x = 9 outside. Unlike the wheel, a pinch
    // pushes back when zooming in too.
    engine::Input::PointerMove(1, kCentre + glm::vec2(370, 0));
    Tick(30);
    EXPECT_FLOAT_EQ(ctrl->OrSize(), 20.0f);
    EXPECT_TRUE(ctrl->ZoomLimitEasing());
    EXPECT_LT(ctrl->TargetPos().x, 9.0f);
}

TEST_F(CameraCameraController, AShakeMovesTheCameraAndReturnsItExactly) {
    ctrl->OpenCameraDrag = false;
    ctrl->OpenCameraZoom = false;
    // The shake lasts 0.1 seconds, or six frames, so the four samples below fall within it and the
    // ten further frames run past its end.
    ctrl->ShakeCameraPosition(0.1f, 0.1f);
    float furthest = 0;
    for (int i = 0; i < 4; ++i) {
        Tick();
        const float d = glm::distance(Pos(), glm::vec3(0, 50, 0));
        // Each axis may be off by at most 0.1, so the distance is at most 0.1 * sqrt(3), the
        // diagonal of that cube.
        EXPECT_LE(d, 0.1f * glm::sqrt(3.0f) + 1e-4f);
        furthest = std::max(furthest, d);
    }
    EXPECT_GT(furthest, 0.0f);
    Tick(10);
    EXPECT_EQ(Pos(), glm::vec3(0, 50, 0));
}

} // namespace
