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

#include <cstddef>
#include <string_view>

namespace {

const engine::TemplateRequires& kParts = engine::TemplateRequires::Register(
    {.owner = "NormalZombieView",
     .component = "NormalZombieView",
     .components = {{"Zombie/Body", "AnimatorEventProxy"},
                    {"Health Bar", "HealthBar"},
                    {"Health Bar/Text (TMP)", "Text3D"},
                    {"Fx_Speed", "ParticleSystem"},
                    {"Fx_Speed-50%", "ParticleSystem"}},
     .tags = {{".", "Zombie"}},
     .animators = {{.path = "Zombie/Body",
                    .states = {"ZhanZhe_1", "ZhanZhe_2", "ZhanZhe_3", "PaChuFenMu", "Zou_1", "Zou_2", "Zou_3",
                               "Zou_4", "Zou_5", "KuangPu_1", "KuangPu_2", "KuangPu_3", "Gongji", "DaoKan",
                               "MaoGongJi", "SheJian", "TouZhi", "Zhikong"},
                    .events = {-1, 0, 1}}}});
[[maybe_unused]] const engine::TemplateRequires& kArrow = engine::TemplateRequires::Register(
    {.owner = "NormalZombieView", .templates = {"Prefab/Bullet/arrow"}, .children = {"."}});
[[maybe_unused]] const engine::TemplateRequires& kStone = engine::TemplateRequires::Register(
    {.owner = "NormalZombieView", .templates = {"Prefab/Bullet/Stone"}, .children = {"."}});

void Show(engine::Node* node, bool show) {
    if (node) node->SetActive(show);
}

template <class T>
T Pick(const std::vector<T>& list) {
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// One of the numbered variations of a clip, picked at random.
template <std::size_t N>
std::string_view Numbered(const std::string_view (&names)[N]) {
    return names[engine::Random::Range(0, static_cast<int>(N))];
}

constexpr std::string_view kStands[] = {"ZhanZhe_1", "ZhanZhe_2", "ZhanZhe_3"};
constexpr std::string_view kWalks[] = {"Zou_1", "Zou_2", "Zou_3", "Zou_4", "Zou_5"};
constexpr std::string_view kRuns[] = {"KuangPu_1", "KuangPu_2", "KuangPu_3"};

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

const engine::TemplateRequires& NormalZombieView::Declared() const {
    return kParts;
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

BaseZombieView::StateClip NormalZombieView::ClipFor(ZombieState state) const {
    switch (state) {
    case ZombieState::Attack:
        return {AtkModeName(atkMode), 0.25f};
    case ZombieState::MoveToCar:
        return {IsRunZombie ? Numbered(kRuns) : Numbered(kWalks), 0.1f};
    default:
        return {Numbered(kStands), 0.0f};
    }
}

void NormalZombieView::AttackEvent(int value) {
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

const char* NormalZombieView::DeathSound() const {
    return WeightReduction < 1.0f ? Sounds::ZombieDieHeavy : Sounds::ZombieDie;
}
