/*
 * Runs a soldier as a state machine: it jumps or walks to its place in the lane, waits there or,
 * at index 0, looks for zombies and shoots. Init comes first, then SetData, which hands over the
 * lane and enters the first state through SetLine and ChangeState. Update moves, searches and aims
 * according to curState, while the shots come from animation events through SoldierAnimEvent. The
 * lane owns the order of the soldiers, so the states ask it for an index again whenever they need
 * one. Recycle drops the lane and the target, and code that runs later must allow for both being
 * null.
 */
#include "units/SoldierProxy.h"

#include "core/BattleMgr.h"
#include "core/GameLayers.h"
#include "core/ObjectPool.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Parts.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/util/Random.h"
#include "engine/view/SpriteRenderer.h"
#include "engine/view/Text3D.h"
#include "logic/CurrencyMgr.h"
#include "logic/SoldierInfo.h"
#include "logic/ToolMgr.h"
#include "refdata/RefSoldier.h"
#include "units/AnimatorEventProxy.h"
#include "units/AnimatorMgr.h"
#include "units/BaseZombieView.h"
#include "units/FireCheck.h"
#include "units/GunShot.h"
#include "units/LaserCheck.h"
#include "units/SoldierLine.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>

namespace {

// FindParts checks the node against this list, and the animator names must match the strings that
// ChangeState and SoldierAnimEvent play. The events are the three values SoldierAnimEvent handles.
const engine::TemplateRequires& kTemplate = engine::TemplateRequires::Register({
    .owner = "SoldierProxy",
    .component = "SoldierProxy",
    .children = {"Model/Figure", "Model/Rank", "Badge"},
    .components = {{"Badge/Level", "Text3D"}, {"LevelUp", "Text3D"}, {"Flash", "SpriteRenderer"}},
    .animators = {{.path = ".",
                   .states = {"Idle", "Shoot", "No weapons_Run", "Reloading"},
                   .parameters = {"Idle", "Shoot", "State"},
                   .events = {0, 1, 2}}},
});

// Shared by all soldiers. Each hook may be empty: without findTarget nobody is found, without
// isDead a target counts as alive, and without worldToUi the world position is used.
SoldierProxy::Hooks s_hooks;

constexpr float kWalkSpeed = 6.0f;
// The share of the remaining turn taken per second, not degrees: a frame of 0.02 s closes 0.4 of
// the angle.
constexpr float kTurnRate = 20.0f;
constexpr float kArrive = 0.1f;
constexpr float kPopFrom = 0.35f;
constexpr float kFlashFrom = 1.0f;
constexpr float kFlashTo = 5.0f;
constexpr float kFlashTime = 0.35f;
constexpr float kPopTime = 0.4f;
constexpr float kLevelUpRise = 0.9f;
constexpr float kLevelUpTime = 1.1f;

} // namespace

void SoldierProxy::SetHooks(Hooks hooks) {
    s_hooks = std::move(hooks);
}

// Wraps a level into 1 to Models. With nine models, level 9 keeps model 9, level 10 wears model 1
// and level 18 wears model 9 again; the plain remainder would give 0 for 9 and 18.
int SoldierProxy::ModelFor(int lv) {
    const int model = lv % Models;
    return model == 0 ? Models : model;
}

void SoldierProxy::Reflect(engine::Fields& f) {
    f.Field("WeaponTr", WeaponTr);
    f.Field("alertTime", alertTime);
    f.Field("shootAngleTime", shootAngleTime);
    f.Field("offsetY", offsetY);
}

