/*
 * Turns player input into a wanted position and size, then moves the camera toward them. Update
 * reads drag, wheel or pinch and writes only targetPos and orSize; LateUpdate brings the node and
 * the lens to those two values, at once or eased. Focus moves and the view setter feed the same
 * two targets, so a new way to move the camera should write them too, or LateUpdate pulls it back.
 * Limits come from two areas blended by the current size. The flags innerBlockDrag,
 * zoomLimitEasing and isZooming decide which step may act and whether the move is eased.
 */
#include "camera/CameraController.h"

#include "camera/CameraTool.h"
#include "camera/ViewableCameraArea.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/view/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace CameraRig {

namespace {

// Closer than this (squared) the camera has arrived.
constexpr float kArrivedSqr = 0.01f;
// Closer than this the size has arrived.
constexpr float kSizeArrived = 0.1f;

// Puts a ground point into the z = 0 plane, so the cross products of the quad test point straight
// along z and their signs can be compared.
glm::vec3 Flat(const glm::vec2& p) {
    return {p.x, p.y, 0.0f};
}

// Critically damped smoothing toward `target` with no speed limit; a step that would pass the target
// ends on it instead, with no velocity left.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    glm::vec3 output = target + (change + temp) * e;
    // Positive when the result lies beyond the target as seen from the start of the step.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

} // namespace

// Only settings are listed. Running state such as targetPos and orSize is left out, since OnEnable
// takes it from the node and the camera.
void CameraController::Reflect(engine::Fields& f) {
    f.Field("OpenCameraUpdate", OpenCameraUpdate);
    f.Field("OpenCameraDrag", OpenCameraDrag);
    f.Field("OpenCameraZoom", OpenCameraZoom);
    f.Field("OpenCameraFollow", OpenCameraFollow);
    f.Field("EnableViewBlockRange", EnableViewBlockRange);
    f.Ref("AreaMaxSize", AreaMaxSize);
    f.Ref("AreaMinSize", AreaMinSize);
    f.Field("minGraphicSize", minGraphicSize);
    f.Field("maxGraphicSize", maxGraphicSize);
    f.Field("RollerSensitivity", RollerSensitivity);
    f.Field("zoomSmoothSpeed", zoomSmoothSpeed);
    f.Field("BaseY", BaseY);
    f.Field("moveSmoothSpeed", moveSmoothSpeed);
    f.Field("OpenDragAtPointUI", OpenDragAtPointUI);
    f.Field("OpenEasing", OpenEasing);
    f.Field("followTarget", followTarget);
    f.Field("smoothTime", smoothTime);
}

// Finds the camera on the same node. Without one the component turns itself off, because the
// per-frame steps use m_camera unchecked.
void CameraController::Awake() {
    m_camera = GetNode()->GetComponent<engine::Camera>();
    if (!m_camera) {
        engine::Log::Warning("挂载错误，身上没有摄像机");
        SetEnabled(false);
    }
    // The starting position doubles as the follow offset: a followed target at the origin leaves
    // the camera where it began.
    offsetPos = GetNode()->Position();
}

// Takes the present position and size as targets, so that enabling the controller does not make
// the camera glide to values left from before.
void CameraController::OnEnable() {
    if (!m_camera) return;
    targetPos = GetNode()->Position();
    orSize = CurrentSize();
}

float CameraController::CurrentSize() const {
    return m_camera->orthographic ? m_camera->orthographicSize : m_camera->fieldOfView;
}

void CameraController::SetSize(float size) {
    if (m_camera->orthographic)
        m_camera->orthographicSize = size;
    else
        m_camera->fieldOfView = size;
}

// Following excludes drag and zoom for the frame. DragStep runs before ZoomStep and so sees
// isZooming from the previous frame; its own two-touch check covers the frame in which a pinch
// begins.
void CameraController::Update() {
    if (!OpenCameraUpdate) return;
    if (OpenCameraFollow) {
        FollowStep();
        return;
    }
    DragStep();
    ZoomStep();
}

