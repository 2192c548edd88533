#pragma once

#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Owns every node. Nodes are never freed while the game runs except through Destroy, so a raw
// pointer to a node or component stays valid. Runs the per-frame and late-frame callbacks.
class Scene {
public:
    static Scene& Current();

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active node under `parent` (at the root when null).
    Node* CreateNode(std::string_view name, Node* parent = nullptr);
    const std::vector<Node*>& Roots() const { return m_roots; }
    // The first root with this name, or null.
    Node* FindRoot(std::string_view name) const;

    // The first T on an active node, depth first over the roots in order.
    template <class T>
    T* FindComponent() const {
        for (Node* root : m_roots)
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }

    // Per-frame phases, driven by Engine::Tick.
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();
    // Frees what was destroyed this frame.
    void FlushDestroyed();
    // Frees every node (tests and shutdown).
    void Clear();

    int NodeCount() const { return static_cast<int>(m_nodes.size()); }

    // Node construction that bypasses activation: templates are built detached, then attached.
    Node* CreateDetached(std::string_view name);
    void Attach(Node* root, Node* parent);

private:
    friend class Node;
    friend class Component;
    friend struct NodeBuilder;

    void AddRoot(Node* n);
    void RemoveRoot(Node* n);
    void Register(Component* c);
    void Unregister(Component* c);
    void CompactBehaviours();
    void Renumber(std::vector<Component*>& list, int Component::*slot);

    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<Node*> m_roots;
    std::vector<Component*> m_behaviours; // enabled and active, in order of enabling (null = removed)
    // The same, only those whose type has an Update, or a LateUpdate.
    std::vector<Component*> m_updates;
    std::vector<Component*> m_lateUpdates;
    std::vector<Component*> m_pendingStart;
    std::vector<Node*> m_destroyedNodes;
    std::vector<std::unique_ptr<Component>> m_destroyedComponents;
    bool m_hasHoles = false;
};

} // namespace engine
