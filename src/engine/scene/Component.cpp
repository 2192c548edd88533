/*
 * Moves a component in and out of the live state as its own flag and its node's active state
 * change, registering it with the scene and running its callbacks. m_live guards both directions,
 * so repeated calls do not repeat OnEnable or OnDisable.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

bool Component::IsActiveAndEnabled() const {
    return m_live;
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_node || !m_node->ActiveInHierarchy()) return;
    if (enabled)
        Activate();
    else
        Deactivate();
}

void Component::Activate() {
    if (m_destroyed) return;
    if (!m_awoken) {
        m_awoken = true;
        Awake();
        // Awake may have deactivated the node or destroyed this component. It may also have
        // switched it off and on, hence the m_live test below.
        if (!m_node->ActiveInHierarchy() || m_destroyed) return;
    }
    if (!m_enabled || m_live) return;
    m_live = true;
    m_node->m_scene.Register(this);
    OnEnable();
}

void Component::Deactivate() {
    if (!m_live) return;
    m_live = false;
    m_node->m_scene.Unregister(this);
    RoutineRunner::Instance().StopOwnedBy(this);
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineRunner::Instance().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineRunner::Instance().Stop(handle);
}

void Component::Destroy(bool withNode) {
    if (m_destroyed) return;
    Deactivate();
    m_destroyed = true;
    Scene& scene = m_node->m_scene;
    auto& list = m_node->m_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            // The scene's list takes ownership, so `this` outlives the erase and m_node can still
            // be used below.
            scene.m_destroyedComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    if (withNode) m_node->Destroy();
}

} // namespace engine
