/*
 * Runs component callbacks from flat lists of raw pointers, while m_nodes holds the nodes
 * themselves. Register appends a component to the lists it belongs in and stores its index in
 * each; Unregister uses that index to null the entry, so a loop in progress keeps its positions.
 * RunUpdate starts waiting components before it updates, and RunLateUpdate closes the holes once
 * its loop is over. FlushDestroyed and Clear shorten the same lists, so they must be called
 * between phases, not from a callback.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

namespace engine {
namespace {
Scene* g_current = nullptr;
}

Scene& Scene::Current() {
    assert(g_current && "no scene exists");
    return *g_current;
}

Scene::Scene() {
    g_current = this;
}

Scene::~Scene() {
    // Nodes are freed while g_current is still set, so code that runs during their destruction can
    // still call Current().
    Clear();
    if (g_current == this) g_current = nullptr;
}

Node* Scene::CreateNode(std::string_view name, Node* parent) {
    m_nodes.push_back(std::make_unique<Node>(*this, std::string(name)));
    Node* n = m_nodes.back().get();
    if (parent) {
        n->m_parent = parent;
        parent->m_children.push_back(n);
        // m_activeSelf starts true, so the parent's state alone decides.
        n->m_activeInHierarchy = parent->m_activeInHierarchy;
    } else {
        m_roots.push_back(n);
        n->m_activeInHierarchy = true;
    }
    return n;
}

Node* Scene::CreateDetached(std::string_view name) {
    m_nodes.push_back(std::make_unique<Node>(*this, std::string(name)));
    Node* n = m_nodes.back().get();
    // Owned by m_nodes from here on, but in no root list and inactive until Attach.
    n->m_detached = true;
    return n;
}

void Scene::Attach(Node* root, Node* parent) {
    // Only the root carries the detached mark; its subtree follows it.
    root->SetParent(parent, false);
    root->m_detached = false;
    // AddRoot ignores a node already listed, so an earlier listing does no harm.
    if (!parent) AddRoot(root);
    root->RefreshActiveFromParent();
}

Node* Scene::FindRoot(std::string_view name) const {
    for (Node* r : m_roots)
        if (r->Name() == name) return r;
    return nullptr;
}

void Scene::AddRoot(Node* n) {
    if (std::find(m_roots.begin(), m_roots.end(), n) == m_roots.end()) m_roots.push_back(n);
}

void Scene::RemoveRoot(Node* n) {
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), n), m_roots.end());
}

namespace {

void Enlist(std::vector<Component*>& list, Component* c, int& slot) {
    slot = static_cast<int>(list.size());
    list.push_back(c);
}

// Leaves a hole (compacted at the end of the frame) so that running loops keep their indices.
bool Delist(std::vector<Component*>& list, const Component* c, int& slot) {
    // The slot can be out of date, since RunUpdate clears m_pendingStart without resetting slots:
    // slot 3 in an empty list fails the size test, and a position now held by another component
    // fails the pointer test.
    const bool held = slot >= 0 && static_cast<std::size_t>(slot) < list.size() &&
                      list[static_cast<std::size_t>(slot)] == c;
    if (held) list[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    return held;
}

} // namespace

// The component must not be listed already: a second entry would overwrite the slot, and Delist
// could no longer reach the first.
void Scene::Register(Component* c) {
    Enlist(m_behaviours, c, c->m_slot);
    const std::uint8_t calls = c->FrameCalls();
    if (calls & kCallsUpdate) Enlist(m_updates, c, c->m_updateSlot);
    if (calls & kCallsLateUpdate) Enlist(m_lateUpdates, c, c->m_lateSlot);
    if (!c->m_started) Enlist(m_pendingStart, c, c->m_startSlot);
}

// A hole in m_pendingStart does not set m_hasHoles, because RunUpdate empties that list and
// FlushDestroyed renumbers it.
void Scene::Unregister(Component* c) {
    if (Delist(m_behaviours, c, c->m_slot)) m_hasHoles = true;
    if (Delist(m_updates, c, c->m_updateSlot)) m_hasHoles = true;
    if (Delist(m_lateUpdates, c, c->m_lateSlot)) m_hasHoles = true;
    // By its slot: a pool filled ahead disables thousands of components that never started.
    if (!c->m_started) Delist(m_pendingStart, c, c->m_startSlot);
}

// Only what follows the first hole moves.
void Scene::Renumber(std::vector<Component*>& list, int Component::*slot) {
    const auto hole = std::find(list.begin(), list.end(), nullptr);
    if (hole == list.end()) return;
    const auto first = static_cast<std::size_t>(hole - list.begin());
    // For example, [A, null, B, null, C] becomes [A, B, C]: first is 1, so B gets slot 1, C gets
    // slot 2 and A keeps 0.
    list.erase(std::remove(hole, list.end(), nullptr), list.end());
    for (std::size_t i = first; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
}

void Scene::CompactBehaviours() {
    Renumber(m_behaviours, &Component::m_slot);
    Renumber(m_updates, &Component::m_updateSlot);
    Renumber(m_lateUpdates, &Component::m_lateSlot);
    m_hasHoles = false;
}

void Scene::RunUpdate() {
    // Start runs first for everything enabled before this phase; what Start enables starts too.
    for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i];
        if (!c || c->m_started || !c->m_live) continue;
        // Set before the call, so a component that is disabled and enabled again inside its own
        // Start is not queued a second time.
        c->m_started = true;
        c->Start();
    }
    m_pendingStart.clear();
    // Components enabled during Update get their Start and first Update next frame.
    const std::size_t count = m_updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_updates[i];
        if (c && c->m_started && c->m_live) c->Update();
    }
}

void Scene::RunLateUpdate() {
    const std::size_t count = m_lateUpdates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_lateUpdates[i];
        // A new component enabled during Update is already in this list; m_started holds it back
        // until its Start has run.
        if (c && c->m_started && c->m_live) c->LateUpdate();
    }
    if (m_hasHoles) CompactBehaviours();
}

void Scene::BroadcastApplicationFocus(bool focused) {
    // Components enabled by a callback lie past count and are not told. Those still waiting for
    // Start are, as m_started is not checked.
    const std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = m_behaviours[i]; c && c->m_live) c->OnApplicationFocus(focused);
}

void Scene::BroadcastApplicationQuit() {
    const std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = m_behaviours[i]; c && c->m_live) c->OnApplicationQuit();
}

void Scene::FlushDestroyed() {
    m_destroyedComponents.clear();
    if (m_destroyedNodes.empty()) return;
    std::unordered_set<Node*> doomed;
    std::vector<Node*> stack = m_destroyedNodes;
    m_destroyedNodes.clear();
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // When a node and its child were both destroyed, the child is reached twice; the second
        // insert fails and its subtree is not walked again.
        if (!doomed.insert(n).second) continue;
        for (Node* c : n->m_children) stack.push_back(c);
    }
    // Must come before the nodes are freed, or the lists would keep dangling pointers.
    for (Node* n : doomed)
        for (auto& c : n->m_components) Unregister(c.get());
    CompactBehaviours();
    Renumber(m_pendingStart, &Component::m_startSlot);
    m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(),
                                 [&](const std::unique_ptr<Node>& n) { return doomed.count(n.get()) > 0; }),
                  m_nodes.end());
}

void Scene::Clear() {
    // Raw pointers go before the objects they point to, so an Unregister made while nodes are
    // freed finds empty lists and only resets slots.
    m_behaviours.clear();
    m_updates.clear();
    m_lateUpdates.clear();
    m_pendingStart.clear();
    m_destroyedNodes.clear();
    m_destroyedComponents.clear();
    m_roots.clear();
    m_nodes.clear();
}

} // namespace engine