void SoldierProxy::Init() {
    shootLayer = engine::Layers::GetMask({GameLayers::Zombie});
    engine::Node* node = GetNode();
    // Parts are gathered once; a soldier that already has its animEvent skips to the reset below.
    if (!animEvent) {
        animEvent = node->GetComponent<AnimatorEventProxy>();
        if (animEvent)
            animEvent->Init([this](int value) { SoldierAnimEvent(value); });
        else
            engine::Log::Error("SoldierProxy: no AnimatorEventProxy on " + node->Path());
        node->GetComponentsInChildren(rigidbodies, true);
        node->GetComponentsInChildren(colliders, true);
        // Pose k belongs to body k, which SetRagdoll relies on, so both lists must keep the same
        // order. They are read here, before a ragdoll has moved the bodies.
        m_restPoses.clear();
        for (const engine::Rigidbody* body : rigidbodies)
            m_restPoses.push_back({body->GetNode()->LocalPosition(), body->GetNode()->LocalRotation()});
        // The gun is the first child of WeaponTr. It is either a laser or a particle gun, so
        // laserCheck and shootPs are not both set, and a FireCheck is looked for only beside a
        // particle system.
        if (WeaponTr && WeaponTr->ChildCount() > 0) {
            engine::Node* first = WeaponTr->Children().front();
            if ((laserCheck = first->GetComponent<LaserCheck>())) {
                laserCheck->Init(shootLayer);
            } else if ((shootPs = first->GetComponent<engine::ParticleSystem>())) {
                if ((fireCheck = first->GetComponent<FireCheck>())) fireCheck->Init(shootPs, shootLayer);
            }
        }
        alertTimerProxy = TimerProxy(alertTime, 0.0f);
        shootTimerProxy = TimerProxy(shootAngleTime, 0.0f);
    }
    // A soldier back from the pool starts over: its next state always runs its entry actions.
    curState = SoldierState::None;
    curBulletCount = 0;
    if (WeaponTr) WeaponTr->SetActive(false);
    // Needs the bodies, colliders and rest poses gathered above; on a reused soldier it also
    // undoes the ragdoll of its death.
    SetRagdoll(false);
    FindParts();
    // Tweens left from the previous life would go on writing scale, height and alpha over the
    // values reset below, so they end first.
    m_popTw.Kill();
    m_riseTw.Kill();
    m_fadeTw.Kill();
    m_flashTw.Kill();
    m_flashFadeTw.Kill();
    if (m_flash) m_flash->GetNode()->SetActive(false);
    if (m_figure) m_figure->SetLocalScale(1.0f);
    if (m_levelUp) m_levelUp->GetNode()->SetActive(false);
}

// Tried once: the flag is set before the check, so an incomplete template is not checked again.
// The parts are then all null, and their users test for that.
void SoldierProxy::FindParts() {
    if (m_partsChecked) return;
    m_partsChecked = true;
    const engine::Parts parts(kTemplate, *GetNode());
    if (!parts.Complete()) return;
    m_figure = parts.Child("Model/Figure");
    m_rank = parts.Child("Model/Rank");
    m_badge = parts.Get<engine::Text3D>("Badge/Level");
    m_badgeNode = parts.Child("Badge");
    // The badge's authored tilt, which FaceLabels applies again each frame after the soldier has
    // turned.
    m_labelTilt = m_badgeNode->LocalRotation();
    m_levelUp = parts.Get<engine::Text3D>("LevelUp");
    m_levelUpPos = m_levelUp->GetNode()->LocalPosition();
    m_flash = parts.Get<engine::SpriteRenderer>("Flash");
}

// The gun type and damage are set before SetWeaponDamage, which picks the component by gun.
// SetLine comes after them because it can enter a state at once. Without info the soldier has no
// gun type and no damage.
void SoldierProxy::SetData(SoldierInfo* _soldierInfo, int _soldierLv, int _soldierId, SoldierLine* _lineView,
                           int state) {
    info = _soldierInfo;
    soldierLV = _soldierLv;
    soldierID = _soldierId;
    gunType = info ? info->refSoldier->GunType : GunType::None;
    BaseDamage = info ? info->GetDamage(soldierLV) : 0.0;
    atkSegment = info ? info->GetAtkCount() : 1;
    Damage = BaseDamage;
    SetWeaponDamage(BaseDamage);
    targetZombie = nullptr;
    // A level past the nine models wears the rank badge, so it never looks like the model's own level.
    FindParts();
    if (m_rank) m_rank->SetActive(soldierLV > 9);
    if (m_badge) m_badge->SetText(std::to_string(soldierLV));
    SetRagdoll(false);
    SetLine(_lineView, state);
    alertTimerProxy.Reset(alertTimerProxy.SplitTime);
    GetNode()->SetLocalScale(1.0f);
}

