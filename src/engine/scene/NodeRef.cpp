/*
 * Captures a node's counter slot and life number, so Alive can answer without touching the node.
 */
#include "engine/scene/NodeRef.h"

#include "engine/scene/Node.h"

namespace engine {

NodeRef::NodeRef(Node* node) {
    if (!node) return;
    m_node = node;
    m_slot = node->m_lifeSlot;
    m_life = node->Life();
}

bool NodeRef::Alive() const {
    return m_life != 0 && Node::InLife(m_slot, m_life);
}

} // namespace engine
