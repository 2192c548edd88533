/*
 * Implements the scene tree node: it keeps a local transform, derives the world pose from it on
 * demand, and carries active state down the hierarchy. Setters change only local values and mark
 * the subtree stale; world getters then rebuild the cached pose through the parents, so a run of
 * writes costs no matrix work until someone reads. World setters convert into the parent's space
 * and end in the local setters. Activation goes through one recursive routine that SetActive,
 * SetParent and Destroy share. A global table of life counters outlives the nodes and lets
 * references tell whether a node is still in the same use.
 */
#include "engine/scene/Node.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Wraps into [0, 360): fmod keeps the sign, so -450 becomes -90 and then 270.
float NormalizeDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // Read-back noise around a whole turn would give 359.99997 for a plain 0.
    if (a >= 360.0f - 1e-4f || a < 1e-4f) a = 0.0f;
    return a;
}

} // namespace

// The rightmost factor acts first on a vector, so this product applies roll, then pitch, then yaw.
// QuatToEuler relies on the same order.
glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles off the matrix terms: the y part of the third column is -sin(x), and the atan2
// pairs share a factor cos(x) that cancels. Pitch comes from asin, so an authored pitch of 100
// reads back as 80 with yaw and roll turned by 180.
glm::vec3 QuatToEuler(const glm::quat& q) {
    // For R = Ry * Rx * Rz (glm is column-major: m[col][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the term slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking almost straight up or down, cos(x) is near zero and yaw and roll turn about the
        // same axis. Roll is fixed at 0 and yaw takes the whole turn: pitch 90, yaw 30, roll 10
        // reads back as yaw 20, roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)),
            NormalizeDegrees(glm::degrees(z))};
}

