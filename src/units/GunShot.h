#pragma once

#include "refdata/GunType.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {
class Node;
}
class BaseZombieView;

// What a soldier's shot event hands over: its gun, the projectile template's number (the soldier id,
// "grenade_Lv" followed by it), the damage of one hit, the muzzle, where the soldier stands (the force
// point), the aim offset above the target and the layers a bullet's ray meets.
struct GunShot {
    GunType gun = GunType::Pistol;
    int soldierID = 1;
    double damage = 0.0;
    const engine::Node* muzzle = nullptr;
    glm::vec3 soldierPos{0.0f};
    float offsetY = 0.0f;
    std::uint32_t shootLayer = 0;
};

// One shot at `target` by gun type: a bullet, five pellets or a grenade from the pool. A zombie that
// dies or is reused before a projectile lands is not hurt by it. Flame and laser guns fire through
// their own components; for them this does nothing. Returns the projectiles launched.
int FireGun(const GunShot& shot, const BaseZombieView& target);
