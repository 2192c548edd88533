#include "units/NormalZombieView.h"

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
    {.owner = "NormalZombieView",
     .component = "NormalZombieView",
     .children = {"Zombie/Body", "Health Bar", "Health Bar/Text (TMP)", "Fx_Speed", "Fx_Speed-50%"},
     .tags = {{".", "Zombie"}},
     .animators = {{.path = "Zombie/Body",
                    .states = {"ZhanZhe_1", "ZhanZhe_2", "ZhanZhe_3", "PaChuFenMu", "Zou_1", "Zou_2", "Zou_3",
                               "Zou_4", "Zou_5", "KuangPu_1", "KuangPu_2", "KuangPu_3", "Gongji", "DaoKan",
                               "MaoGongJi", "SheJian", "TouZhi", "Zhikong"},
                    .events = {-1, 0, 1}}}});
[[maybe_unused]] const bool kArrow = engine::TemplateRequires::Register(
    {.owner = "NormalZombieView", .templatePath = "Prefab/Bullet/arrow", .children = {"."}});
[[maybe_unused]] const bool kStone = engine::TemplateRequires::Register(
    {.owner = "NormalZombieView", .templatePath = "Prefab/Bullet/Stone", .children = {"."}});

void Show(engine::Node* node, bool show) {
    if (node) node->SetActive(show);
}

template <class T>
T Pick(const std::vector<T>& list) {
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

std::string Numbered(const char* name, int count) {
    return name + std::to_string(engine::Random::Range(1, count + 1));
}

} // namespace

const char* NormalZombieView::AtkModeName(AtkMode mode) {
    switch (mode) {
    case AtkMode::Gongji:
        return "Gongji";
    case AtkMode::DaoKan:
        return "DaoKan";
    case AtkMode::MaoGongJi:
        return "MaoGongJi";
    case AtkMode::SheJian:
        return "SheJian";
    case AtkMode::TouZhi:
        return "TouZhi";
    }
    return "Gongji";
}

void NormalZombieView::Init(ZombieOwner* _gameView) {
    BaseZombieView::Init(_gameView);
}

void NormalZombieView::Reflect(engine::Fields& f) {
    BaseZombieView::Reflect(f);
    f.Field("DaoGo", DaoGo);
    f.Field("MaoGo", MaoGo);
    f.Field("GongJianGo", GongJianGo);
    f.Field("JianGo", JianGo);
    f.Field("ShiTouGo", ShiTouGo);
}

void NormalZombieView::RefreshData(int lv, bool isLandZombie) {
    BaseZombieView::RefreshData(lv, isLandZombie);
    IsRanged = engine::Random::Value() < refZombie->RangedRate;
    atkMode = IsRanged ? Pick(rangedList) : Pick(meleeList);
    IsRunZombie = !IsRanged && isLandZombie && engine::Random::Value() > 0.5f;
    RefreshSpeed();
}

void NormalZombieView::SetData(const RefZombie* _refZombie, int lv, bool isLandZombie,
                               const glm::vec3& _spawnPos, ZombieTarget* carView) {
    BaseZombieView::SetData(_refZombie, lv, isLandZombie, _spawnPos, carView);
    Show(DaoGo, atkMode == AtkMode::DaoKan);
    Show(MaoGo, atkMode == AtkMode::MaoGongJi);
    Show(GongJianGo, atkMode == AtkMode::SheJian);
    Show(JianGo, false);
    Show(ShiTouGo, false);
    ChangeState(isLandZombie ? ZombieState::Idle : ZombieState::PaChuFenMu, true);
}

void NormalZombieView::ChangeState(ZombieState state, bool isForce) {
    if (!AcceptState(state, isForce)) return;
    m_State = state;
    switch (state) {
    case ZombieState::Die:
        SoundMgr::Play(WeightReduction < 1.0f ? Sounds::ZombieDieHeavy : Sounds::ZombieDie);
        Die();
        break;
    case ZombieState::PaChuFenMu:
        PlayAnim("PaChuFenMu", 0.0f);
        if (animEvent) animEvent->PauseAnim();
        break;
    case ZombieState::Attack:
        FaceCar();
        PlayAnim(AtkModeName(atkMode), 0.25f);
        break;
    case ZombieState::MoveToCar:
        PlayAnim(IsRunZombie ? Numbered("KuangPu_", 3) : Numbered("Zou_", 5), 0.1f);
        break;
    case ZombieState::Idle:
    case ZombieState::None:
        PlayAnim(Numbered("ZhanZhe_", 3), 0.0f);
        break;
    }
}

void NormalZombieView::ZobieAnimEvent(int value) {
    if (value == -1) {
        if (m_State == ZombieState::None) return;
        const bool attack = IsRanged ? InShootArea() : InFight();
        ChangeState(attack ? ZombieState::Attack : ZombieState::MoveToCar, true);
        return;
    }
    if (m_State != ZombieState::Attack || !targetCar) return;
    switch (atkMode) {
    case AtkMode::SheJian:
        if (value == 0) Show(JianGo, true);
        if (value == 1) Throw(JianGo, "arrow", true);
        break;
    case AtkMode::TouZhi:
        if (value == 0) Show(ShiTouGo, true);
        if (value == 1) Throw(ShiTouGo, "Stone", false);
        break;
    default:
        targetCar->Hurt(Damage);
        break;
    }
}

void NormalZombieView::Throw(engine::Node* inHand, const char* name, bool turnFlat) {
    Show(inHand, false);
    engine::Node* shot = ObjectPool::Instance().Get("Bullet", name, true);
    if (!shot) return;
    if (inHand) shot->GetOrAddComponent<BulletProxy>()->SetPoint(*inHand, true);
    FlyZombieShot(*this, shot, turnFlat);
}

void NormalZombieView::Recycle(bool isGameOver) {
    BaseZombieView::Recycle(isGameOver);
    if (gameView) gameView->RecycleZombie(this);
    GetNode()->SetActive(false);
}