// Builds an orthonormal basis with right, up and forward as its columns. A near-zero direction
// gives the identity rotation.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // With `up` parallel to the direction the cross product vanishes, so another axis stands in:
    // y, or x when the direction itself is close to y. Forward and up both (0, 1, 0) give right
    // (0, 0, 1) and up (1, 0, 0).
    if (glm::length(r) < 1e-6f)
        r = glm::cross(glm::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(1.0f);
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

namespace {

// Life counters by slot; a freed node's slot is reused with its counter moved on, so an old NodeRef
// sees the end of its life without touching freed memory. Never destroyed, since nodes of static
// scenes may be freed at exit after it.
struct Lives {
    std::vector<std::uint32_t> life;
    std::vector<std::uint32_t> free;
};

Lives& TheLives() {
    static Lives* lives = new Lives;
    return *lives;
}

void NextLife(std::uint32_t& life) {
    // After the largest 32-bit value the counter wraps to 0 and is moved on to 1.
    if (++life == 0) life = 1; // 0 never names a life
}

} // namespace

// Takes a free life slot, first adding one in life 1 if none is left. A reused slot keeps the
// count its last holder's destructor moved on.
Node::Node(Scene& scene, std::string name) : m_scene(scene), m_name(std::move(name)) {
    Lives& lives = TheLives();
    if (lives.free.empty()) {
        lives.free.push_back(static_cast<std::uint32_t>(lives.life.size()));
        lives.life.push_back(1);
    }
    m_lifeSlot = lives.free.back();
    lives.free.pop_back();
}

// The counter moves on before the slot is offered again: a node freed in life 1 leaves the slot at
// 2, so references holding 1 no longer match the next node there.
Node::~Node() {
    Lives& lives = TheLives();
    NextLife(lives.life[m_lifeSlot]);
    lives.free.push_back(m_lifeSlot);
}

std::uint32_t Node::Life() const {
    return TheLives().life[m_lifeSlot];
}

void Node::Renew() {
    NextLife(TheLives().life[m_lifeSlot]);
    for (Node* child : m_children) child->Renew();
}

// Works from the slot number alone, with no node pointer, so it can be asked after the node is
// gone.
bool Node::InLife(std::uint32_t slot, std::uint32_t life) {
    const Lives& lives = TheLives();
    return slot < lives.life.size() && lives.life[slot] == life;
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

// Walks one segment per step and takes the first live child of that name, without trying later
// namesakes if the rest of the path fails. An empty path gives this node; a missing segment gives
// null.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const Node* next = nullptr;
        for (Node* c : current->m_children) {
            if (!c->m_destroyed && c->m_name == segment) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

int Node::SiblingIndex() const {
    const std::vector<Node*>& list = m_parent ? m_parent->m_children : m_scene.m_roots;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts positions after this node has been taken out: moving A to 2 in [A, B, C] gives
// [B, C, A]. Out-of-range values are clamped, which SetAsLastSibling uses by passing the full list
// size.
void Node::SetSiblingIndex(int index) {
    std::vector<Node*>& list = m_parent ? m_parent->m_children : m_scene.m_roots;
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Node::SetAsLastSibling() {
    const std::vector<Node*>& list = m_parent ? m_parent->m_children : m_scene.m_roots;
    SetSiblingIndex(static_cast<int>(list.size()));
}

// The search starts at the node itself, so a node counts as its own child here. SetParent needs
// that to refuse making a node its own parent.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n == ancestor) return true;
    return false;
}

std::string Node::Path() const {
    if (!m_parent) return m_name;
    return m_parent->Path() + "/" + m_name;
}

void Node::DetachFromParent() {
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    } else if (!m_detached) {
        m_scene.RemoveRoot(this);
    }
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    if (parent == m_parent && !m_detached) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: cannot make " + m_name + " a child of its own descendant " + parent->m_name);
        return;
    }
    // Read the world pose before unlinking, while it can still be computed through the old parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();

    DetachFromParent();
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else if (!m_detached)
        m_scene.AddRoot(this);

    if (keepWorldPose) {
        if (parent) {
            m_localPosition = parent->InverseTransformPoint(worldPos);
            m_localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            const glm::vec3 ps = parent->LossyScale();
            // World scale is the per-axis product, so the local one is a quotient: world 3 under a
            // parent of 2 gives 1.5. A zero parent axis gives 0 rather than a division by zero.
            m_localScale = {ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                            ps.z != 0 ? worldScale.z / ps.z : 0.0f};
        } else {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    // Needed even if the local values are unchanged, since the cached world pose was built from
    // the old parent.
    MarkDirty();
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->OnParentChanged(keepWorldPose);
    RefreshActiveFromParent();
}

void Node::RefreshActiveFromParent() {
    // A detached tree counts as inactive and a root as having an active parent. Under an inactive
    // parent SetActive therefore only records the flag, which takes effect once the parent becomes
    // active.
    const bool parentActive = m_detached ? false : (m_parent ? m_parent->m_activeInHierarchy : true);
    const bool now = parentActive && m_activeSelf;
    if (now != m_activeInHierarchy) SetActiveInHierarchy(now);
}

void Node::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActiveFromParent();
}

// Sets the flag before the callbacks so they read the new state, then handles this node's
// components ahead of its children. Children with their own flag off stay inactive, and those
// already in the right state are skipped.
void Node::SetActiveInHierarchy(bool active) {
    m_activeInHierarchy = active;
    // Index loops: callbacks may add components or children while this runs.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        if (m_activeInHierarchy != active) return; // a callback flipped the node back
        Component* c = m_components[i].get();
        if (active)
            c->Activate();
        else
            c->Deactivate();
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_activeInHierarchy != active) return;
        Node* child = m_children[i];
        const bool childNow = active && child->m_activeSelf;
        if (child->m_activeInHierarchy != childNow) child->SetActiveInHierarchy(childNow);
    }
}

// Stopping at a stale node is enough because its descendants are stale too: UpdateWorld cleans the
// ancestors before a node, so no clean node sits below a stale one.
void Node::MarkDirty() {
    if (m_worldDirty) return;
    m_worldDirty = true;
    for (Node* c : m_children) c->MarkDirty();
}

void Node::UpdateWorld() const {
    if (!m_worldDirty) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                      glm::scale(glm::mat4(1.0f), m_localScale);
    if (m_parent) {
        m_parent->UpdateWorld();
        m_localToWorld = m_parent->m_localToWorld * local;
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
        // Scale multiplies axis by axis and ignores rotation, so a child of scale 1 under (2, 1,
        // 1) reads (2, 1, 1) however it is turned. The matrix holds the exact result.
        m_worldScale = m_parent->m_worldScale * m_localScale;
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_worldDirty = false;
}

namespace {

// The same bits: setting them again leaves the cached world pose of the subtree valid.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Bits, not values, on purpose: 0 and -0 differ, a NaN equals itself.
    return std::memcmp(&a, &b, sizeof(T)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

} // namespace

void Node::SetLocalPosition(const glm::vec3& p) {
    if (SameBits(p, m_localPosition)) return;
    m_localPosition = p;
    MarkDirty();
}

void Node::SetLocalRotation(const glm::quat& q) {
    // Normalized before the comparison, because the stored rotation is the normalized one.
    const glm::quat normal = glm::normalize(q);
    if (SameBits(normal, m_localRotation)) return;
    m_localRotation = normal;
    MarkDirty();
}

glm::vec3 Node::LocalEulerAngles() const {
    return QuatToEuler(m_localRotation);
}
void Node::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}

void Node::SetLocalScale(const glm::vec3& s) {
    if (SameBits(s, m_localScale)) return;
    m_localScale = s;
    MarkDirty();
}

glm::vec3 Node::Position() const {
    UpdateWorld();
    return glm::vec3(m_localToWorld[3]);
}

void Node::SetPosition(const glm::vec3& p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

glm::quat Node::Rotation() const {
    UpdateWorld();
    return m_worldRotation;
}

void Node::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * q : q);
}

glm::vec3 Node::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Node::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Node::LossyScale() const {
    UpdateWorld();
    return m_worldScale;
}

const glm::mat4& Node::LocalToWorld() const {
    UpdateWorld();
    return m_localToWorld;
}

glm::mat4 Node::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

// Applies rotation only, so length is kept; TransformPoint also applies scale and translation.
glm::vec3 Node::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

glm::vec3 Node::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Node::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Node::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}

void Node::SetForward(const glm::vec3& direction) {
    SetRotation(LookRotation(direction));
}

// In Self space the delta follows the node's axes but not its scale: at yaw 90, (0, 0, 1) moves it
// one world unit along +x.
void Node::Translate(const glm::vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the node's own axis, on the left about a world axis. The
// axis may have any length except zero.
void Node::Rotate(const glm::vec3& axis, float degrees, Space space) {
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 d = target - Position();
    // A target at the node's own position gives no direction, so the rotation is kept.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, worldUp));
}

// Takes ownership of a non-null component. The owner link and the list entry are set before
// Activate, so its callbacks can already reach the node and find the component on it.
Component* Node::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_node = this;
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy) c->Activate();
    return c;
}

void Node::Destroy() {
    if (m_destroyed) return;
    // Deactivates while the node is still linked, so the callbacks can still see its parent; only
    // then is it unlinked and queued for the scene to free.
    if (m_activeInHierarchy) SetActiveInHierarchy(false);
    m_destroyed = true;
    DetachFromParent();
    m_scene.m_destroyedNodes.push_back(this);
}

} // namespace engine
