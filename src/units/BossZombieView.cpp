/*
 * Gives the boss its weapons, clips and sounds on top of the shared zombie behaviour. RefreshData,
 * reached from the base's SetData, settles for each life whether it fights or throws, and ClipFor
 * and AttackEvent follow that choice in IsRanged. A throw takes two clip events, 0 to show a
 * weapon and 1 to send off a copy of it. SetData calls BossIn with true and Recycle with false, so
 * the two have to stay paired.
 */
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

#include <string_view>

namespace {

const engine::TemplateRequires& kParts = engine::TemplateRequires::Register(
    {.owner = "BossZombieView",
     .component = "BossZombieView",
     .components = {{"Zombie/Body", "AnimatorEventProxy"},
                    {"Health Bar", "HealthBar"},
                    {"Health Bar/Text (TMP)", "Text3D"},
                    {"Fx_Speed", "ParticleSystem"},
                    {"Fx_Speed-50%", "ParticleSystem"}},
     .tags = {{".", "Zombie"}},
     .animators = {{.path = "Zombie/Body",
                    .states = {"Boss_Idle", "ClimbOut", "Sword And Shield Walk", "ThrowStone",
                               "Boss_Attack 1", "Boss_Attack 2", "Boss_Attack 3", "KnockBack"},
                    .events = {-1, 0, 1}}}});

// The list must not be empty: the index runs from 0 to size - 1.
engine::Node* Pick(const std::vector<engine::Node*>& list) {
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void ShowOnly(const std::vector<engine::Node*>& list, const engine::Node* shown) {
    for (engine::Node* node : list)
        if (node) node->SetActive(node == shown);
}

// One of the three swings, picked at random.
std::string_view Swing() {
    static constexpr std::string_view kSwings[] = {"Boss_Attack 1", "Boss_Attack 2", "Boss_Attack 3"};
    return kSwings[engine::Random::Range(0, 3)];
}

} // namespace

void BossZombieView::Reflect(engine::Fields& f) {
    BaseZombieView::Reflect(f);
    f.Field("rangeWeaponList", rangeWeaponList);
    f.Field("meleeWeaponList", meleeWeaponList);
}

const engine::TemplateRequires& BossZombieView::Declared() const {
    return kParts;
}

void BossZombieView::RefreshData(int lv, bool isLandZombie) {
    BaseZombieView::RefreshData(lv, isLandZombie);
    // The roll makes a ranged boss only if there is something to throw, and AttackEvent relies on
    // that when it picks. At a RangedRate of 0.3, a roll of 0.2 gives a thrower and 0.5 a melee
    // boss.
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
    // Forced, because a pooled boss may still be in None, where an unforced request is refused,
    // and a new one is already in Idle. The base has refilled HP by now, so a leftover Die state
    // no longer blocks the change.
    ChangeState(ZombieState::Idle, true);
}

BaseZombieView::StateClip BossZombieView::ClipFor(ZombieState state) const {
    switch (state) {
    case ZombieState::Attack:
        return {IsRanged ? std::string_view("ThrowStone") : Swing(), 0.25f};
    case ZombieState::MoveToCar:
        return {"Sword And Shield Walk", 0.1f};
    default:
        return {"Boss_Idle", 0.0f};
    }
}

void BossZombieView::AttackEvent(int value) {
    if (!IsRanged) {
        // targetCar is set here, as ZombieAnimEvent checks it before calling.
        if (value == 0) targetCar->Hurt(Damage);
        // A new swing without a change of state, so the chain goes on until a clip's -1 event lets
        // the base choose again.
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

const char* BossZombieView::DeathSound() const {
    return Sounds::ZombieDieBoss;
}

void BossZombieView::Recycle(bool isGameOver) {
    BaseZombieView::Recycle(isGameOver);
    SoundMgr::BossIn(false);
}