// Any other state value changes the lane and leaves the soldier doing what it did.
void SoldierProxy::SetLine(SoldierLine* _lineView, int state) {
    lineView = _lineView;
    switch (state) {
    case JumpOn:
        ChangeState(SoldierState::ToLand, false);
        break;
    case WalkTo:
        // Forced, so a soldier already walking asks the new lane for its index and stand point
        // instead of heading for the old one.
        ChangeState(SoldierState::ToLine, true);
        break;
    case StandAtOnce:
        // Joins the lane and goes on alert without walking; its position is not changed here.
        StandIndex = lineView->AddSoldier(this, false, false);
        StandTr = lineView->GetStandPoint(StandIndex);
        ChangeState(SoldierState::Alert, true);
        break;
    default:
        break;
    }
}

// The bonus is a share on top of the base: a BaseDamage of 20 with mul 0.5 gives 30. Starting from
// BaseDamage keeps repeated calls from compounding.
void SoldierProxy::RefreshDamage(float mul) {
    Damage = BaseDamage * (1.0 + static_cast<double>(mul));
    SetWeaponDamage(Damage);
}

// Flame and laser guns deal damage in their own components, so the value is pushed to them; for
// other guns Fire reads Damage at each shot.
void SoldierProxy::SetWeaponDamage(double damage) {
    if (gunType == GunType::FlameGun && fireCheck) fireCheck->SetDamage(damage);
    if (gunType == GunType::LaserGun && laserCheck) laserCheck->SetDamage(damage);
}

// On a plain stop the laser shrinks at its own speed. On a reload it is also turned back to its
// rest angle and cut short, so it does not sweep about during the reload clip.
void SoldierProxy::StopWeapons(bool reload) {
    if (fireCheck) fireCheck->StopFire();
    if (!laserCheck) return;
    laserCheck->StopFire(false);
    if (!reload || gunType != GunType::LaserGun) return;
    laserCheck->GetNode()->SetLocalEulerAngles(glm::vec3(0.0f));
    laserCheck->StopFire(true);
}

