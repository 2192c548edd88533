/*
 * Declares a zombie whose single randomly drawn attack mode decides its weapon, clip and attack,
 * by overriding the hooks of BaseZombieView.
 */
#pragma once

#include "units/AtkMode.h"
#include "units/BaseZombieView.h"

#include <vector>

// The common zombie: three melee modes and two ranged ones, an arrow or a stone.
class NormalZombieView : public BaseZombieView {
    ENGINE_COMPONENT(NormalZombieView)
public:
    // Weapon models set by name through Reflect; a null one is skipped when shown or hidden.
    engine::Node* BladeGo = nullptr;
    engine::Node* SpearGo = nullptr;
    engine::Node* BowGo = nullptr;
    engine::Node* ArrowGo = nullptr;
    engine::Node* StoneGo = nullptr;
    // Drawn anew by each RefreshData, so this default holds only until then.
    AtkMode atkMode = AtkMode::Punch;
    // RefreshData draws from one of these two lists with equal chances, so neither may be empty;
    // repeating a mode makes it likelier.
    std::vector<AtkMode> meleeList{AtkMode::Punch, AtkMode::BladeSlash, AtkMode::SpearThrust};
    std::vector<AtkMode> rangedList{AtkMode::ShootArrow, AtkMode::ThrowStone};

    void Reflect(engine::Fields& f) override;
    const engine::TemplateRequires& Declared() const override;
    void SetData(const RefZombie* _refZombie, int lv, bool isLandZombie, const glm::vec3& _spawnPos,
                 ZombieTarget* carView) override;
    void RefreshData(int lv, bool isLandZombie) override;

    static const char* AtkModeName(AtkMode mode);

protected:
    StateClip ClipFor(ZombieState state) const override;
    void AttackEvent(int value) override;
    const char* DeathSound() const override;

private:
    void Throw(engine::Node* inHand, const char* name, bool turnFlat);
};
