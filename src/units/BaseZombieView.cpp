/*
 * Runs a pooled zombie from spawn to death. Init finds the parts under the node once, then SetData
 * starts each life with fresh numbers, a new spawn number and a rewound animator. Requests for a
 * new state go through ChangeState, which asks AcceptState first, while clip events come back
 * through ZombieAnimEvent. Hurt lowers HP and may kill, throw or shake the zombie. Recycle pays
 * for a death and undoes the flash and the tweens before the owner takes the object.
 */
#include "units/BaseZombieView.h"

#include "core/GameLayers.h"
#include "core/ObjectPool.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/Parts.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/util/Random.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Text3D.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "refdata/RefZombie.h"
#include "units/AnimatorEventProxy.h"
#include "units/CombatFx.h"
#include "units/HealthBar.h"
#include "units/ZombieOwner.h"
#include "units/ZombieTarget.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// The names Die builds from "DiePs_" and a number must match this list, so a fourth effect needs a
// change in both places.
[[maybe_unused]] const engine::TemplateRequires& kDeath = engine::TemplateRequires::Register(
    {.owner = "BaseZombieView",
     .templates = {"Prefab/Particle/DiePs_1", "Prefab/Particle/DiePs_2", "Prefab/Particle/DiePs_3"}});

std::function<glm::vec3(const glm::vec3&)> s_rewardPoint;

// The white every body part turns for the moment of a hit; one material shared by all zombies.
const std::shared_ptr<engine::Material>& FlashLook() {
    static std::shared_ptr<engine::Material> look;
    if (!look) look = engine::Material::Load("Materials/HitFlash");
    return look;
}

// Coins that only fly to the counter beside the one that pays: a kill bursts into gold.
constexpr int kBurstCoins = 3;
std::uint32_t s_spawns = 0;

// Height is ignored: from (0, 5, 0) to (3, 0, 4) the length is 5 and the result (0.6, 0, 0.8).
// Points that nearly coincide give zero instead of a division by zero.
glm::vec3 FlatDirection(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float length = glm::length(d);
    return length <= 0.00001f ? glm::vec3(0.0f) : d / length;
}

} // namespace

void BaseZombieView::SetRewardPointHook(std::function<glm::vec3(const glm::vec3&)> hook) {
    s_rewardPoint = std::move(hook);
}

void BaseZombieView::Reflect(engine::Fields& f) {
    f.Field("WeightReduction", WeightReduction);
}

const char* BaseZombieView::StateName(ZombieState state) {
    switch (state) {
    case ZombieState::Idle:
        return "Idle";
    case ZombieState::ClimbOut:
        return "ClimbOut";
    case ZombieState::MoveToCar:
        return "MoveToCar";
    case ZombieState::Attack:
        return "Attack";
    case ZombieState::Die:
        return "Die";
    case ZombieState::None:
        return "None";
    }
    return "?";
}

void BaseZombieView::Init(ZombieOwner* _gameView) {
    gameView = _gameView;
    // Once per object, because animEvent->Init adds a handler at each call: a second pass would
    // run ZombieAnimEvent twice for one clip event.
    if (!m_partsChecked) {
        // A zombie missing a part keeps none: it walks and dies without animation, bar or effects.
        m_partsChecked = true;
        const engine::Parts parts(Declared(), *GetNode());
        if (parts.Complete()) {
            animEvent = parts.Get<AnimatorEventProxy>("Zombie/Body");
            animEvent->Init([this](int value) { ZombieAnimEvent(value); });
            healthBar = parts.Get<HealthBar>("Health Bar");
            healthBar->Init();
            txtLv = parts.Get<engine::Text3D>("Health Bar/Text (TMP)");
            speedUpPs = parts.Get<engine::ParticleSystem>("Fx_Speed");
            speedDownPs = parts.Get<engine::ParticleSystem>("Fx_Speed-50%");
            std::vector<engine::MeshRenderer*> renderers;
            animEvent->GetNode()->GetComponentsInChildren(renderers, true);
            m_flashParts.reserve(renderers.size());
            for (engine::MeshRenderer* r : renderers) m_flashParts.push_back({r, nullptr});
        }
    }
    shootLayer = engine::Layers::GetMask({GameLayers::Car});
}

