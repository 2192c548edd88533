/*
 * Forwards this node's trigger enter and exit events to one callback, set by the first Init.
 */
#include "units/ColTriggerEventProxy.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"

void ColTriggerEventProxy::Init(Action _action) {
    if (m_inited) return;
    m_inited = true;
    m_collider = GetNode()->GetComponent<engine::Collider>();
    // Only logged: the action is still stored, and a later Init will not look for the collider
    // again.
    if (!m_collider) engine::Log::Error("ColTriggerEventProxy: no collider on " + GetNode()->Path());
    action = std::move(_action);
}

void ColTriggerEventProxy::OnTriggerEnter(engine::Collider& other) {
    if (action) action(TriggerType::In, other.GetNode());
}

void ColTriggerEventProxy::OnTriggerExit(engine::Collider& other) {
    if (action) action(TriggerType::Out, other.GetNode());
}
