#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Node;
}

// What a zombie asks of the bus it chases; the bus implements it.
class ZombieTarget {
public:
    virtual bool IsInShootArea(const engine::Node* zombie) const = 0;
    virtual bool IsInFight(const engine::Node* zombie) const = 0;
    virtual void RemoveShootAreaZombie(engine::Node* zombie) = 0;
    virtual void Hurt(double damage) = 0;
    virtual glm::vec3 TargetPosition() const = 0;

protected:
    ~ZombieTarget() = default;
};
