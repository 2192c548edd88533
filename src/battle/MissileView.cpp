/*
 * Fires a missile from the bus at a zombie and deals the blast. The missile seen on the launcher
 * never flies: it only rises, and a pooled one takes over from its place, follows a parabola and
 * explodes at the end. Launch sets up this chain of callbacks and returns at once, so the effects
 * and the damage come later, from Explode.
 */
#include "battle/MissileView.h"

#include "battle/CameraCtrl.h"
#include "battle/CarView.h"
#include "core/ObjectPool.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/Parts.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "logic/ToolMgr.h"
#include "units/BaseZombieView.h"
#include "units/BulletProxy.h"
#include "units/CombatFx.h"

#include <glm/geometric.hpp>

#include <array>
#include <vector>

namespace {

const engine::TemplateRequires& kLauncher =
    engine::TemplateRequires::Register({.owner = "MissileView",
                                        .templates = CarView::Templates(),
                                        .at = "Car/CarModel/Missile/*",
                                        .children = {"missile"}});
// Nothing reads this reference or the next; the call that registers the requirement is what
// matters.
[[maybe_unused]] const engine::TemplateRequires& kMissile = engine::TemplateRequires::Register(
    {.owner = "MissileView", .templates = {"Prefab/Bullet/missile"}, .children = {"."}});
[[maybe_unused]] const engine::TemplateRequires& kBlast = engine::TemplateRequires::Register(
    {.owner = "MissileView", .templates = {"Prefab/Particle/Hit 10"}, .children = {"."}});

} // namespace

const engine::TemplateRequires& MissileView::Declared() {
    return kLauncher;
}

MissileView::MissileView(const engine::Parts& parts)
    : ItemGo(&parts.Root()), Trans(ItemGo),
      launchTr(parts.Child("missile")->GetOrAddComponent<BulletProxy>()) {}

void MissileView::Launch(BaseZombieView& targetZombie) {
    if (!launchTr) return;
    // Copied now, since the zombie may move or be gone before the callbacks run: the missile
    // strikes where it stood at launch.
    const glm::vec3 end = targetZombie.GetNode()->Position();
    engine::Node* launcher = Trans;
    BulletProxy* visible = launchTr;
    launchTr->LocalMove({0.0f, 1.0f, 0.0f}, 0.2f, [launcher, visible, end] {
        // Without a pooled missile there is no flight and no blast, but the launcher still reloads
        // below.
        if (engine::Node* flying = ObjectPool::Instance().Get("Bullet", "missile", true)) {
            BulletProxy* bullet = flying->GetOrAddComponent<BulletProxy>();
            bullet->SetPoint(*visible->GetNode(), false);
            const glm::vec3 start = flying->Position();
            std::array<glm::vec3, 11> path;
            ToolMgr::CalculateParabolaPath(start, end, 6.0f, path);
            const glm::vec3 force = launcher->Position();
            // The time follows the straight distance, not the longer arc: 30 units take 1.5
            // seconds.
            bullet->MovePath(
                false, path, glm::distance(start, end) / 20.0f,
                [bullet, force] {
                    // The position is read before Recycle gives the missile back.
                    Explode(bullet->GetNode()->Position(), force);
                    bullet->Recycle();
                },
                engine::Ease::Linear);
        }
        // The reload: the visible missile drops out of place and slides up to its rest position.
        visible->GetNode()->SetLocalPosition({0.0f, -1.0f, 0.0f});
        visible->LocalMove({0.0f, 0.0f, 0.0f}, 0.2f, nullptr);
    });
}

void MissileView::Explode(const glm::vec3& pos, const glm::vec3& forcePoint) {
    SoundMgr::Play(Sounds::Explosion);
    if (engine::Node* fx = ObjectPool::Instance().Get("Particle", "Hit 10", true)) fx->SetPosition(pos);
    CombatFx::Instance().Flash(pos + glm::vec3(0.0f, 0.8f, 0.0f), FlashSize);
    CombatFx::Instance().Ring(pos, RingRadius);
    CameraCtrl::Instance().ShakeForImpact(BlastShake, BlastShake);
    // Kept between explosions; Hurt never sets off another explosion within this loop.
    static std::vector<engine::Collider*> hits;
    // Emptied so that colliders from the last blast are not hit again.
    hits.clear();
    engine::Physics::OverlapSphere(pos, Reach, hits);
    // Colliders whose node has no BaseZombieView are passed over; the damage is the same at any
    // distance within Reach.
    for (engine::Collider* collider : hits)
        if (BaseZombieView* zombie = collider->GetNode()->GetComponent<BaseZombieView>())
            zombie->Hurt(Damage, forcePoint, 0.0f, false);
}
