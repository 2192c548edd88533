/*
 * Adds the boss kind to BaseZombieView by overriding its hooks for clips, attack events, spawn
 * numbers and recycling, while the base keeps the walk, the damage and the state machine.
 */
#pragma once

#include "units/BaseZombieView.h"

#include <vector>

// The boss: a melee weapon that chains swings, or a throwable weapon copied into a projectile.
class BossZombieView : public BaseZombieView {
    ENGINE_COMPONENT(BossZombieView)
public:
    std::vector<engine::Node*> rangeWeaponList;
    // Null from each RefreshData until a throw clip's event 0 picks a weapon.
    engine::Node* curRangeWeapon = nullptr;
    std::vector<engine::Node*> meleeWeaponList;

    void Reflect(engine::Fields& f) override;
    const engine::TemplateRequires& Declared() const override;
    void SetData(const RefZombie* _refZombie, int lv, bool isLandZombie, const glm::vec3& _spawnPos,
                 ZombieTarget* carView) override;
    void RefreshData(int lv, bool isLandZombie) override;
    void Recycle(bool isGameOver) override;

protected:
    StateClip ClipFor(ZombieState state) const override;
    void AttackEvent(int value) override;
    const char* DeathSound() const override;
};
