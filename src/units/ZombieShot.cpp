/*
 * Aims one projectile at the bus, starts its flight through BulletProxy and leaves in it a record
 * of the thrower that the arrival callback checks before dealing damage.
 */
#include "units/ZombieShot.h"

#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "logic/ToolMgr.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"
#include "units/ZombieTarget.h"

#include <glm/geometric.hpp>

void FlyZombieShot(BaseZombieView& zombie, engine::Node* projectile, bool turnFlat) {
    if (!projectile || !zombie.targetCar) return;
    BulletProxy* bullet = projectile->GetOrAddComponent<BulletProxy>();
    const glm::vec3 from = projectile->Position();
    glm::vec3 dir = zombie.targetCar->TargetPosition() - from;
    const float length = glm::length(dir);
    // A projectile already on the target gets a zero direction instead of a division by zero.
    dir = length <= 0.00001f ? glm::vec3(0.0f) : dir / length;
    if (turnFlat)
        projectile->SetEulerAngles(
            {0.0f, ToolMgr::SignedAngleBetween({1.0f, 0.0f, 0.0f}, dir, {0.0f, 1.0f, 0.0f}), 90.0f});
    const glm::vec3 aim = zombie.GetShootPoint(from - 3.0f * dir, dir, 15.0f);
    // At 15 units a second, an aim 30 units away takes 2 seconds.
    const float duration = glm::distance(from, aim) / 15.0f;
    // The thrower may be killed and reused before the shot lands: only its own spawn deals the damage.
    bullet->strike = BulletProxy::Strike();
    bullet->strike.zombie = &zombie;
    bullet->strike.node = engine::NodeRef(zombie.GetNode());
    bullet->strike.spawn = zombie.spawnId;
    bullet->MoveToTarget(
        false, aim, duration,
        [bullet] {
            const BulletProxy::Strike& s = bullet->strike;
            // s.node is tested before s.zombie is dereferenced, as the raw pointer alone cannot
            // tell whether the thrower still exists.
            if (s.node && s.zombie->IsSpawn(s.spawn) && s.zombie->targetCar)
                s.zombie->targetCar->Hurt(s.zombie->Damage);
            bullet->Recycle();
        },
        engine::Ease::Linear);
}
