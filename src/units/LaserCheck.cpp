/*
 * Grows and shrinks a laser beam and hurts the zombies it crosses. StartFire and StopFire set the
 * sign of FireSpeed; Update turns that into a length of at most MaxDistance, casts a ray that long
 * along the node's forward and draws the line over it. LaserSaver remembers that Update lit the
 * beam, so the line and the flash are switched once per burst. Init must come first, since without
 * damageTimer the beam hurts nothing, and Recycle gives the borrowed hit effects back.
 */
#include "units/LaserCheck.h"

#include "core/ObjectPool.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/Material.h"
#include "logic/Util.h"
#include "units/BaseZombieView.h"
#include "units/RecycleProxy.h"

#include <algorithm>

namespace {

[[maybe_unused]] const engine::TemplateRequires& kHit = engine::TemplateRequires::Register(
    {.owner = "LaserCheck", .templates = {"Prefab/Particle/Hit"}, .children = {"."}});
[[maybe_unused]] const engine::TemplateRequires& kFlash = engine::TemplateRequires::Register(
    {.owner = "LaserCheck", .component = "LaserCheck", .children = {"Flash"}});

} // namespace

void LaserCheck::Reflect(engine::Fields& f) {
    f.Field("MainTextureLength", MainTextureLength);
    f.Field("NoiseTextureLength", NoiseTextureLength);
    f.Field("MaxDistance", MaxDistance);
}

// The empty timer marks the first call: a reused beam keeps its timer and parts and takes only the
// new layer mask.
void LaserCheck::Init(std::uint32_t _shootLayer) {
    if (!damageTimer) {
        damageTimer.emplace(0.1f, 0.0f);
        Laser = GetNode()->GetComponent<engine::LineRenderer>();
        shootEffects = Util::GetChildControl<engine::ParticleSystem>(GetNode(), "Flash");
    }
    shootLayer = _shootLayer;
}

// A plain stop lets the beam shrink at 80 units a second, so one of 15 units is gone after about
// 0.19 s. A forced stop first cuts it to 0.1, less than a frame of 0.02 s takes away (1.6).
void LaserCheck::StopFire(bool isForce) {
    FireSpeed = -BeamSpeed;
    if (isForce) Distance = 0.1f;
    for (engine::Node* fx : hitEffects) fx->SetActive(false);
}

void LaserCheck::Update() {
    const float dt = engine::Time::DeltaTime();
    const float d = Distance + dt * FireSpeed;
    if (d < 0.0f) {
        Distance = 0.0f;
        BeamOff();
        return;
    }
    Distance = std::min(d, MaxDistance);
    // Catches what the test above lets through: a length of exactly 0, as when no time passes
    // while the beam is off.
    if (Distance <= 0.0f) {
        BeamOff();
        return;
    }
    if (Laser)
        if (engine::Material* material = Laser->GetMaterial()) {
            material->SetTextureScale("_MainTex", {Length.x, Length.y});
            material->SetTextureScale("_Noise", {Length.z, Length.w});
        }
    const engine::Node* node = GetNode();
    const glm::vec3 from = node->Position();
    const glm::vec3 forward = node->Forward();
    if (Laser) Laser->SetPosition(0, from);
    m_hits.clear();
    engine::Physics::RaycastAll(from, forward, m_hits, Distance, shootLayer);
    const std::size_t n = m_hits.size();
    // The timer advances only in frames where the ray meets something, since && skips its Update
    // when n is 0.
    if (n > 0 && damageTimer && damageTimer->Update(dt)) {
        for (std::size_t i = 0; i < n; ++i) {
            const engine::RaycastHit& hit = m_hits[i];
            if (BaseZombieView* zombie = hit.collider->GetNode()->GetComponent<BaseZombieView>())
                zombie->Hurt(Damage, from, 0.0f, false);
            if (engine::Node* fx = HitEffect(i)) fx->SetPosition(hit.point);
        }
    }
    for (std::size_t i = n; i < hitEffects.size(); ++i) hitEffects[i]->SetActive(false);
    const float length = Distance;
    if (Laser) Laser->SetPosition(1, from + forward * length);
    // Tiling grows with the beam, so the texture is not stretched; the material receives these
    // values in the next Update.
    Length.x = MainTextureLength * length;
    Length.z = NoiseTextureLength * length;
    if (Laser && !Laser->Enabled() && !LaserSaver) {
        LaserSaver = true;
        Laser->SetEnabled(true);
        if (shootEffects) shootEffects->Play();
    }
}

void LaserCheck::BeamOff() {
    if (!LaserSaver) return;
    LaserSaver = false;
    if (Laser) Laser->SetEnabled(false);
    if (shootEffects) shootEffects->Stop();
}

// Effects are held by hit index and reused; the pool is asked only for an index past those already
// held.
engine::Node* LaserCheck::HitEffect(std::size_t index) {
    if (index < hitEffects.size()) {
        hitEffects[index]->SetActive(true);
        return hitEffects[index];
    }
    engine::Node* fx = ObjectPool::Instance().Get("Particle", "Hit", GetNode(), true);
    if (!fx) return nullptr;
    // The spark is the beam's until Recycle: its own timer would hand it back while the beam shows it.
    if (RecycleProxy* timed = fx->GetComponent<RecycleProxy>()) timed->SetEnabled(false);
    hitEffects.push_back(fx);
    return fx;
}

void LaserCheck::Recycle() {
    // The timers go back on before the return, so the next user of a pooled effect gets one that
    // times out by itself.
    for (engine::Node* fx : hitEffects) {
        if (RecycleProxy* timed = fx->GetComponent<RecycleProxy>()) timed->SetEnabled(true);
        ObjectPool::Instance().Recycle(fx, true);
    }
    hitEffects.clear();
}
