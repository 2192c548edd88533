/*
 * Models a flame whose reach changes over time: StartFire and StopFire only set the rate and
 * switch the particles, while Update moves the reach and times the damage sweeps.
 */
#include "units/FireCheck.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "units/BaseZombieView.h"

#include <algorithm>

void FireCheck::Reflect(engine::Fields& f) {
    f.Field("MaxDistance", MaxDistance);
    f.Field("damageDist", damageDist);
    f.Field("halfExtents", halfExtents);
}

void FireCheck::Init(engine::ParticleSystem* ps, std::uint32_t _shootLayer) {
    firePs = ps;
    shootLayer = _shootLayer;
    // Created once, so a repeated Init keeps the running timer.
    if (!damageTimer) damageTimer.emplace(0.1f, 0.0f);
}

void FireCheck::SetDamage(double damage) {
    Damage = damage;
    if (damageTimer) damageTimer->Reset(0.0f);
}

void FireCheck::StartFire() {
    FireSpeed = GrowSpeed;
    if (firePs && !firePs->IsPlaying()) firePs->Play();
}

void FireCheck::StopFire() {
    FireSpeed = ShrinkSpeed;
    if (firePs && firePs->IsPlaying()) firePs->Stop();
}

void FireCheck::Update() {
    // With the defaults, full reach takes 6 / 5 = 1.2 s and collapse 6 / 20 = 0.3 s.
    Distance = std::clamp(Distance + engine::Time::DeltaTime() * FireSpeed, 0.0f, MaxDistance);
    // The timer advances only while the reach is past damageDist, so a stopped flame still burns
    // until it has shrunk that far.
    if (Distance > damageDist && damageTimer && damageTimer->Update(engine::Time::DeltaTime()))
        CheckDamage(Distance);
}

void FireCheck::CheckDamage(float length) {
    const engine::Node* node = GetNode();
    m_hits.clear();
    engine::Physics::BoxCastAll(node->Position(), halfExtents, node->Forward(), m_hits, node->Rotation(),
                                length, shootLayer);
    for (const engine::RaycastHit& hit : m_hits)
        if (BaseZombieView* zombie = hit.collider->GetNode()->GetComponent<BaseZombieView>())
            zombie->Hurt(Damage, node->Position(), 0.0f, false);
}
