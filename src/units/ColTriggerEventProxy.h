#pragma once

#include "engine/scene/Component.h"
#include "units/TriggerType.h"

#include <functional>

namespace engine {
class Collider;
class Node;
} // namespace engine

// Hands the enter and leave events of this node's trigger to its owner, with the other object's node.
class ColTriggerEventProxy : public engine::Component {
    ENGINE_COMPONENT(ColTriggerEventProxy)
public:
    using Action = std::function<void(TriggerType, engine::Node*)>;

    engine::Collider* m_collider = nullptr;
    Action action;

    // The first call takes this node's collider and `action`; later calls change nothing.
    void Init(Action _action);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool m_inited = false;
};
