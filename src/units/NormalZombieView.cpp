/*
 * Gives the common zombie its attack mode, weapon, clips and attack effects on top of
 * BaseZombieView. RefreshData draws the mode at random, and that one choice then steers the rest:
 * which weapon SetData shows, which clip ClipFor names and what AttackEvent does. Melee modes hurt
 * the target car directly from the animation event, while ranged ones show a missile in the hand
 * and then swap it for a pooled projectile.
 */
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

// The state names must match the strings that AtkModeName and the clip tables below hand out; a
// clip added there belongs in this list too.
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
                    .states = {"Idle_1", "Idle_2", "Idle_3", "ClimbOut", "Walk_1", "Walk_2", "Walk_3",
                               "Walk_4", "Walk_5", "Run_1", "Run_2", "Run_3", "Punch", "BladeSlash",
                               "SpearThrust", "ShootArrow", "ThrowStone", "KnockBack"},
                    .events = {-1, 0, 1}}}});
[[maybe_unused]] const engine::TemplateRequires& kArrow = engine::TemplateRequires::Register(
    {.owner = "NormalZombieView", .templates = {"Prefab/Bullet/arrow"}, .children = {"."}});
[[maybe_unused]] const engine::TemplateRequires& kStone = engine::TemplateRequires::Register(
    {.owner = "NormalZombieView", .templates = {"Prefab/Bullet/Stone"}, .children = {"."}});

void Show(engine::Node* node, bool show) {
    if (node) node->SetActive(show);
}

// The list must not be empty, and the index stays in bounds because Range leaves out its upper
// end: a list of three gives 0, 1 or 2.
template <class T>
T Pick(const std::vector<T>& list) {
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// One of the numbered variations of a clip, picked at random.
template <std::size_t N>
std::string_view Numbered(const std::string_view (&names)[N]) {
    return names[engine::Random::Range(0, static_cast<int>(N))];
}

constexpr std::string_view kStands[] = {"Idle_1", "Idle_2", "Idle_3"};
constexpr std::string_view kWalks[] = {"Walk_1", "Walk_2", "Walk_3", "Walk_4", "Walk_5"};
constexpr std::string_view kRuns[] = {"Run_1", "Run_2", "Run_3"};

} // namespace

// The names double as animator states, since ClipFor passes them on as clips. The return after the
// switch covers a value outside the enum.
const char* NormalZombieView::AtkModeName(AtkMode mode) {
    switch (mode) {
    case AtkMode::Punch:
        return "Punch";
    case AtkMode::BladeSlash:
        return "BladeSlash";
    case AtkMode::SpearThrust:
        return "SpearThrust";
    case AtkMode::ShootArrow:
        return "ShootArrow";
    case AtkMode::ThrowStone:
        return "ThrowStone";
    }
    return "Punch";
}

const engine::TemplateRequires& NormalZombieView::Declared() const {
    return kParts;
}

void NormalZombieView::Reflect(engine::Fields& f) {
    BaseZombieView::Reflect(f);
    f.Field("BladeGo", BladeGo);
    f.Field("SpearGo", SpearGo);
    f.Field("BowGo", BowGo);
    f.Field("ArrowGo", ArrowGo);
    f.Field("StoneGo", StoneGo);
}

// The order matters: IsRanged decides which list the mode comes from and rules out running. With a
// RangedRate of 0.3, about 30% are ranged, and about half of the melee zombies on land run.
// RefreshSpeed follows once these picks are made.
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
    // A pooled zombie may still show the weapon of its previous life, so each one is set on or off
    // explicitly. The arrow and the stone start hidden until their attack event.
    Show(BladeGo, atkMode == AtkMode::BladeSlash);
    Show(SpearGo, atkMode == AtkMode::SpearThrust);
    Show(BowGo, atkMode == AtkMode::ShootArrow);
    Show(ArrowGo, false);
    Show(StoneGo, false);
    // Forced, so the entry actions run even if the reused zombie is already in that state.
    ChangeState(isLandZombie ? ZombieState::Idle : ZombieState::ClimbOut, true);
}

// Walks and runs are drawn anew on each call, so two zombies in the same state need not move
// alike. States without a case get a standing clip.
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

// For the ranged modes, event 0 puts the missile in the hand and event 1 lets it go; other values
// do nothing. The melee modes ignore the value and hurt the car on each event that arrives.
void NormalZombieView::AttackEvent(int value) {
    switch (atkMode) {
    case AtkMode::ShootArrow:
        if (value == 0) Show(ArrowGo, true);
        if (value == 1) Throw(ArrowGo, "arrow", true);
        break;
    case AtkMode::ThrowStone:
        if (value == 0) Show(StoneGo, true);
        if (value == 1) Throw(StoneGo, "Stone", false);
        break;
    default:
        targetCar->Hurt(Damage);
        break;
    }
}

// The missile in the hand disappears even if the pool has no projectile to give; then nothing
// flies. The name must match a bullet template, including its case.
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