void BaseZombieView::SetData(const RefZombie* _refZombie, int lv, bool isLandZombie,
                             const glm::vec3& _spawnPos, ZombieTarget* carView) {
    refZombie = _refZombie;
    ZombieID = refZombie->ZombieId;
    spawnId = ++s_spawns;
    Level = lv;
    if (txtLv) txtLv->SetText("Lv " + std::to_string(lv));
    RefreshData(lv, isLandZombie);
    if (healthBar) healthBar->RefreshHp(1.0f, 0.0f);
    m_popDamage = 0.0;
    // One beat before time zero, so the first hit of this life pops without waiting.
    m_lastPop = -kPopBeat;
    engine::Node* node = GetNode();
    node->SetPosition(_spawnPos);
    node->SetEulerAngles({0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f});
    targetCar = carView;
    node->SetActive(true);
    // A zombie halted in the ground went back to the pool paused: the rebind keeps the speed.
    if (animEvent) {
        animEvent->RebindAnim();
        animEvent->PlayAnim();
    }
}

// Integer division counts the tens passed: levels 1 to 10 give 0, 11 to 20 give 1. If type 1 has a
// base of 10 and type 10 a base of 50, level 10 yields 50 × 10 = 500 and level 11, type 1 again,
// 10 × 11 × 5 = 550. With either row missing or a first base of 0, the factor is left out.
double BaseZombieView::ScaledByLevel(const RefZombie& row, double RefZombie::*field, int lv) {
    double value = row.*field * static_cast<double>(lv);
    const int cycles = (lv - 1) / 10;
    if (cycles <= 0) return value;
    const RefZombie* first = RefZombie::cacheMap.Find(1);
    const RefZombie* last = RefZombie::cacheMap.Find(10);
    if (first && last && first->*field > 0.0) value *= std::pow(last->*field / first->*field, cycles);
    return value;
}

void BaseZombieView::RefreshData(int lv, bool) {
    HP = MaxHP = ScaledByLevel(*refZombie, &RefZombie::BaseHP, lv);
    Damage = ScaledByLevel(*refZombie, &RefZombie::BaseAtk, lv);
    KillReward = ScaledByLevel(*refZombie, &RefZombie::BaseReward, lv);
}

// Of a base speed of 1, a runner gets 4, and 2 while the slow-down is in use. The particles are
// switched at the next Update, since a spawn can get here before its node is active.
void BaseZombieView::RefreshSpeed() {
    const float base = refZombie ? refZombie->BaseMoveSpeed : 0.0f;
    const float b = IsRunZombie ? base * 4.0f : base;
    moveSpeed = (LevelMgr::InUseSlowDownProp() ? 0.5f : 1.0f) * b;
    m_effectsDirty = true;
}

void BaseZombieView::RefreshSpeedEffects() {
    m_effectsDirty = false;
    const bool slow = LevelMgr::InUseSlowDownProp();
    if (speedDownPs) {
        if (slow)
            speedDownPs->Play();
        else
            speedDownPs->Stop();
    }
    if (speedUpPs) {
        if (!slow && IsRunZombie)
            speedUpPs->Play();
        else
            speedUpPs->Stop();
    }
}

void BaseZombieView::Update() {
    if (m_effectsDirty) RefreshSpeedEffects();
    if (m_flashing) {
        m_flashLeft -= engine::Time::DeltaTime();
        if (m_flashLeft <= 0.0f) EndFlash();
    }
    if (healthBar) healthBar->OnUpdate();
    if (m_State != ZombieState::MoveToCar || !targetCar) return;
    const float dt = engine::Time::DeltaTime();
    engine::Node* node = GetNode();
    node->Translate(node->Forward() * (moveSpeed * dt), engine::Space::World);
    const glm::vec3 to = targetCar->TargetPosition() - node->Position();
    const glm::vec3 flat(to.x, 0.0f, to.z);
    if (glm::length(flat) <= 0.00001f) return;
    const glm::quat look = engine::LookRotation(flat);
    // The turn covers 20 × dt of the remaining angle, a third at 1/60 s; from 0.05 s on, the cap
    // of 1 completes it and stops it overshooting.
    node->SetRotation(glm::slerp(node->Rotation(), look, std::min(1.0f, 20.0f * dt)));
}

bool BaseZombieView::IsSpawn(std::uint32_t id) const {
    return spawnId == id && HP > 0.0 && GetNode()->ActiveInHierarchy();
}

bool BaseZombieView::InShootArea() const {
    return targetCar && targetCar->IsInShootArea(GetNode());
}

bool BaseZombieView::InFight() const {
    return targetCar && targetCar->IsInFight(GetNode());
}

