/*
 * Fires one shot and reports how many projectiles left the gun. Bullets are decided by a raycast
 * when fired, and the damage waits until the pooled projectile reaches the point found; grenades
 * fly an arc and look for zombies only where they land. What the hit needs is stored in the
 * projectile's strike, from which the arrival callback reads it before recycling the projectile.
 */
#include "units/GunShot.h"

#include "core/ObjectPool.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "logic/ToolMgr.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"
#include "units/CombatFx.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Initialising this constant is what runs the registrations; its value carries nothing.
[[maybe_unused]] const bool kProjectiles = [] {
    for (int lv = 1; lv <= 9; ++lv)
        engine::TemplateRequires::Register({.owner = "GunShot",
                                            .templates = {"Prefab/Bullet/grenade_Lv" + std::to_string(lv)},
                                            .children = {"."}});
    engine::TemplateRequires::Register({.owner = "GunShot",
                                        .templates = {"Prefab/Particle/Hit 10", "Prefab/Particle/Hit"},
                                        .children = {"."}});
    return true;
}();

constexpr float kRange = 15.0f;
constexpr float kBulletSpeed = 25.0f;
constexpr float kGrenadeSpeed = 15.0f;
constexpr float kBlast = 1.5f;

constexpr int kModels = 9;
constexpr int kPathSteps = 10;

// The pool's names, built once: a shot builds no string.
std::string_view ProjectileName(int soldierID) {
    static const std::array<std::string, kModels> names = [] {
        std::array<std::string, kModels> out;
        for (int lv = 1; lv <= kModels; ++lv)
            out[static_cast<std::size_t>(lv - 1)] = "grenade_Lv" + std::to_string(lv);
        return out;
    }();
    if (soldierID >= 1 && soldierID <= kModels) return names[static_cast<std::size_t>(soldierID - 1)];
    // No such model: the pool reports the missing template under this name.
    static std::string other;
    // Static because a view of it is returned; the view holds until the next call with such an id.
    other = "grenade_Lv" + std::to_string(soldierID);
    return other;
}

BulletProxy* TakeProjectile(const GunShot& shot) {
    engine::Node* node = ObjectPool::Instance().Get("Bullet", ProjectileName(shot.soldierID), true);
    if (!node) return nullptr;
    BulletProxy* bullet = node->GetOrAddComponent<BulletProxy>();
    // The flight functions start from the node's own position, so the muzzle is applied before
    // they run.
    bullet->SetPoint(*shot.muzzle, false);
    return bullet;
}

BulletProxy::Strike StrikeOf(const GunShot& shot) {
    BulletProxy::Strike strike;
    strike.damage = shot.damage;
    strike.force = shot.soldierPos;
    strike.offsetY = shot.offsetY;
    return strike;
}

glm::vec3 Direction(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Points that nearly coincide give a zero vector instead of a division by about zero.
    return length <= 0.00001f ? glm::vec3(0.0f) : d / length;
}

void FlyBullet(const GunShot& shot, BulletProxy* bullet, const glm::vec3& dir) {
    engine::Node* node = bullet->GetNode();
    const glm::vec3 from = node->Position();
    glm::vec3 end = from + dir * kRange;
    // Replaces the whole strike, so no zombie from this projectile's earlier flight is left in it.
    bullet->strike = StrikeOf(shot);
    engine::RaycastHit hit;
    // Whatever the ray meets on the layer stops the bullet, but only a node with a BaseZombieView
    // gets hurt. At 25 units per second a miss flies its 15 units in 0.6 s; a hit 5 units away
    // lands after 0.2 s.
    if (engine::Physics::Raycast(from, dir, hit, kRange, shot.shootLayer)) {
        end = hit.point;
        // Held with its spawn so that a later spawn of the same object is not hurt.
        if (BaseZombieView* zombie = hit.collider->GetNode()->GetComponent<BaseZombieView>()) {
            bullet->strike.zombie = zombie;
            bullet->strike.node = engine::NodeRef(zombie->GetNode());
            bullet->strike.spawn = zombie->spawnId;
        }
    }
    if (glm::distance(end, from) > 0.00001f) node->LookAt(end);
    bullet->MoveToTarget(
        false, end, glm::distance(from, end) / kBulletSpeed,
        [bullet] {
            const BulletProxy::Strike& s = bullet->strike;
            // The zombie may have gone or been spawned anew during the flight. The node reference
            // is tested before the zombie pointer is used, and the spawn id then tells a new life
            // from the one aimed at.
            if (s.zombie && s.node && s.zombie->IsSpawn(s.spawn)) {
                CombatFx::Instance().Spark(bullet->GetNode()->Position());
                s.zombie->Hurt(s.damage, s.force, 0.3f, false);
            }
            bullet->Recycle();
        },
        engine::Ease::Linear);
}

