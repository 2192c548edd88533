/*
 * Finds the buttons and pointer triggers on screen and reports where each one lies in window
 * pixels and whether a tap gets through to it. UiTargetList collects the pointer handlers under
 * the current scene's roots, filters them, measures each survivor and casts a ray at its centre;
 * Receives then decides whether the node that was hit passes the event to that handler. UiTargets
 * turns the result into JSON. Nothing is kept between calls, so each list reflects the scene and
 * screen size of that moment.
 */
#include "app/UiTargets.h"

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace app {
namespace {

// Whether the event system would hand an event of this kind from `hit` to `target`: the nearest node
// from the hit up with an active handler for the kind.
bool Receives(const engine::Node* hit, const engine::Node* target, engine::PointerEventKind kind) {
    // The climb ends at the first active handler for the kind, whether or not it is the target. An
    // icon with no handler inside a button therefore counts for the button, while a nested handler
    // hides the one above it.
    for (const engine::Node* n = hit; n; n = n->Parent())
        for (const auto& c : n->Components())
            if (const auto* h = dynamic_cast<const engine::PointerHandler*>(c.get());
                h && h->IsActiveAndEnabled() && h->HandlesPointer(kind))
                return n == target;
    return false;
}

} // namespace

std::vector<UiTarget> UiTargetList() {
    std::vector<UiTarget> targets;
    std::vector<engine::PointerHandler*> handlers;
    for (const engine::Node* root : engine::Scene::Current().Roots()) root->GetComponentsInChildren(handlers);
    const glm::vec2 screen(static_cast<float>(engine::Screen::Width()),
                           static_cast<float>(engine::Screen::Height()));
    for (const engine::PointerHandler* handler : handlers) {
        const auto* button = dynamic_cast<const engine::Button*>(handler);
        const auto* trigger = dynamic_cast<const engine::PointerEventTrigger*>(handler);
        // A button has to be interactable, but a trigger passes without that test; other kinds of
        // handler are left out.
        if (!(button && button->IsInteractable()) && !trigger) continue;
        if (!handler->IsActiveAndEnabled()) continue;
        const engine::Node* node = handler->GetNode();
        const auto* rect = node->GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;

        const engine::UiRect local = rect->Rect();
        // The box starts inside out, so the first corner sets both ends. All four corners are
        // measured because a rotated rectangle may have its extremes at any of them.
        glm::vec2 low(INFINITY), high(-INFINITY);
        for (const glm::vec2 corner :
             std::array{local.min, local.Max(), glm::vec2(local.min.x, local.Max().y),
                        glm::vec2(local.Max().x, local.min.y)}) {
            const glm::vec2 p(canvas->WorldToScreenPoint(node->TransformPoint(glm::vec3(corner, 0.0f))));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // Only the part a scroll view's mask leaves can be tapped.
        if (engine::RectMask::ScreenRect clip; engine::RectMask::ClipOf(*node, clip)) {
            // Intersects the two boxes: x from 100 to 300 under a mask from 150 to 400 leaves 150
            // to 300.
            low = glm::max(low, clip.min);
            high = glm::min(high, clip.max);
        }
        // Off the screen, masked out or without area: nothing to tap.
        if (!(high.x > 0.0f && high.y > 0.0f && low.x < screen.x && low.y < screen.y)) continue;

        std::vector<engine::PointerEventKind> kinds;
        for (int k = 0; k < engine::kPointerEventKindCount; ++k)
            if (handler->HandlesPointer(static_cast<engine::PointerEventKind>(k)))
                kinds.push_back(static_cast<engine::PointerEventKind>(k));
        if (kinds.empty()) continue;
        engine::RaycastResult hit;
        bool reachable = false;
        if (engine::EventSystem::Raycast(rect->ScreenCenter(), hit))
            for (const engine::PointerEventKind kind : kinds)
                reachable = reachable || Receives(hit.graphic->GetNode(), node, kind);

        // Screen points count y upwards and the list counts it downwards, so the top edge is the
        // height minus high.y: 1000 - 900 gives 100.
        targets.push_back({node->Path(), std::lround(low.x), std::lround(screen.y - high.y),
                           std::lround(high.x - low.x), std::lround(high.y - low.y), reachable});
    }
    return targets;
}

nlohmann::ordered_json UiTargets() {
    // Made an array explicitly, since a default value would print as null when there are no
    // targets.
    nlohmann::ordered_json targets = nlohmann::ordered_json::array();
    for (const UiTarget& t : UiTargetList())
        targets.push_back({{"path", t.path},
                           {"screen", {{"x", t.x}, {"y", t.y}, {"width", t.width}, {"height", t.height}}},
                           {"reachable", t.reachable}});
    return targets;
}

} // namespace app
