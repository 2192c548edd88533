/*
 * Computes a UI node's rectangle from its parent's and writes the resulting position into the
 * node's local x and y. Sizes are not cached: Rect recurses up to the top rectangle at each call.
 * Place does remember the anchor point it last applied, and the node's offset from that point is
 * its anchored position. The anchor and pivot setters place the node again, and they and the size
 * setter then call Changed to re-place the nodes below.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

bool IsTopOfTree(const Node& node) {
    // A root canvas is placed by its node (or its camera), never by a parent rectangle.
    if (node.GetComponent<Canvas>()) {
        for (const Node* n = node.Parent(); n; n = n->Parent())
            if (n->GetComponent<Canvas>()) return false;
        return true;
    }
    return !node.Parent() || !node.Parent()->GetComponent<RectTransform>();
}

} // namespace

// Null means the node is the top of its tree; otherwise the result points at the caller's storage
// and lives no longer than that.
const UiRect* RectTransform::ParentRect(UiRect& storage) const {
    const Node* node = GetNode();
    if (!node || IsTopOfTree(*node)) return nullptr;
    storage = node->Parent()->GetComponent<RectTransform>()->Rect();
    return &storage;
}

UiRect RectTransform::Rect() const {
    UiRect storage;
    const UiRect* parent = ParentRect(storage);
    const glm::vec2 parentSize = parent ? parent->size : glm::vec2(0.0f);
    UiRect r;
    // With a parent 800 wide, anchors 0.25 and 0.75 and a sizeDelta of -20, the width is 800 * 0.5
    // - 20 = 380; pivot 0.5 then puts min.x at -190.
    r.size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    r.min = -m_pivot * r.size;
    return r;
}

glm::vec2 RectTransform::AnchorPoint(const UiRect* parentRect) const {
    if (!parentRect) return glm::vec2(0.0f);
    // The pivot picks the spot between the anchors: parent min -400, size 800, anchors 0.25 and
    // 0.75 and pivot 0 give -400 + 800 * 0.25 = -200.
    return parentRect->min + parentRect->size * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    const Node* node = GetNode();
    if (!node) return m_anchoredPosition;
    const glm::vec2 local(node->LocalPosition());
    // Reading the node's position back includes moves made directly on the node, such as tweens.
    if (m_placed) return local - m_anchorPoint;
    UiRect storage;
    return ParentRect(storage) ? m_anchoredPosition : local;
}

void RectTransform::Place(bool keepLocalPosition) {
    Node* node = GetNode();
    if (!node) return;
    UiRect storage;
    const UiRect* parent = ParentRect(storage);
    const glm::vec2 point = AnchorPoint(parent);
    // With the same anchor point the node already stands where it should.
    if (m_placed && !keepLocalPosition && point == m_anchorPoint) return;
    const glm::vec3 local = node->LocalPosition();
    glm::vec2 anchored;
    // Keeping the local position only records the new anchor point. A placed node moves with its
    // point: local 130 at point 100 has offset 30, so point 150 puts it at 180. A first placement
    // uses the authored offset, or leaves a top node where it is.
    if (keepLocalPosition)
        anchored = glm::vec2(local) - point;
    else if (m_placed)
        anchored = glm::vec2(local) - m_anchorPoint;
    else
        anchored = parent ? m_anchoredPosition : glm::vec2(local);
    m_anchorPoint = point;
    m_placed = true;
    const glm::vec2 target = point + anchored;
    if (target != glm::vec2(local)) node->SetLocalPosition(glm::vec3(target, local.z));
}

void RectTransform::LayoutChildren(const Node& node) {
    for (Node* child : node.Children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) rt->Place();
        // Descends even when the child did not move: a centred child can keep its anchor point
        // while its size, and so its own children's points, change.
        LayoutChildren(*child);
    }
}

void RectTransform::Changed() {
    // The node itself is not placed here, since its anchor point does not depend on its own size.
    if (GetNode()) LayoutChildren(*GetNode());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Node* node = GetNode();
    if (!node) {
        m_anchoredPosition = position;
        return;
    }
    // Brings m_anchorPoint up to date first, as the new local position is built on it.
    Place();
    const glm::vec3 local = node->LocalPosition();
    node->SetLocalPosition(glm::vec3(m_anchorPoint + position, local.z));
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    SetAnchors(anchor, m_anchorMax);
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    SetAnchors(m_anchorMin, anchor);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Must be read before the anchors change. With offset 30, an anchor point going from 0 to 200
    // takes the node from 30 to 230.
    const glm::vec2 anchored = AnchoredPosition();
    m_anchorMin = min;
    m_anchorMax = max;
    m_placed = false;
    m_anchoredPosition = anchored;
    Place();
    Changed();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    const glm::vec2 anchored = AnchoredPosition();
    m_pivot = pivot;
    m_placed = false;
    m_anchoredPosition = anchored;
    Place();
    // The pivot shifts this rectangle's min, and with it the children's anchor points.
    Changed();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    if (sizeDelta == m_sizeDelta) return;
    m_sizeDelta = sizeDelta;
    Changed();
}

void RectTransform::SetSize(glm::vec2 size) {
    UiRect storage;
    const UiRect* parent = ParentRect(storage);
    const glm::vec2 parentSize = parent ? parent->size : glm::vec2(0.0f);
    // Inverts the formula in Rect: size 380 in a parent of 800 with an anchor span of 0.5 needs
    // 380 - 400 = -20.
    SetSizeDelta(size - parentSize * (m_anchorMax - m_anchorMin));
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>()) found = c;
    return found;
}

glm::vec2 RectTransform::ScreenCenter() const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return glm::vec2(0.0f);
    const glm::vec3 world = GetNode()->TransformPoint(glm::vec3(Rect().Center(), 0.0f));
    return glm::vec2(canvas->WorldToScreenPoint(world));
}

void RectTransform::Reflect(Fields& f) {
    // Once placed, the stored value can be stale, so it is refreshed from the node before the
    // fields see it.
    if (m_placed) m_anchoredPosition = AnchoredPosition();
    f.Field("anchorMin", m_anchorMin);
    f.Field("anchorMax", m_anchorMax);
    f.Field("pivot", m_pivot);
    f.Field("sizeDelta", m_sizeDelta);
    f.Field("anchoredPosition", m_anchoredPosition);
}

void RectTransform::Awake() {
    // An ancestor's layout or a setter may have placed the node already.
    if (!m_placed) Place();
}

void RectTransform::OnParentChanged(bool keptWorldPose) {
    Place(keptWorldPose);
    // A new parent can change this rectangle's size, which the nodes below depend on.
    Changed();
}

} // namespace engine
