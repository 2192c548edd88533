#pragma once

#include <cstdint>

namespace engine {

class Node;

// A reference to one life of a node (see Node::Life): it goes dead once the node is renewed for a new
// owner or freed, so it never reaches the node's next use nor freed memory. Made from null it is empty,
// which is neither alive nor dead.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(Node* node);
    explicit NodeRef(Node& node) : NodeRef(&node) {}

    bool Empty() const { return m_life == 0; }
    bool Alive() const;
    // Made from a node whose life has ended since.
    bool Dead() const { return !Empty() && !Alive(); }
    // The node while its life lasts, else null.
    Node* Get() const { return Alive() ? m_node : nullptr; }

    explicit operator bool() const { return Alive(); }

private:
    Node* m_node = nullptr;
    std::uint32_t m_slot = 0;
    std::uint32_t m_life = 0; // 0: empty
};

} // namespace engine