void SoldierProxy::ChangeState(SoldierState state, bool isForce) {
    if (state == curState && !isForce) return;
    // Set before the entry actions, because some of them call ChangeState again and must compare
    // against the new state.
    curState = state;
    engine::Animator* anim = animEvent ? animEvent->anim : nullptr;
    const auto setBool = [this](const char* name, bool value) {
        if (animEvent) animEvent->SetAnimBool(name, value);
    };
    const auto setInt = [this](const char* name, int value) {
        if (animEvent) animEvent->SetAnimInt(name, value);
    };
    switch (state) {
    case SoldierState::None:
        setBool("Shoot", false);
        AnimatorMgr::PlayAnimation(anim, "Idle", 0.25f);
        break;
    case SoldierState::Idle: {
        // Adding again only returns the present index. If the lane has closed up meanwhile, say
        // from 3 to 2, the soldier walks to its new place; otherwise it stands and lets the lane
        // look for a merge.
        const int index = lineView->AddSoldier(this, false, false);
        if (index == StandIndex) {
            setInt("State", engine::Random::Range(1, 5));
            setBool("Idle", true);
            lineView->CheckMerge();
        } else {
            ChangeState(SoldierState::ToLine, false);
        }
        break;
    }
    case SoldierState::ToLand: {
        setBool("Idle", false);
        AnimatorMgr::PlayAnimation(anim, "No weapons_Run");
        // The index in the in-move list staggers the landing points: soldier 2 comes down at local
        // z -1.0.
        StandIndex = lineView->AddSoldier(this, true, false);
        moveTw.Kill();
        engine::Node* node = GetNode();
        const glm::vec3 end(node->LocalPosition().x, 0.0f, -0.5f * static_cast<float>(StandIndex));
        engine::Sequence jump = engine::Sequence::Create();
        jump.Append(engine::DoLocalJump(*node, end, 3.0f, 1, 0.6f));
        // Falls inside the 0.6 s jump, before the soldier lands.
        jump.InsertCallback(0.4f, [this] {
            if (animEvent) animEvent->SetAnimInt("State", 0);
        });
        // Runs 0.6 s after landing. The soldier joins the lane as a new arrival first, so the
        // AddSoldier call in ToLine only reads its index.
        jump.InsertCallback(1.2f, [this] {
            lineView->AddSoldier(this, false, true);
            ChangeState(SoldierState::ToLine, false);
        });
        jump.BindTo(*node);
        moveTw = jump;
        break;
    }
    case SoldierState::ToLine:
        setInt("State", 0);
        setBool("Idle", false);
        AnimatorMgr::PlayAnimation(anim, "No weapons_Run");
        // MoveToLine turns the node itself while walking, and a running aim tween would fight it.
        rotTween.Kill();
        rotTween = {};
        StandIndex = lineView->AddSoldier(this, false, false);
        StandTr = lineView->GetStandPoint(StandIndex);
        break;
    case SoldierState::Alert:
        setInt("State", 0);
        setBool("Idle", true);
        AnimatorMgr::PlayAnimation(anim, "Idle", 0.25f);
        break;
    case SoldierState::Shoot:
        setBool("Shoot", true);
        AnimatorMgr::PlayAnimation(anim, "Shoot");
        TurnToTarget(false);
        break;
    case SoldierState::Die:
        // Forces do not move a kinematic body, so the ragdoll goes live before the delayed blast.
        // The blast sits up to one unit along z from the soldier, so bodies do not all fall alike.
        SetRagdoll(true);
        ToolMgr::DelayCallBack(
            [this] {
                ExplodeRagdoll(GetNode()->Position() +
                               glm::vec3(0.0f, 0.0f, engine::Random::Range(0.0f, 1.0f)));
            },
            0.0f, GetNode());
        break;
    }
    // Reads curState, not the parameter: when Idle has passed on to ToLine inside the switch, the
    // weapon must follow the state that holds now.
    if (WeaponTr) WeaponTr->SetActive(curState == SoldierState::Alert || curState == SoldierState::Shoot);
}

// The animator is switched back on and rebound before the delayed state change plays a clip on it.
void SoldierProxy::Revive(SoldierState state) {
    SetRagdoll(false);
    if (animEvent) animEvent->RebindAnim();
    // A soldier recycled before the next frame has left its lane and stays down.
    ToolMgr::DelayCallBack(
        [this, state] {
            if (lineView) ChangeState(state, false);
        },
        0.0f, GetNode());
}

