#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

enum class Space { Self, World };

// A scene node: name, transform, parent and children, active flag, layer, tag and components.
// Axes: x right, y up, z forward (left-handed); a positive yaw turns +z toward +x. Euler angles are
// degrees, applied z (roll), then x (pitch), then y (yaw), and read back in [0, 360).
class Node {
public:
    Node(Scene& scene, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Scene& GetScene() const { return m_scene; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }

    // Hierarchy. Child order is the authored order; later siblings draw above earlier ones on a canvas.
    Node* Parent() const { return m_parent; }
    void SetParent(Node* parent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Node* Child(int index) const;
    const std::vector<Node*>& Children() const { return m_children; }
    // Slash path of direct-child names ("Car/SpawnPoint"), case-sensitive, inactive children included.
    Node* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Node* ancestor) const;
    // "A/B/C" from the scene root (for logs and dumps).
    std::string Path() const;

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string_view tag) { m_tag = tag; }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    // Local transform.
    const glm::vec3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s);
    void SetLocalScale(float s) { SetLocalScale(glm::vec3(s)); }

    // World transform.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    // Turns the node so that its forward axis is `direction` (world up kept where possible).
    void SetForward(const glm::vec3& direction);
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Components. GetComponent finds the first component that is a T (base types included) on this node only.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = ComponentAs<std::remove_const_t<T>>(c.get()); t && !c->m_destroyed) return t;
        return nullptr;
    }
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    // Runs Awake (and OnEnable) at once when the node is active in the hierarchy.
    Component* AddComponent(std::unique_ptr<Component> component);
    // Every T on this node and its descendants (this node first, then children in order).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = ComponentAs<std::remove_const_t<T>>(c.get()); t && !c->m_destroyed)
                out.push_back(t);
        for (Node* child : m_children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Node* child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Removes the node and its subtree at the end of the frame (callbacks: OnDisable now).
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

    // The life counter. A pooled node lives several lives; its counter moves on when it is handed to a
    // new owner (Renew, on this node and its whole subtree) and when it is freed. What acts on a node
    // later (tweens, delayed calls, owned routines, callbacks) holds a NodeRef to the life it started
    // in and ends quietly once that life is over. Hiding a node (SetActive(false)) keeps its life.
    std::uint32_t Life() const;
    void Renew();

private:
    friend class Scene;
    friend class Component;
    friend struct NodeBuilder;
    friend class NodeRef;

    // Whether the node that held `slot` is still in life `life` (it may have been freed since).
    static bool InLife(std::uint32_t slot, std::uint32_t life);

    void MarkDirty();
    void UpdateWorld() const;
    void SetActiveInHierarchy(bool active);
    void DetachFromParent();
    void RefreshActiveFromParent();

    Scene& m_scene;
    std::string m_name;
    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;

    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyed = false;
    bool m_detached = false; // being built by Instantiate: not yet part of the scene
    int m_layer = 0;
    std::string m_tag = "Untagged";
    std::uint32_t m_lifeSlot = 0; // index into the life counters, which outlive the node

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};

    mutable bool m_worldDirty = true;
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_worldScale{1.0f};
};

template <class T>
Component* Fields::Find(Node* n) {
    return n ? n->GetComponent<T>() : nullptr;
}

// Euler helpers shared by nodes, tweens and game code (degrees, z then x then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

} // namespace engine