// The order of the checks matters: death is let through before the rules for halted, attacking and
// climbing zombies, so even a halted one can die. Force skips these rules and the same-state
// check, but not IsDie.
bool BaseZombieView::AcceptState(ZombieState state, bool isForce) {
    if (IsDie()) return false;
    if (state == m_State && !isForce) return false;
    if (state == ZombieState::Die) return true;
    if (m_State == ZombieState::None && !isForce) return false;
    // A swing under way is not cut short by an ordinary chase request; the clip's -1 event forces
    // the change when the cycle ends.
    if (state == ZombieState::MoveToCar && !isForce && m_State == ZombieState::Attack) return false;
    if (m_State == ZombieState::ClimbOut && !isForce) {
        // A halt freezes the climb where it is, and only a forced change (the revive's blast) wakes it;
        // any other request lets the climb go on.
        if (state == ZombieState::None) {
            // The state is set here although the answer is false, because ChangeState would
            // otherwise replace the frozen climb with the kind's clip for None.
            m_State = ZombieState::None;
            if (animEvent) animEvent->PauseAnim();
        } else if (animEvent) {
            animEvent->PlayAnim();
        }
        return false;
    }
    return true;
}

void BaseZombieView::ChangeState(ZombieState state, bool isForce) {
    if (!AcceptState(state, isForce)) return;
    m_State = state;
    switch (state) {
    case ZombieState::Die:
        Die();
        return;
    case ZombieState::ClimbOut:
        // The climb clip is started and stopped at its beginning, which keeps the zombie buried
        // until an unforced request other than None reaches AcceptState and sets it playing again.
        PlayAnim("ClimbOut", 0.0f);
        if (animEvent) animEvent->PauseAnim();
        return;
    case ZombieState::Attack:
        FaceCar();
        break;
    case ZombieState::MoveToCar:
    case ZombieState::Idle:
    case ZombieState::None:
        break;
    }
    const StateClip clip = ClipFor(state);
    PlayAnim(clip.name, clip.fade);
}

void BaseZombieView::ZombieAnimEvent(int value) {
    if (value == -1) {
        if (m_State == ZombieState::None) return;
        const bool attack = IsRanged ? InShootArea() : InFight();
        // Forced, as the zombie may still be in ClimbOut or Attack, where AcceptState would refuse
        // the chase, and a second attack in a row would fail as a repeated state.
        ChangeState(attack ? ZombieState::Attack : ZombieState::MoveToCar, true);
        return;
    }
    if (m_State != ZombieState::Attack || !targetCar) return;
    AttackEvent(value);
}

void BaseZombieView::PlayAnim(std::string_view name, float fade, float offset) {
    if (!animEvent) return;
    // Speed comes first, since a climb paused earlier would leave the new clip frozen too.
    animEvent->PlayAnim();
    animEvent->PlayAnim(name, fade, offset, true);
}

void BaseZombieView::FaceCar() {
    if (!targetCar) return;
    const glm::vec3 d = FlatDirection(GetNode()->Position(), targetCar->TargetPosition());
    if (d == glm::vec3(0.0f)) return;
    GetNode()->SetRotation(engine::LookRotation(d));
}

// Takes the damage, then reacts to the push, which is strength scaled by WeightReduction. At 0.5,
// a strength of 3 gives 1.5 and throws the zombie 1.5 units away from forcePoint, while a strength
// of 1 gives 0.5 and only shakes the body. Hits after death are dropped, so they cannot pay the
// reward again.
void BaseZombieView::Hurt(double damage, const glm::vec3& forcePoint, float strength, bool isCar) {
    if (HP <= 0.0) return;
    HP -= damage;
    ShowHit(damage);
    const float ratio = static_cast<float>(HP / MaxHP);
    if (healthBar) healthBar->RefreshHp(ratio, 0.1f);
    if (ratio <= 0.0f) {
        ChangeState(ZombieState::Die, false);
        return;
    }
    SoundMgr::Play(Sounds::ZombieHit);
    if (strength == 0.0f) return;
    const float s = WeightReduction * strength;
    engine::Node* node = GetNode();
    if (s > 1.0f) {
        if (jumpTw.IsActive()) return;
        const glm::vec3 d = FlatDirection(node->Position(), forcePoint);
        PlayAnim("KnockBack", 0.0f, 0.1f);
        jumpTw.Kill();
        jumpTw = engine::DoJump(*node, node->Position() - s * d, 1.0f, 1, 1.0f).OnComplete([this] {
            jumpTw = engine::Tween();
            // Landing still in contact (the bus ran on over it) gives no new contact to attack on: a
            // chase would follow the bus's centre inside it, unseen by the shooting area, for good.
            const bool attack = (InShootArea() && IsRanged) || InFight();
            // Forced, because the throw itself does not change m_State, and an unforced request
            // for the same state would leave the KnockBack clip in charge.
            ChangeState(attack ? ZombieState::Attack : ZombieState::MoveToCar, true);
        });
        return;
    }
    if (m_State == ZombieState::ClimbOut) return;
    if (s <= 0.0f) {
        CheckHurt(isCar);
        return;
    }
    // The shake is put on the body where there is one, so that it does not fight with the walk,
    // which moves the node.
    engine::Node* body = animEvent ? animEvent->GetNode() : node;
    shakeTw.Kill();
    shakeTw = engine::DoShakePosition(*body, 0.6f, glm::vec3(0.0f, 0.0f, s), 10, 90.0f, true)
                  .BindTo(*node)
                  .OnComplete([this, isCar] { CheckHurt(isCar); });
}

