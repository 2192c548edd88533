#pragma once

#include "units/AtkMode.h"
#include "units/BaseZombieView.h"

#include <vector>

// The common zombie: three melee modes and two ranged ones, an arrow or a stone.
class NormalZombieView : public BaseZombieView {
    ENGINE_COMPONENT(NormalZombieView)
public:
    engine::Node* DaoGo = nullptr;
    engine::Node* MaoGo = nullptr;
    engine::Node* GongJianGo = nullptr;
    engine::Node* JianGo = nullptr;
    engine::Node* ShiTouGo = nullptr;
    AtkMode atkMode = AtkMode::Gongji;
    std::vector<AtkMode> meleeList{AtkMode::Gongji, AtkMode::DaoKan, AtkMode::MaoGongJi};
    std::vector<AtkMode> rangedList{AtkMode::SheJian, AtkMode::TouZhi};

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