// Applies what Update decided, and does so only while drag or zoom is open, so a focus move needs
// one of them as well.
void CameraController::LateUpdate() {
    if (!OpenCameraUpdate || !(OpenCameraDrag || OpenCameraZoom)) return;
    engine::Node& node = *GetNode();
    const float dt = engine::Time::DeltaTime();
    const glm::vec3 pos = node.Position();
    const glm::vec3 left = targetPos - pos;
    // The comparison is squared: 0.01 means a distance of 0.1.
    if (glm::dot(left, left) >= kArrivedSqr) {
        // A focus move and a push by zoom are eased even without OpenEasing. The speed check lets
        // a plain drag jump to its target when the speed is 0, as easing would then never move it.
        if (innerBlockDrag || zoomLimitEasing || (OpenEasing && moveSmoothSpeed > 0.0f))
            node.SetPosition(pos + left * std::clamp(moveSmoothSpeed * dt, 0.0f, 1.0f));
        else
            node.SetPosition(targetPos);
    } else {
        // Arrival ends a focus move and makes dragging possible again.
        innerBlockDrag = false;
        zoomLimitEasing = false;
    }
    const float size = CurrentSize();
    if (std::abs(size - orSize) >= kSizeArrived)
        SetSize(size + (orSize - size) * std::clamp(zoomSmoothSpeed * dt, 0.0f, 1.0f));
}

// Where the current size lies between the limits: size 20 between 15 and 40 gives 0.2. Equal
// limits skip the division by zero, and Corners clamps the value returned then.
float CameraController::ZoomRate() const {
    if (maxGraphicSize == minGraphicSize) return maxGraphicSize;
    return std::clamp((CurrentSize() - minGraphicSize) / (maxGraphicSize - minGraphicSize), 0.0f, 1.0f);
}

void CameraController::Corners(bool outer, glm::vec2 (&corners)[4]) const {
    // Both areas are needed to interpolate; without them the bounds collapse to the origin.
    if (!AreaMaxSize || !AreaMinSize) {
        for (glm::vec2& c : corners) c = glm::vec2(0.0f);
        return;
    }
    // Passing false takes the cached corners, so this costs little per frame but does not notice
    // an area whose node has moved.
    const std::vector<glm::vec2>& big =
        outer ? AreaMaxSize->GetOuterPoints(false) : AreaMaxSize->GetInnerPoints(false);
    const std::vector<glm::vec2>& small =
        outer ? AreaMinSize->GetOuterPoints(false) : AreaMinSize->GetInnerPoints(false);
    const float rate = std::clamp(ZoomRate(), 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Blends corner by corner, which relies on both areas listing their corners in the same
        // order. At rate 0.2 a corner lies a fifth of the way from the small area to the big one.
        corners[i] = small[k] + (big[k] - small[k]) * rate;
    }
}

void CameraController::InnerCorners(glm::vec2 (&corners)[4]) const {
    Corners(false, corners);
}

void CameraController::OuterCorners(glm::vec2 (&corners)[4]) const {
    Corners(true, corners);
}

// Tests x and z only; height plays no part. When an area is unset the quad is a single point, all
// cross products are zero and every position counts as inside, so nothing is limited.
bool CameraController::IsOutOfArea(const glm::vec3& pos, bool outer) const {
    glm::vec2 c[4];
    Corners(outer, c);
    return !CameraTool::IsPointInsideQuad({pos.x, pos.z, 0.0f}, Flat(c[0]), Flat(c[1]), Flat(c[2]),
                                          Flat(c[3]));
}

// Moves x and z to the nearest edge and keeps the height. Call it only after IsOutOfArea, since a
// point inside would be moved to the edge as well.
glm::vec3 CameraController::LimitToArea(const glm::vec3& pos, bool outer) const {
    glm::vec2 c[4];
    Corners(outer, c);
    const glm::vec2 p = CameraTool::FindClosestPoint({pos.x, pos.z}, c[0], c[1], c[2], c[3]);
    return {p.x, pos.y, p.y};
}