// Restarts flash, pop and label from their first values, so a second merge during the effect
// begins afresh. The label shows soldierLV, so the new level must be set before this call.
void SoldierProxy::PlayMergePop() {
    if (m_flash) {
        engine::SpriteRenderer* flash = m_flash;
        engine::Node* flashNode = flash->GetNode();
        flashNode->SetActive(true);
        flashNode->SetLocalScale(kFlashFrom);
        flash->color.a = 1.0f;
        m_flashTw.Kill();
        m_flashFadeTw.Kill();
        m_flashTw = engine::DoScale(*flashNode, kFlashTo, kFlashTime).SetEase(engine::Ease::OutQuad);
        m_flashFadeTw = engine::Tween::To<float>([flash] { return flash->color.a; },
                                                 [flash](float a) { flash->color.a = a; }, 0.0f, kFlashTime)
                            .SetEase(engine::Ease::InQuad)
                            .OnComplete([flashNode] { flashNode->SetActive(false); })
                            .BindTo(*GetNode());
    }
    // The body pops; the weapon keeps its muzzle where the shots start, and the badge and the label
    // above stay readable throughout.
    if (m_figure) {
        m_popTw.Kill();
        m_figure->SetLocalScale(kPopFrom);
        m_popTw = engine::DoScale(*m_figure, 1.0f, kPopTime).SetEase(engine::Ease::OutBack);
    }
    if (!m_levelUp) return;
    engine::Text3D* label = m_levelUp;
    engine::Node* labelNode = label->GetNode();
    label->SetText("LV " + std::to_string(soldierLV));
    label->color.a = 1.0f;
    // The last rise left the label 0.9 higher; without this each merge would start further up.
    labelNode->SetLocalPosition(m_levelUpPos);
    labelNode->SetActive(true);
    m_riseTw.Kill();
    m_fadeTw.Kill();
    m_riseTw = engine::DoLocalMoveY(*labelNode, m_levelUpPos.y + kLevelUpRise, kLevelUpTime)
                   .SetEase(engine::Ease::OutCubic)
                   .OnComplete([labelNode] { labelNode->SetActive(false); });
    // Held fully for the first half, so it is read before it fades.
    m_fadeTw = engine::Tween::To<float>([label] { return label->color.a; },
                                        [label](float a) { label->color.a = a; }, 0.0f, kLevelUpTime * 0.5f)
                   .SetDelay(kLevelUpTime * 0.5f)
                   .BindTo(*GetNode());
}

void SoldierProxy::ExplodeRagdoll(const glm::vec3& explosionPosition) {
    for (engine::Rigidbody* body : rigidbodies) {
        body->AddExplosionForce(50.0f, explosionPosition, 5.0f, 1.0f, engine::ForceMode::Impulse);
        glm::vec3 axis(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                       engine::Random::Range(-1.0f, 1.0f));
        // Three random parts can come out near zero, and normalizing that would give NaN, so the y
        // axis stands in.
        axis = glm::length(axis) > 1e-5f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
        body->AddTorque(axis * engine::Random::Range(10.0f, 50.0f), engine::ForceMode::Impulse);
    }
}

// Pays flying cash for the soldier unless the game is over; the position is read before the node
// goes back to the pool.
void SoldierProxy::Recycle(bool isGameOver) {
    engine::Node* node = GetNode();
    if (!isGameOver) {
        const glm::vec3 start = s_hooks.worldToUi ? s_hooks.worldToUi(node->Position()) : node->Position();
        CurrencyMgr::Instance().AddFlyCash(start, soldierLV, 1, CurrencyType::Cash, 1.0f);
    }
    // The jump's last callback uses lineView, so the jump has to end before the lane is cleared.
    moveTw.Kill();
    rotTween.Kill();
    lineView = nullptr;
    targetZombie = nullptr;
    // An inactive node is not handed to the pool again.
    if (node->ActiveSelf()) ObjectPool::Instance().Recycle(node, true);
}

void SoldierProxy::Update() {
    const float dt = engine::Time::DeltaTime();
    FaceLabels();
    switch (curState) {
    case SoldierState::ToLine:
        MoveToLine(dt);
        break;
    case SoldierState::Alert:
        // Each timer runs only in its own state, so searching pauses while shooting and aiming
        // pauses on alert.
        if (alertTimerProxy.Update(dt)) SearchTarget();
        break;
    case SoldierState::Shoot:
        if (shootTimerProxy.Update(dt)) TurnToTarget(true);
        AimBeam();
        break;
    default:
        break;
    }
}

void SoldierProxy::FaceLabels() {
    // The soldier turns to its targets; its badge and level label keep facing the battle camera.
    if (!m_badgeNode) return;
    // The parent's rotation times the tilt is where the badge would point if the soldier had not
    // turned: under an unrotated parent it keeps that tilt even with the soldier at 90 degrees.
    const engine::Node* parent = GetNode()->Parent();
    const glm::quat facing = (parent ? parent->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) * m_labelTilt;
    m_badgeNode->SetRotation(facing);
    if (m_levelUp && m_levelUp->GetNode()->ActiveSelf()) m_levelUp->GetNode()->SetRotation(facing);
}

