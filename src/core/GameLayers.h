#pragma once

// The layer and tag names the game's templates and code use, declared in this one place: the template
// loader and check-data refuse any other name.
class GameLayers {
public:
    // The lanes' tap colliders.
    static constexpr const char* SoldierLine = "SoldierLine";
    // Zombies: what soldiers shoot at.
    static constexpr const char* Zombie = "Zombie";
    // The bus: what ranged zombies aim at.
    static constexpr const char* Car = "Car";

    // Road pieces: the bus's body trigger moves one ahead when it leaves it.
    static constexpr const char* GroundTag = "Ground";
    static constexpr const char* ZombieTag = "Zombie";

    // Defines the layers and tags above; the engine's own ("Default", "UI", "MainCamera"...) exist already.
    static void Define();
};