// The flag makes LateUpdate ease the correction, so the view does not jump while the size changes.
void CameraController::PushTargetIntoInnerArea() {
    if (!IsOutOfArea(targetPos, false)) return;
    targetPos = LimitToArea(targetPos, false);
    zoomLimitEasing = true;
}

// Follows the view ray of a screen point from the near plane to height y, so the result depends on
// where the camera stands now.
glm::vec3 CameraController::GroundPoint(const glm::vec2& screen, float y) const {
    const glm::vec3 nearPoint = m_camera->ScreenToWorldPoint({screen.x, screen.y, m_camera->nearClipPlane});
    const glm::vec3 dir = CameraTool::GetCameraDir(*m_camera, {screen.x, screen.y, 0.0f});
    return CameraTool::TruncatedLines(nearPoint, dir, y);
}

void CameraController::DragStep() {
    using engine::Input;
    // Dragging waits while a focus move or a pinch owns targetPos.
    if (!OpenCameraDrag || innerBlockDrag || isZooming || Input::TouchCount() == 2) return;
    const glm::vec2 pointer = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // With OpenDragAtPointUI set, a press on UI starts no drag, and inDrag is not set for the
        // moves that follow it.
        if (OpenDragAtPointUI && CameraTool::ScenePosOnUI(pointer)) {
            engine::Log::Info("当前触摸在UI上");
            return;
        }
        inDrag = true;
        DragPos = GroundPoint(pointer, BaseY);
        // Drops any easing still under way, so the drag starts from where the camera is.
        targetPos = GetNode()->Position();
    } else if (Input::GetMouseButtonUp(0)) {
        inDrag = false;
        // An elastic drag may end in the outer ring; letting go sends the target back to the inner
        // bounds.
        if (EnableViewBlockRange && IsOutOfArea(targetPos, false)) targetPos = LimitToArea(targetPos, false);
    } else if (inDrag && Input::GetMouseButton(0) && Input::TouchCount() <= 1) {
        const glm::vec3 under = GroundPoint(pointer, BaseY);
        // Shifts the camera so that the grabbed ground point lies under the pointer again. Grabbed
        // at x = 5 with the pointer now over x = 3, a camera at x = 0 gets the target 2.
        glm::vec3 target = DragPos + (GetNode()->Position() - under);
        // OpenEasing also picks the outer bounds here, which gives the drag its elastic margin.
        if (EnableViewBlockRange && IsOutOfArea(target, OpenEasing)) target = LimitToArea(target, OpenEasing);
        targetPos = target;
    }
}

void CameraController::ZoomStep() {
    if (!OpenCameraZoom) return;
    if (isMobilePlatform)
        PinchStep();
    else
        WheelStep();
}

void CameraController::WheelStep() {
    // With the default sensitivity of 40 one wheel step gives 4, so a size of 30 becomes 26.
    const float w = engine::Input::ScrollDelta() * ScrollWheelAxisPerStep * RollerSensitivity;
    // No value but zero is below the smallest denormal, so frames without wheel movement end here.
    if (std::abs(w) < std::numeric_limits<float>::denorm_min()) return;
    orSize = std::clamp(orSize - w, minGraphicSize, maxGraphicSize);
    // A negative w enlarges the view and shifts the bounds toward those of the big area, which the
    // target may then lie outside.
    if (w < 0.0f) PushTargetIntoInnerArea();
}