void SoldierProxy::MoveToLine(float dt) {
    if (!StandTr) return;
    engine::Node* node = GetNode();
    const glm::vec3 target = StandTr->Position();
    const glm::vec3 offset = target - node->Position();
    const float distance = glm::length(offset);
    // Straight at the point, never past it: the point may sit above or below the soldier's feet.
    const float step = std::min(kWalkSpeed * dt, distance);
    if (distance > 1e-5f) node->SetPosition(node->Position() + offset / distance * step);
    const glm::vec3 flat(offset.x, 0.0f, offset.z);
    if (glm::length(flat) > 1e-4f)
        node->SetRotation(glm::slerp(node->Rotation(), engine::LookRotation(glm::normalize(flat)),
                                     std::clamp(kTurnRate * dt, 0.0f, 1.0f)));
    // Measured again after the step. At 0.02 s a step is at most 0.12, and with 0.05 left it is
    // 0.05, which lands on the point.
    if (glm::length(StandTr->Position() - node->Position()) >= kArrive) return;
    lineView->RefreshDamage();
    node->SetLocalEulerAngles(glm::vec3(0.0f));
    // The soldier at the head of the lane starts looking for targets; those behind it wait.
    ChangeState(StandIndex == 0 ? SoldierState::Alert : SoldierState::Idle, false);
}

void SoldierProxy::SearchTarget() {
    if (BattleMgr::Instance().state == BattleState::WaitRevive) {
        ChangeState(SoldierState::None, false);
        return;
    }
    // Overwrites the old target even when none is found; the soldier then stays on alert and asks
    // again when the timer next fires.
    targetZombie = s_hooks.findTarget ? s_hooks.findTarget(GetNode()->Position()) : nullptr;
    if (targetZombie) ChangeState(SoldierState::Shoot, false);
}

// A missing target counts as dead.
bool SoldierProxy::TargetDead() const {
    return !targetZombie || (s_hooks.isDead && s_hooks.isDead(targetZombie));
}

// Guns other than flame and laser snap to the target. Those two turn over half a second, and a
// turn under way is left to finish even when isForce is set.
void SoldierProxy::TurnToTarget(bool isForce) {
    if (!targetZombie) return;
    engine::Node* node = GetNode();
    const glm::vec3 to = targetZombie->Position() - node->Position();
    // Height is dropped, so the soldier turns about y only: a target straight along +z gives 0.
    float yaw = ToolMgr::SignedAngleBetween({0.0f, 0.0f, 1.0f}, {to.x, 0.0f, to.z}, {0.0f, 1.0f, 0.0f});
    if (gunType != GunType::FlameGun && gunType != GunType::LaserGun) {
        rotTween.Kill();
        node->SetEulerAngles({0.0f, yaw, 0.0f});
        return;
    }
    if (rotTween.IsActive()) return;
    yaw -= 35.0f;
    // Brings the angle into the range of Euler angles read back: a target at 20 gives -15 after
    // the offset, which becomes 345.
    if (yaw <= 0.0f) yaw += 360.0f;
    const float current = node->EulerAngles().y;
    // Differences of up to 3 degrees start no new turn, unless the shoot timer forces one.
    if (std::abs(yaw - current) <= 3.0f && !isForce) return;
    rotTween.Kill();
    rotTween =
        engine::DoRotate(*node, {0.0f, yaw, 0.0f}, 0.5f).SetEase(engine::Ease::Linear).OnComplete([this] {
            rotTween = {};
        });
}

// LaserCheck casts along this node's forward, so turning it here is what makes the ray meet the
// target, whatever way the body faces. The turn is skipped when beam and target point coincide.
void SoldierProxy::AimBeam() {
    if (!laserCheck || !targetZombie) return;
    engine::Node* beam = laserCheck->GetNode();
    const glm::vec3 to = targetZombie->Position() + offsetY - beam->Position();
    if (glm::length(to) > 1e-4f) beam->SetRotation(engine::LookRotation(glm::normalize(to)));
}

