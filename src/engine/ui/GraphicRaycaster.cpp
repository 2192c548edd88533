/*
 * Finds the topmost graphic of one root canvas under a screen point. Raycast turns the point into
 * a world ray, then walks the node tree in drawing order; an accepted hit replaces the one before,
 * so the last one left is the topmost. Inactive, clipped or non-blocking branches are cut whole
 * before their graphics are tested. Enabled ray casters share one process-wide list: OnEnable adds
 * to it, OnDisable and the destructor take out.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Allocated once and never freed, so destructors that run during static teardown can still erase
// from it.
std::vector<GraphicRaycaster*>& Registry() {
    static auto* list = new std::vector<GraphicRaycaster*>;
    return *list;
}

struct Probe {
    Ray ray;
    bool hitsBehindOrigin = false; // screen-space rays start on the canvas plane, not at a camera
    const Camera* camera = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    glm::vec2 screenPoint{0.0f};
};

// Walks the canvas in drawing order; every later hit is drawn above the earlier ones.
class RaycastWalk {
public:
    // Alpha comes by value, so a group dims its own branch and not the siblings. A group with
    // blocksRaycasts off, or a product of 0, drops the node and its whole subtree.
    template <class Accept>
    static void Visit(const Node& node, float alpha, const Probe& probe, RaycastResult& best, bool& found,
                      Accept& accept) {
        if (!node.ActiveInHierarchy()) return;
        for (const auto& c : node.Components()) {
            auto* group = ComponentAs<CanvasGroup>(c.get());
            if (!group || !group->Enabled()) continue;
            if (!group->blocksRaycasts) return;
            alpha *= group->alpha;
        }
        if (alpha <= 0.0f) return;
        if (const auto* mask = node.GetComponent<RectMask>(); mask && mask->Enabled()) {
            RectMask::ScreenRect clip;
            if (mask->GetScreenRect(clip) && !clip.Contains(probe.screenPoint)) return;
        }
        // A subtree scaled to nothing (a window opening from scale 0) has no area to hit.
        const glm::mat4& toWorld = node.LocalToWorld();
        // Test inverts this matrix, and one with a zero determinant has no inverse.
        if (glm::determinant(glm::mat3(toWorld)) == 0.0f) return;
        if (Graphic* g = node.GetComponent<Graphic>(); g && g->Enabled() && g->raycastTarget) {
            RaycastResult hit;
            if (Test(node, *g, toWorld, probe, hit) && accept(hit)) {
                best = hit;
                found = true;
            }
        }
        for (const Node* child : node.Children()) Visit(*child, alpha, probe, best, found, accept);
    }

private:
    static bool Test(const Node& node, Graphic& g, const glm::mat4& toWorld, const Probe& probe,
                     RaycastResult& hit) {
        const RectTransform* rt = node.GetComponent<RectTransform>();
        if (!rt) return false;
        const glm::mat4 toLocal = glm::inverse(toWorld);
        const glm::vec3 origin(toLocal * glm::vec4(probe.ray.origin, 1.0f));
        const glm::vec3 direction(toLocal * glm::vec4(probe.ray.direction, 0.0f));
        // A ray parallel to the rectangle's plane gives no usable crossing, and the division below
        // needs a nonzero divisor.
        if (std::abs(direction.z) < 1e-9f) return false;
        // The same parameter in local and world space: the map between them is affine.
        const float t = -origin.z / direction.z;
        // A ray that starts on the plane can get a slightly negative t from rounding, hence the
        // exemption.
        if (t < 0.0f && !probe.hitsBehindOrigin) return false;
        const glm::vec2 local = glm::vec2(origin) + t * glm::vec2(direction);
        if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
        if (!rt->Rect().Contains(local) || !g.IsRaycastLocationValid(local)) return false;
        hit.graphic = &g;
        hit.raycaster = probe.raycaster;
        hit.worldPosition = probe.ray.GetPoint(t);
        if (probe.camera) {
            const Node* cam = probe.camera->GetNode();
            // Depth along the camera's forward axis, not the length of the ray: an offset of (3,
            // 0, 4) with forward (0, 0, 1) gives 4, not 5.
            hit.distance = glm::dot(hit.worldPosition - cam->Position(), cam->Forward());
        }
        return true;
    }
};

} // namespace

GraphicRaycaster::~GraphicRaycaster() {
    std::erase(Registry(), this);
}

// This is the live list, so enabling or disabling a ray caster while iterating over it invalidates
// the iterators.
const std::vector<GraphicRaycaster*>& GraphicRaycaster::Active() {
    return Registry();
}

Canvas* GraphicRaycaster::GetCanvas() const {
    return GetNode()->GetComponent<Canvas>();
}

Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

bool GraphicRaycaster::Raycast(glm::vec2 screenPoint, RaycastResult& hit) {
    Canvas* canvas = GetCanvas();
    // Nested canvases are refused here; the walk from the root canvas passes through their nodes.
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) return false;
    Probe probe;
    probe.camera = EventCamera();
    probe.raycaster = this;
    probe.screenPoint = screenPoint;
    if (canvas->renderMode == RenderMode::ScreenSpaceCamera) {
        // Straight through the canvas plane at the pointer, which is exact for the UI camera.
        const Node* node = canvas->GetNode();
        probe.ray.origin = node->TransformPoint(glm::vec3(canvas->ScreenToCanvasPoint(screenPoint), 0.0f));
        probe.ray.direction = glm::normalize(node->TransformDirection({0.0f, 0.0f, 1.0f}));
        probe.hitsBehindOrigin = true;
    } else {
        if (!probe.camera) return false;
        probe.ray = probe.camera->ScreenPointToRay(screenPoint);
    }
    bool found = false;
    auto accept = [this](const RaycastResult& candidate) { return AcceptsHit(candidate); };
    // The walk writes to hit only for accepted candidates, so a miss leaves the caller's value as
    // it was.
    RaycastWalk::Visit(*canvas->GetNode(), 1.0f, probe, hit, found, accept);
    return found;
}

void GraphicRaycaster::OnEnable() {
    EventSystem::Instance();
    // The search keeps a repeated enable from listing the same ray caster twice.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void GraphicRaycaster::OnDisable() {
    std::erase(Registry(), this);
}

} // namespace engine
