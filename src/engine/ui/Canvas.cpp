/*
 * Keeps UI roots sized and placed, and converts between screen, canvas and world positions.
 * Enabled canvases sit in one shared registry, which feeds both the draw order and RefreshAll. A
 * refresh acts only on a root canvas in screen space: it takes the scale factor, puts the node in
 * front of worldCamera if there is one, then sizes the rectangle to match. World-space canvases
 * keep their own transform and need a camera only for events and projection.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/Input.h"
#include "engine/scene/Fields.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/StableSort.h"
#include "engine/view/Camera.h"

#include <algorithm>

namespace engine {
namespace {

// Never destroyed: components leaving at exit still unregister safely.
std::vector<Canvas*>& Registry() {
    static auto* list = new std::vector<Canvas*>;
    return *list;
}

// Called from both OnDisable and the destructor; erasing a pointer that is no longer listed does
// nothing.
void Unregister(Canvas* c) {
    std::erase(Registry(), c);
}

glm::vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

} // namespace

Canvas::~Canvas() {
    Unregister(this);
}

const std::vector<Canvas*>& Canvas::Active() {
    return Registry();
}

void Canvas::InDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (c->IsRootCanvas() && c->renderMode == RenderMode::WorldSpace) out.push_back(c);
    // World-space entries stay in enabling order before this index. Only the tail after it is
    // sorted, and the stable sort leaves equal sort orders in enabling order.
    const std::size_t firstScreen = out.size();
    for (Canvas* c : Registry())
        if (c->IsRootCanvas() && c->renderMode == RenderMode::ScreenSpaceCamera) out.push_back(c);
    StableSort(out.begin() + static_cast<std::ptrdiff_t>(firstScreen), out.end(),
               [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::GetRectTransform() const {
    return GetNode()->GetComponent<RectTransform>();
}

float Canvas::ScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    const auto* scaler = GetNode()->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFactor(ScreenSize());
}

void Canvas::PlaceInFrontOf(const Camera& camera, glm::vec2 screen, float scale) {
    const Node* camNode = camera.GetNode();
    const glm::quat rotation = camNode->Rotation();
    const Placement now{camNode->Position(),
                        glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w),
                        screen,
                        scale,
                        planeDistance,
                        &camera};
    // A default Placement has a null camera, so it can never match here and the node is placed on
    // the first call after a reset.
    if (now == m_placement) return;
    m_placement = now;

    const glm::vec3 centre = camera.ScreenToWorldPoint(glm::vec3(screen * 0.5f, planeDistance));
    // Measured across the whole screen: a one-pixel step far from the origin loses float precision.
    const glm::vec3 left = camera.ScreenToWorldPoint(glm::vec3(0.0f, screen.y * 0.5f, planeDistance));
    const glm::vec3 right = camera.ScreenToWorldPoint(glm::vec3(screen.x, screen.y * 0.5f, planeDistance));
    // World units per canvas unit: a plane 10 units wide across 1000 pixels at scale 2 gives 10 /
    // 1000 * 2 = 0.02.
    const float worldScale = screen.x > 0 ? glm::length(right - left) / screen.x * scale : 0.0f;
    Node* node = GetNode();
    node->SetPosition(centre);
    node->SetRotation(rotation);
    // The parent's scale is divided out because the local scale is applied on top of it: 0.02
    // under a parent scale of 2 becomes 0.01. A zero parent axis yields 0 instead of a division by
    // zero.
    const glm::vec3 parentScale = node->Parent() ? node->Parent()->LossyScale() : glm::vec3(1.0f);
    node->SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale / parentScale.x : 0.0f,
                                  parentScale.y != 0 ? worldScale / parentScale.y : 0.0f,
                                  parentScale.z != 0 ? worldScale / parentScale.z : 0.0f));
}

void Canvas::Refresh() {
    if (renderMode != RenderMode::ScreenSpaceCamera || !IsRootCanvas()) return;
    RectTransform* rt = GetNode()->GetOrAddComponent<RectTransform>();
    const glm::vec2 screen = ScreenSize();
    const float scale = ScaleFactor();
    if (worldCamera) PlaceInFrontOf(*worldCamera, screen, scale);
    // The rectangle is the screen in canvas units, centred on the node.
    if (rt->Pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
    // At 1080 x 1920 pixels and a scale of 0.5 the rectangle is 2160 x 3840 units.
    rt->SetSizeDelta(screen / scale);
}

void Canvas::RefreshAll() {
    // The index and the size read on each turn stay valid if the registry grows during a Refresh,
    // where iterators would not.
    for (std::size_t i = 0; i < Registry().size(); ++i) Registry()[i]->Refresh();
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const {
    // The canvas origin is the screen centre: on a 1080 x 1920 screen at scale 2, the corner
    // (1080, 1920) maps to (270, 480).
    return (screen - ScreenSize() * 0.5f) / ScaleFactor();
}

Camera* Canvas::EventCamera() const {
    if (worldCamera) return worldCamera;
    if (!eventCamera.empty()) {
        // The path is resolved only while the cached node reference is empty, so later calls skip
        // the search. A path that finds nothing is tried again on the next call.
        if (!m_eventCameraNode) {
            m_eventCamera = nullptr;
            const std::string_view path = eventCamera;
            const std::size_t slash = path.find('/');
            // "Main/CameraCtrl/CityCamera" splits into the root "Main" and the relative path
            // "CameraCtrl/CityCamera". Without a slash, substr(0, npos) is the whole name and the
            // root itself is the target.
            Node* node = GetNode()->GetScene().FindRoot(path.substr(0, slash));
            if (node && slash != std::string_view::npos) node = node->Find(path.substr(slash + 1));
            if (node) {
                m_eventCameraNode = NodeRef(node);
                m_eventCamera = node->GetComponent<Camera>();
            }
        }
        if (m_eventCameraNode && m_eventCamera) return m_eventCamera;
    }
    // Also reached when the named node is not found or carries no Camera.
    return renderMode == RenderMode::WorldSpace ? Camera::Main() : nullptr;
}

glm::vec3 Canvas::WorldToScreenPoint(const glm::vec3& world) const {
    if (renderMode == RenderMode::WorldSpace) {
        const Camera* camera = EventCamera();
        return camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
    }
    if (worldCamera) return worldCamera->WorldToScreenPoint(world);
    // With no camera this is the inverse of ScreenToCanvasPoint, and the depth is reported as 0.
    const glm::vec3 local = GetNode()->InverseTransformPoint(world);
    return glm::vec3(glm::vec2(local) * ScaleFactor() + ScreenSize() * 0.5f, 0.0f);
}

void Canvas::Reflect(Fields& f) {
    f.Enum("renderMode", renderMode);
    f.Field("sortOrder", sortOrder);
    f.Ref("worldCamera", worldCamera);
    f.Field("eventCamera", eventCamera);
    f.Field("planeDistance", planeDistance);
}

void Canvas::Awake() {
    GetNode()->GetOrAddComponent<RectTransform>();
    // A canvas inside a 3D template is not the template's root, so nothing laid it out yet.
    RectTransform::LayoutChildren(*GetNode());
}

void Canvas::OnEnable() {
    // The first call creates the event system and registers it for the input phase; its Tick is
    // what refreshes the canvases each frame.
    EventSystem::Instance();
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
    // Forgetting the last placement makes the Refresh below place the node again even if the
    // camera has not moved.
    m_placement = {};
    Refresh();
}

void Canvas::OnDisable() {
    Unregister(this);
}

} // namespace engine