// isCar becomes the force flag: without it an attacker keeps attacking and a halted zombie stays
// halted, while with it both are overridden.
void BaseZombieView::CheckHurt(bool isCar) {
    const bool attack = InShootArea() && (IsRanged || InFight());
    ChangeState(attack ? ZombieState::Attack : ZombieState::MoveToCar, isCar);
}

// The end point lies maxDistance away only if dir has unit length. A start touching the Car layer
// is logged, and the ray is cast all the same.
glm::vec3 BaseZombieView::GetShootPoint(const glm::vec3& origin, const glm::vec3& dir,
                                        float maxDistance) const {
    if (engine::Physics::CheckSphere(origin, 0.1f, shootLayer))
        engine::Log::Warning("新射线起点在障碍物内部，可能导致射线检测失败！");
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, dir, hit, maxDistance, shootLayer)) return hit.point;
    return origin + dir * maxDistance;
}

void BaseZombieView::Recycle(bool isGameOver) {
    if (!isGameOver) {
        const glm::vec3 world = GetNode()->Position();
        const glm::vec3 point = s_rewardPoint ? s_rewardPoint(world) : world;
        CurrencyMgr::Instance().AddFlyCash(point, KillReward, 1, CurrencyType::Cash, 1.0f);
        CurrencyMgr::Instance().FlyGoldBurst(point, kBurstCoins, 0.7f);
    }
    if (targetCar) targetCar->RemoveShootAreaZombie(GetNode());
    // The parts get their own look back and the tweens are stopped before the owner takes the
    // object, so no landing or shake can change the state of a pooled zombie.
    EndFlash();
    jumpTw.Kill();
    jumpTw = engine::Tween();
    shakeTw.Kill();
    shakeTw = engine::Tween();
    if (gameView) gameView->RecycleZombie(this);
    GetNode()->SetActive(false);
}

void BaseZombieView::Die() {
    SoundMgr::Play(DeathSound());
    const std::string name = "DiePs_" + std::to_string(engine::Random::Range(1, 4));
    if (engine::Node* fx = ObjectPool::Instance().Get("Particle", name, true))
        fx->SetPosition(GetNode()->Position());
    Recycle(false);
}

void BaseZombieView::ShowHit(double damage) {
    if (!(damage > 0.0)) return;
    Flash();
    // Hits closer together than a pop's beat add up into the next pop: a volley reads as a few
    // numbers, not a cloud of them. A heavy hit and a killing one pop at once.
    m_popDamage += damage;
    const double now = engine::Time::Now();
    const bool heavy = m_popDamage >= kHeavyShare * MaxHP;
    // With 100 MaxHP, hits of 5 at 1.00, 1.05, 1.10 and 1.20 s pop as 5 and then 15: the two in
    // the middle wait for the last. A sum of 20 would pop at once as heavy. Damage still waiting
    // shows only with a later hit, as no timer releases it.
    if (now - m_lastPop < kPopBeat && !heavy && HP > 0.0) return;
    m_lastPop = now;
    engine::Node* node = GetNode();
    const glm::vec3 top = node->Position() + glm::vec3(0.0f, 1.8f * node->LossyScale().y, 0.0f);
    CombatFx::Instance().PopDamage(top, m_popDamage, heavy);
    m_popDamage = 0.0;
}

void BaseZombieView::Flash() {
    const std::shared_ptr<engine::Material>& white = FlashLook();
    if (!white || m_flashParts.empty()) return;
    // A hit during a flash only makes it last: the parts still hold the white, not their own look.
    if (!m_flashing)
        for (FlashPart& part : m_flashParts) {
            part.look = part.renderer->SharedMaterial(0);
            part.renderer->SetSharedMaterial(white, 0);
        }
    m_flashing = true;
    m_flashLeft = kFlashTime;
}

void BaseZombieView::EndFlash() {
    if (!m_flashing) return;
    m_flashing = false;
    m_flashLeft = 0.0f;
    for (FlashPart& part : m_flashParts) {
        if (part.look) part.renderer->SetSharedMaterial(part.look, 0);
        part.look = nullptr;
    }
}
