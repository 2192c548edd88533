#include "units/BossZombieView.h"

#include "core/ObjectPool.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/util/Random.h"
#include "refdata/RefZombie.h"
#include "units/AnimatorEventProxy.h"
#include "units/BulletProxy.h"
#include "units/ZombieOwner.h"
#include "units/ZombieShot.h"
#include "units/ZombieTarget.h"

#include <string>

namespace {

[[maybe_unused]] const bool kParts = engine::TemplateRequires::Register(
    {.owner = "BossZombieView",
     .component = "BossZombieView",
     .children = {"Zombie/Body", "Health Bar", "Health Bar/Text (TMP)", "Fx_Speed", "Fx_Speed-50%"},
     .tags = {{".", "Zombie"}},
     .animators = {{.path = "Zombie/Body",
                    .states = {"Boss_Jz", "PaChuFenMu", "Sword And Shield Walk", "TouZhi", "Boss_Gj 1",
                               "Boss_Gj 2", "Boss_Gj 3", "Zhikong"},
                    .events = {-1, 0, 1}}}});

engine::Node* Pick(const std::vector<engine::Node*>& list) {
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void ShowOnly(const std::vector<engine::Node*>& list, const engine::Node* shown) {
    for (engine::Node* node : list)
        if (node) node->SetActive(node == shown);
}

std::string Swing() {
    return "Boss_Gj " + std::to_string(engine::Random::Range(1, 4));
}

} // namespace

void BossZombieView::Reflect(engine::Fields& f) {
    BaseZombieView::Reflect(f);
    f.Field("rangeWeaponList", rangeWeaponList);
    f.Field("meleeWeaponList", meleeWeaponList);
}

void BossZombieView::Init(ZombieOwner* _gameView) {
    BaseZombieView::Init(_gameView);
}

void BossZombieView::RefreshData(int lv, bool isLandZombie) {
    BaseZombieView::RefreshData(lv, isLandZombie);
    IsRanged = engine::Random::Value() < refZombie->RangedRate && !rangeWeaponList.empty();
    ShowOnly(rangeWeaponList, nullptr);
    curRangeWeapon = nullptr;
    ShowOnly(meleeWeaponList, IsRanged || meleeWeaponList.empty() ? nullptr : Pick(meleeWeaponList));
    IsRunZombie = false;
    RefreshSpeed();
}

void BossZombieView::SetData(const RefZombie* _refZombie, int lv, bool isLandZombie,
                             const glm::vec3& _spawnPos, ZombieTarget* carView) {
    BaseZombieView::SetData(_refZombie, lv, isLandZombie, _spawnPos, carView);
    SoundMgr::Play(Sounds::BossArrive);
    SoundMgr::BossIn(true);
    ChangeState(ZombieState::Idle, true);
}

void BossZombieView::ChangeState(ZombieState state, bool isForce) {
    if (!AcceptState(state, isForce)) return;
    m_State = state;
    switch (state) {
    case ZombieState::Die:
        SoundMgr::Play(Sounds::ZombieDieBoss);
        Die();
        break;
    case ZombieState::PaChuFenMu:
        PlayAnim("PaChuFenMu", 0.0f);
        if (animEvent) animEvent->PauseAnim();
        break;
    case ZombieState::Attack:
        FaceCar();
        PlayAnim(IsRanged ? std::string("TouZhi") : Swing(), 0.25f);
        break;
    case ZombieState::MoveToCar:
        PlayAnim("Sword And Shield Walk", 0.1f);
        break;
    case ZombieState::Idle:
    case ZombieState::None:
        PlayAnim("Boss_Jz", 0.0f);
        break;
    }
}

void BossZombieView::ZobieAnimEvent(int value) {
    if (value == -1) {
        if (m_State == ZombieState::None) return;
        const bool attack = IsRanged ? InShootArea() : InFight();
        ChangeState(attack ? ZombieState::Attack : ZombieState::MoveToCar, true);
        return;
    }
    if (m_State != ZombieState::Attack || !targetCar) return;
    if (!IsRanged) {
        if (value == 0) targetCar->Hurt(Damage);
        if (value == 1) PlayAnim(Swing(), 0.25f);
        return;
    }
    if (value == 0) {
        curRangeWeapon = Pick(rangeWeaponList);
        ShowOnly(rangeWeaponList, curRangeWeapon);
    } else if (value == 1 && curRangeWeapon) {
        curRangeWeapon->SetActive(false);
        engine::Node* copy = ObjectPool::Instance().Get(curRangeWeapon, curRangeWeapon->Parent(), true);
        if (!copy) return;
        copy->SetActive(true);
        copy->GetOrAddComponent<BulletProxy>()->SetPoint(*curRangeWeapon, true);
        FlyZombieShot(*this, copy, false);
    }
}

void BossZombieView::Recycle(bool isGameOver) {
    BaseZombieView::Recycle(isGameOver);
    SoundMgr::BossIn(false);
    if (gameView) gameView->RecycleZombie(this);
    GetNode()->SetActive(false);
}
