#pragma once

#include "engine/frame/Engine.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventData.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Node;

// Turns the primary pointer (the first touch; the mouse on desktop) into UI pointer events. It runs
// in Phase::Input, after the platform fed this frame's input and before physics and Update, so
// handlers see the same input the Update callbacks read. Every frame it first refreshes the canvases
// (screen size, scalers, cameras), then dispatches, for the topmost graphic under the pointer over
// all ray casters: PointerDown at the press; BeginDrag once the pointer has moved dragThreshold pixels
// from the press, then Drag on every move (a drag taken by another handler sends PointerUp to the
// pressed one and cancels its click); at the release PointerUp, PointerClick (when released over the
// handler that got the press), then EndDrag. Ray casters are consulted screen-space canvases first,
// by descending sort order, then world-space ones by sort order and distance.
class EventSystem : public FrameSystem {
public:
    static EventSystem& Instance();

    // Pixels the pointer must move from the press before a drag begins.
    static inline float dragThreshold = 10.0f;

    // Whether the primary pointer is over a UI graphic (of any ray caster). Settled once per frame:
    // by the dispatch when it ray cast this frame, else at the first call.
    static bool IsPointerOverGameObject();
    // The same for the touch with this finger id (false when there is none).
    static bool IsPointerOverGameObject(int fingerId);
    // The topmost graphic under a screen point over all ray casters.
    static bool Raycast(glm::vec2 screenPoint, RaycastResult& hit);
    // The topmost hit of every ray caster that hits, topmost first.
    static void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out);

    void Tick() override;
    void Reset() override;

    // A handler node is going away: forget presses and drags that point at it.
    void Forget(const Node* node);

private:
    EventSystem() = default;

    // Ends the press: PointerUp, PointerClick when released over the pressed handler, EndDrag.
    void Release(glm::vec2 position);
    void Execute(Node* node, PointerEventKind kind);
    Node* ExecuteHierarchy(Node* start, PointerEventKind kind);
    bool CachedPrimaryHit(RaycastResult& hit);

    PointerEventData m_data;
    bool m_pressed = false;
    bool m_eligibleForClick = false;
    Node* m_pressNode = nullptr;
    Node* m_dragNode = nullptr;
    glm::vec2 m_lastPosition{0.0f};

    std::int64_t m_hitFrame = -1;
    bool m_hitValid = false;
    RaycastResult m_hit;
    std::vector<RaycastResult> m_scratch;
};

} // namespace engine
