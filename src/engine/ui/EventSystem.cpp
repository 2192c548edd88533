/*
 * Turns the primary pointer's state into press, drag, release and click events for UI nodes. Each
 * Tick first refreshes the canvases, then raycasts for the topmost graphic and walks up from it to
 * the nearest node that handles the event. The node taking the press and the node taking the drag
 * are remembered until the release, so later events reach them wherever the pointer goes. Raycasts
 * for the primary pointer are cached per frame and shared with the pointer-over queries.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {
namespace {

// Screen-space canvases (the UI pass, drawn last) above world-space ones; then by sort order; then
// world-space ones by nearness and screen-space ones by which was drawn later.
bool Above(const RaycastResult& a, const RaycastResult& b) {
    const Canvas* ca = a.raycaster->GetCanvas();
    const Canvas* cb = b.raycaster->GetCanvas();
    const bool sa = ca->renderMode == RenderMode::ScreenSpaceCamera;
    const bool sb = cb->renderMode == RenderMode::ScreenSpaceCamera;
    if (sa != sb) return sa;
    if (ca->sortOrder != cb->sortOrder) return ca->sortOrder > cb->sortOrder;
    // Distance decides only between world-space hits; screen-space hits go straight to the
    // registry order.
    if (!sa && a.distance != b.distance) return a.distance < b.distance;
    const auto& all = Canvas::Active();
    // Later in the registry means above. Two hits on the same canvas compare false both ways, as
    // std::sort requires of equal elements.
    return std::find(all.begin(), all.end(), ca) > std::find(all.begin(), all.end(), cb);
}

// Applies the same test as Execute, so a node found through it has a component ready to receive
// the event.
bool HasHandler(const Node* node, PointerEventKind kind) {
    for (const auto& c : node->Components())
        if (auto* h = dynamic_cast<const PointerHandler*>(c.get());
            h && h->IsActiveAndEnabled() && h->HandlesPointer(kind))
            return true;
    return false;
}

Node* FindHandler(Node* start, PointerEventKind kind) {
    // The start node itself is tried first, and a null start simply yields null.
    for (Node* n = start; n; n = n->Parent())
        if (HasHandler(n, kind)) return n;
    return nullptr;
}

} // namespace

EventSystem& EventSystem::Instance() {
    // Never destroyed: handlers freed at exit may still tell it they are leaving.
    static EventSystem* instance = [] {
        auto* s = new EventSystem;
        Engine::RegisterSystem(Phase::Input, s);
        return s;
    }();
    return *instance;
}

bool EventSystem::Raycast(glm::vec2 screenPoint, RaycastResult& hit) {
    bool found = false;
    for (GraphicRaycaster* r : GraphicRaycaster::Active()) {
        RaycastResult candidate;
        if (!r->IsActiveAndEnabled() || !r->Raycast(screenPoint, candidate)) continue;
        // The found test must come first: until a hit is stored, the caller's result may have no
        // raycaster for Above to read.
        if (!found || Above(candidate, hit)) hit = candidate;
        found = true;
    }
    return found;
}

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    for (GraphicRaycaster* r : GraphicRaycaster::Active()) {
        RaycastResult candidate;
        if (r->IsActiveAndEnabled() && r->Raycast(screenPoint, candidate)) out.push_back(candidate);
    }
    std::sort(out.begin(), out.end(), Above);
}

bool EventSystem::CachedPrimaryHit(RaycastResult& hit) {
    // At most one raycast per frame for the primary pointer. On a miss m_hit may still hold an
    // older result, so callers must check the return value before using the hit.
    if (m_hitFrame != Time::FrameCount()) {
        m_hitValid = Raycast(Input::MousePosition(), m_hit);
        m_hitFrame = Time::FrameCount();
    }
    hit = m_hit;
    return m_hitValid;
}

bool EventSystem::IsPointerOverGameObject() {
    RaycastResult hit;
    return Instance().CachedPrimaryHit(hit);
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        if (t.fingerId != fingerId) continue;
        // The first touch shares the cached hit at the mouse position; other fingers cost a new
        // raycast on every call. An unknown finger id gives false.
        if (i == 0) return IsPointerOverGameObject();
        RaycastResult hit;
        return Raycast(t.position, hit);
    }
    return false;
}

void EventSystem::Execute(Node* node, PointerEventKind kind) {
    if (!node) return;
    // Index loop: a handler may add components to its node.
    const auto& components = node->Components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto* h = dynamic_cast<PointerHandler*>(components[i].get());
            h && h->IsActiveAndEnabled() && h->HandlesPointer(kind))
            h->OnPointerEvent(kind, m_data);
}

Node* EventSystem::ExecuteHierarchy(Node* start, PointerEventKind kind) {
    // The target is chosen before any handler runs, and returned so that Tick can keep it as the
    // press node.
    Node* target = FindHandler(start, kind);
    Execute(target, kind);
    return target;
}

void EventSystem::Tick() {
    // Layout comes first so that the raycasts below see current rectangles; the cached hit is
    // dropped because it may predate that layout.
    Canvas::RefreshAll();
    m_hitFrame = -1;

    const glm::vec2 position = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // A new press while the last one is still open means its release was not seen, so the old
        // press is ended before its state is overwritten.
        if (m_pressed) Release(position);
        RaycastResult hit;
        Node* over = CachedPrimaryHit(hit) ? hit.graphic->GetNode() : nullptr;
        m_data = {};
        m_data.pointerId = Input::TouchCount() > 0 ? Input::GetTouch(0).fingerId : 0;
        m_data.position = m_data.pressPosition = m_lastPosition = position;
        m_pressed = true;
        m_eligibleForClick = true;
        m_pressNode = ExecuteHierarchy(over, PointerEventKind::PointerDown);
        // A press nothing takes still goes to what would take the click.
        if (!m_pressNode) m_pressNode = FindHandler(over, PointerEventKind::PointerClick);
        m_dragNode = FindHandler(over, PointerEventKind::Drag);
    }
    // Movement matters only during a press; hovering sends no events.
    if (!m_pressed) return;
    if (position != m_lastPosition) {
        m_data.position = position;
        m_data.delta = position - m_lastPosition;
        m_lastPosition = position;
        // Distance is measured from the press position, not the last step, so slow movement adds
        // up to a drag. BeginDrag is followed by the first Drag in the same Tick.
        if (m_dragNode && !m_data.dragging && glm::length(position - m_data.pressPosition) >= dragThreshold) {
            m_data.dragging = true;
            Execute(m_dragNode, PointerEventKind::BeginDrag);
        }
        if (m_data.dragging) {
            // A drag owned by another node, such as a scrolling parent of a button, takes the
            // press away: the pressed node gets its PointerUp now and the click is lost. On later
            // moves the press node is null and Execute ignores it. When one node owns both, the
            // click stays possible.
            if (m_pressNode != m_dragNode) {
                Execute(m_pressNode, PointerEventKind::PointerUp);
                m_pressNode = nullptr;
                m_eligibleForClick = false;
            }
            Execute(m_dragNode, PointerEventKind::Drag);
        }
    }
    // Checked last, so a press and release within one frame still run in order.
    if (Input::GetMouseButtonUp(0)) Release(position);
}

void EventSystem::Release(glm::vec2 position) {
    m_data.position = position;
    m_data.delta = glm::vec2(0.0f);
    RaycastResult hit;
    Node* over = CachedPrimaryHit(hit) ? hit.graphic->GetNode() : nullptr;
    // Handlers may open or close UI; the press is over whatever they do.
    Node* press = m_pressNode;
    Node* drag = m_dragNode;
    const bool click = m_eligibleForClick;
    const bool dragging = m_data.dragging;
    // State is cleared before any handler runs, so the locals above carry what the events below
    // need.
    m_pressed = false;
    m_pressNode = m_dragNode = nullptr;
    m_eligibleForClick = false;

    Execute(press, PointerEventKind::PointerUp);
    // The release must resolve to the node that took the press. Pressing a button's label and
    // releasing over its icon still clicks, since both lead up to the button; releasing elsewhere
    // does not.
    if (press && click && FindHandler(over, PointerEventKind::PointerClick) == press)
        Execute(press, PointerEventKind::PointerClick);
    if (drag && dragging) Execute(drag, PointerEventKind::EndDrag);
    // Cleared last so that the PointerUp, PointerClick and EndDrag handlers can still see that a
    // drag was in progress.
    m_data.dragging = false;
}

// Compares pointers only and sends no events. m_pressed stays set, so the rest of the gesture runs
// on with a null target until the button goes up.
void EventSystem::Forget(const Node* node) {
    if (m_pressNode == node) {
        m_pressNode = nullptr;
        m_eligibleForClick = false;
    }
    if (m_dragNode == node) m_dragNode = nullptr;
}

// Drops an open press silently: no PointerUp or EndDrag is sent.
void EventSystem::Reset() {
    m_data = {};
    m_pressed = false;
    m_eligibleForClick = false;
    m_pressNode = m_dragNode = nullptr;
    m_hitFrame = -1;
    m_hitValid = false;
    m_hit = {};
}

} // namespace engine