void Blast(BulletProxy& grenade) {
    // Kept between blasts; Hurt never sets off another blast within this loop.
    static std::vector<engine::Collider*> hits;
    const BulletProxy::Strike& s = grenade.strike;
    const glm::vec3 at = grenade.GetNode()->Position();
    SoundMgr::Play(Sounds::Explosion);
    // Grenades fly to the target's unraised position, so offsetY lifts the effect here.
    if (engine::Node* fx = ObjectPool::Instance().Get("Particle", "Hit 10", true))
        fx->SetPosition(at + glm::vec3(0.0f, s.offsetY, 0.0f));
    hits.clear();
    // Each zombie found takes the full damage, whatever its distance from the centre.
    engine::Physics::OverlapSphere(at, kBlast, hits);
    for (engine::Collider* collider : hits)
        if (BaseZombieView* zombie = collider->GetNode()->GetComponent<BaseZombieView>())
            zombie->Hurt(s.damage, s.force, 1.0f, false);
    // Comes last, because s refers to the strike inside this projectile.
    grenade.Recycle();
}

void FlyGrenade(const GunShot& shot, BulletProxy* bullet, const glm::vec3& target) {
    const glm::vec3 from = bullet->GetNode()->Position();
    std::array<glm::vec3, kPathSteps + 1> path;
    for (int i = 0; i <= kPathSteps; ++i)
        path[static_cast<std::size_t>(i)] =
            ToolMgr::Parabola(from, target, 3.0f, static_cast<float>(i) / static_cast<float>(kPathSteps));
    bullet->strike = StrikeOf(shot);
    // The time comes from the straight distance, not from the length of the arc: a target 6 units
    // away is reached in 0.4 s.
    bullet->MovePath(
        false, path, glm::distance(target, from) / kGrenadeSpeed, [bullet] { Blast(*bullet); },
        engine::Ease::Linear);
}

} // namespace

int FireGun(const GunShot& shot, const BaseZombieView& target) {
    if (!shot.muzzle) return 0;
    const glm::vec3 targetPos = target.GetNode()->Position();
    const glm::vec3 aim = targetPos + glm::vec3(0.0f, shot.offsetY, 0.0f);
    switch (shot.gun) {
    case GunType::Pistol:
    case GunType::SingleShotRifle:
    case GunType::AutomaticRifle:
    case GunType::MachineGun:
    case GunType::RotaryGun: {
        BulletProxy* bullet = TakeProjectile(shot);
        if (!bullet) return 0;
        FlyBullet(shot, bullet, Direction(shot.muzzle->Position(), aim));
        return 1;
    }
    case GunType::ShotGun: {
        const glm::vec3 dir = Direction(shot.muzzle->Position(), aim);
        int fired = 0;
        // Five pellets at -10, -5, 0, 5 and 10 degrees about the vertical axis. Each casts its own
        // ray and carries the full shot.damage, so five hits on one zombie deal five times that. A
        // pellet the pool cannot supply is skipped and not counted.
        for (int i = -2; i <= 2; ++i) {
            BulletProxy* pellet = TakeProjectile(shot);
            if (!pellet) continue;
            const glm::quat turn =
                glm::angleAxis(glm::radians(5.0f * static_cast<float>(i)), glm::vec3(0, 1, 0));
            FlyBullet(shot, pellet, turn * dir);
            ++fired;
        }
        return fired;
    }
    case GunType::GrenadeGun: {
        BulletProxy* grenade = TakeProjectile(shot);
        if (!grenade) return 0;
        FlyGrenade(shot, grenade, targetPos);
        return 1;
    }
    default:
        return 0;
    }
}