// Works on the change in finger distance since the previous frame. A third finger keeps the pinch
// open but adds no change.
void CameraController::PinchStep() {
    using engine::Input;
    using engine::TouchPhase;
    float change = 0.0f;
    if (Input::TouchCount() == 2) {
        isZooming = true;
        const engine::Touch& second = Input::GetTouch(1);
        const float distance = glm::distance(Input::GetTouch(0).position, second.position);
        if (second.phase == TouchPhase::Began) {
            // The first frame only records the distance; a leftover value from an earlier pinch
            // would make the size jump.
            InitDistance = distance;
        } else if (second.phase == TouchPhase::Moved) {
            change = distance - InitDistance;
            InitDistance = distance;
        }
    } else if (isZooming) {
        if (Input::TouchCount() == 1) {
            isZooming = false;
            zoomLimitEasing = false;
            // The finger left on the screen may go on dragging without a new press, so the grabbed
            // point is taken afresh; the old one would make the camera jump.
            DragPos = GroundPoint(Input::MousePosition(), BaseY);
            targetPos = GetNode()->Position();
        } else if (Input::TouchCount() == 0) {
            isZooming = false;
            zoomLimitEasing = false;
        }
    }
    if (!isZooming) {
        engine::Log::Info("not Zooming");
        return;
    }
    const float width = static_cast<float>(engine::Screen::Width());
    // Divided by the width, a pinch acts alike on all resolutions: 108 pixels of 1080 at
    // sensitivity 40 change the size by 4. Spreading the fingers makes it smaller.
    orSize = std::clamp(orSize - change * RollerSensitivity / width, minGraphicSize, maxGraphicSize);
    PushTargetIntoInnerArea();
}

void CameraController::FollowStep() {
    if (!followTarget) return;
    engine::Node& node = *GetNode();
    // velocity carries over from frame to frame, which is what keeps the motion smooth.
    node.SetPosition(SmoothDamp(node.Position(), followTarget->Position() + offsetPos, velocity, smoothTime,
                                engine::Time::DeltaTime()));
}

// Clearing inDrag means a finger still held down does not resume its drag on arrival; a new press
// is needed.
void CameraController::FocusMove(const glm::vec3& FocusGoal, const glm::vec2& ScenePosRate) {
    innerBlockDrag = true;
    inDrag = false;
    const glm::vec2 screen{ScenePosRate.x * static_cast<float>(engine::Screen::Width()),
                           ScenePosRate.y * static_cast<float>(engine::Screen::Height())};
    const glm::vec3 under = GroundPoint(screen, 0.0f);
    const glm::vec3 cam = GetNode()->Position();
    // Moves by the gap between the goal and the ground point now shown there, keeping the height.
    // With (2, 3) under the screen point and a goal of (10, 5), the camera moves by 8 and 2.
    targetPos = {FocusGoal.x + cam.x - under.x, cam.y, FocusGoal.z + cam.z - under.z};
}

// The camera stops where it is, as its own position becomes the target.
void CameraController::StopFocus() {
    targetPos = GetNode()->Position();
    innerBlockDrag = false;
}

// Sets only the wanted size; LateUpdate eases the lens to it.
void CameraController::SetCameraView(float value) {
    orSize = std::clamp(value, minGraphicSize, maxGraphicSize);
}

void CameraController::SetCameraPos(glm::vec3 pos, bool isAllowOuter) {
    if (!isAllowOuter && EnableViewBlockRange && IsOutOfArea(pos, false)) pos = LimitToArea(pos, false);
    // Target and node change together, or LateUpdate would bring the camera back to the old
    // target.
    targetPos = pos;
    GetNode()->SetPosition(pos);
}

// With init the camera jumps to its place beside the target; otherwise FollowStep glides there
// once OpenCameraFollow is set.
void CameraController::SetFollowTarget(engine::Node* _target, bool init) {
    followTarget = _target;
    if (init && followTarget) GetNode()->SetPosition(followTarget->Position() + offsetPos);
}

void CameraController::ShakeCameraPosition(float duration, float strength) {
    engine::DoShakePosition(*GetNode(), duration, strength, 1, 10.0f, true);
}

void CameraController::EnableCamera(bool isEnable) {
    // Without a camera every frame would dereference it: the controller stays off.
    if (!m_camera) {
        if (isEnable)
            engine::Log::Error("CameraController on " + GetNode()->Name() + " has no camera, stays off");
        SetEnabled(false);
        return;
    }
    m_camera->SetEnabled(isEnable);
    SetEnabled(isEnable);
}

} // namespace CameraRig
