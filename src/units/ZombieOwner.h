#pragma once

class BaseZombieView;

// The wave view that keeps the zombie pools; a zombie hands itself back through it.
class ZombieOwner {
public:
    virtual void RecycleZombie(BaseZombieView* zombieView) = 0;

protected:
    ~ZombieOwner() = default;
};