// Event 0 fires a shot, 1 decides after it between carrying on, reloading and stopping, and 2
// returns to alert once the target is dead. Without a target all events are ignored.
void SoldierProxy::SoldierAnimEvent(int value) {
    if (!targetZombie) return;
    const bool dead = TargetDead();
    switch (value) {
    case 2:
        if (dead) ChangeState(SoldierState::Alert, false);
        break;
    case 1:
        if (!dead) {
            TurnToTarget(false);
            // Event 0 does the counting, so with 30 bullets the reload starts at the first event 1
            // after the thirtieth shot. Without info there is no reload.
            if (!info || curBulletCount < info->GetBulletCount()) return;
            curBulletCount = 0;
            AnimatorMgr::PlayAnimation(animEvent ? animEvent->anim : nullptr, "Reloading");
            StopWeapons(true);
            return;
        }
        StopWeapons(false);
        if (shootPs) shootPs->Stop();
        alertTimerProxy.Reset(alertTime - 0.05f);
        // A soldier put in None while waiting for a revive stays there.
        if (curState != SoldierState::None) ChangeState(SoldierState::Alert, false);
        break;
    case 0:
        if (dead) {
            ChangeState(SoldierState::Alert, false);
            return;
        }
        if (BattleMgr::Instance().state == BattleState::WaitRevive) {
            ChangeState(SoldierState::None, false);
            return;
        }
        ++curBulletCount;
        if (shootPs) shootPs->Play();
        Fire();
        break;
    default:
        break;
    }
}

void SoldierProxy::Fire() {
    SoundMgr::Play(Sounds::GunShot(static_cast<int>(gunType)));
    // These guns start here and keep going until StopWeapons; repeated starts while firing just
    // set the laser's speed again.
    if (gunType == GunType::FlameGun || gunType == GunType::LaserGun) {
        if (fireCheck) fireCheck->StartFire();
        if (laserCheck) laserCheck->StartFire();
        return;
    }
    const BaseZombieView* target = targetZombie ? targetZombie->GetComponent<BaseZombieView>() : nullptr;
    if (!target) return;
    GunShot shot;
    shot.gun = gunType;
    shot.soldierID = soldierID;
    shot.damage = Damage;
    // Falls back from the particle system to the weapon and then to the soldier itself, so the
    // muzzle is not null.
    shot.muzzle = shootPs ? shootPs->GetNode() : WeaponTr ? WeaponTr : GetNode();
    shot.soldierPos = GetNode()->Position();
    shot.offsetY = offsetY.y;
    shot.shootLayer = shootLayer;
    FireGun(shot, *target);
}

// Switches the body between animator and physics: with the ragdoll on, the animator is off, so it
// cannot overwrite the falling bones; with it off, the bodies are kinematic and the gathered
// colliders are disabled.
void SoldierProxy::SetRagdoll(bool on) {
    if (animEvent && animEvent->anim) animEvent->anim->SetEnabled(!on);
    for (std::size_t k = 0; k < rigidbodies.size(); ++k) {
        engine::Rigidbody* body = rigidbodies[k];
        body->isKinematic = !on;
        body->detectCollisions = on;
        if (on || k >= m_restPoses.size()) continue;
        // Back on its feet: the bodies the blast threw return to where they stood.
        body->velocity = glm::vec3(0.0f);
        // Both velocities are cleared along with the pose, so a later ragdoll does not inherit the
        // last blast.
        body->angularVelocity = glm::vec3(0.0f);
        body->GetNode()->SetLocalPosition(m_restPoses[k].position);
        body->GetNode()->SetLocalRotation(m_restPoses[k].rotation);
    }
    for (engine::Collider* collider : colliders) collider->SetEnabled(on);
}
