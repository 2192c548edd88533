#include "units/GunShot.h"

#include "core/ObjectPool.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "logic/ToolMgr.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace {

[[maybe_unused]] const bool kProjectiles = [] {
    for (int lv = 1; lv <= 9; ++lv)
        engine::TemplateRequires::Register({.owner = "GunShot",
                                            .templatePath = "Prefab/Bullet/grenade_Lv" + std::to_string(lv),
                                            .children = {"."}});
    engine::TemplateRequires::Register(
        {.owner = "GunShot", .templatePath = "Prefab/Particle/Hit 10", .children = {"."}});
    return true;
}();

constexpr float kRange = 15.0f;
constexpr float kBulletSpeed = 25.0f;
constexpr float kGrenadeSpeed = 15.0f;
constexpr float kBlast = 1.5f;

// A struck zombie, held so that a later spawn of the same object is not hurt.
struct Struck {
    BaseZombieView* zombie = nullptr;
    engine::NodeRef node;
    std::uint32_t spawn = 0;

    bool Alive() const { return zombie && node && zombie->IsSpawn(spawn); }
};

BulletProxy* TakeProjectile(const GunShot& shot) {
    engine::Node* node =
        ObjectPool::Instance().Get("Bullet", "grenade_Lv" + std::to_string(shot.soldierID), true);
    if (!node) return nullptr;
    BulletProxy* bullet = node->GetOrAddComponent<BulletProxy>();
    bullet->SetPoint(*shot.muzzle, false);
    return bullet;
}

glm::vec3 Direction(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    return length <= 0.00001f ? glm::vec3(0.0f) : d / length;
}

void FlyBullet(const GunShot& shot, BulletProxy* bullet, const glm::vec3& dir) {
    engine::Node* node = bullet->GetNode();
    const glm::vec3 from = node->Position();
    glm::vec3 end = from + dir * kRange;
    Struck struck;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, dir, hit, kRange, shot.shootLayer)) {
        end = hit.point;
        if (BaseZombieView* zombie = hit.collider->GetNode()->GetComponent<BaseZombieView>())
            struck = {zombie, engine::NodeRef(zombie->GetNode()), zombie->spawnId};
    }
    if (glm::distance(end, from) > 0.00001f) node->LookAt(end);
    const double damage = shot.damage;
    const glm::vec3 force = shot.soldierPos;
    bullet->MoveToTarget(
        false, end, glm::distance(from, end) / kBulletSpeed,
        [bullet, struck, damage, force] {
            if (struck.Alive()) struck.zombie->Hurt(damage, force, 0.3f, false);
            bullet->Recycle();
        },
        engine::Ease::Linear);
}

void FlyGrenade(const GunShot& shot, BulletProxy* bullet, const glm::vec3& target) {
    const glm::vec3 from = bullet->GetNode()->Position();
    const std::vector<glm::vec3> path = ToolMgr::CalculateParabolaPath(from, target, 3.0f, 10);
    const double damage = shot.damage;
    const glm::vec3 force = shot.soldierPos;
    const float offsetY = shot.offsetY;
    bullet->MovePath(
        false, path, glm::distance(target, from) / kGrenadeSpeed,
        [bullet, damage, force, offsetY] {
            const glm::vec3 at = bullet->GetNode()->Position();
            if (engine::Node* fx = ObjectPool::Instance().Get("Particle", "Hit 10", true))
                fx->SetPosition(at + glm::vec3(0.0f, offsetY, 0.0f));
            std::vector<engine::Collider*> hits;
            engine::Physics::OverlapSphere(at, kBlast, hits);
            for (engine::Collider* collider : hits)
                if (BaseZombieView* zombie = collider->GetNode()->GetComponent<BaseZombieView>())
                    zombie->Hurt(damage, force, 1.0f, false);
            bullet->Recycle();
        },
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
