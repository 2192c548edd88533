#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "units/ZombieState.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
class Node;
class ParticleSystem;
class Text3D;
struct TemplateRequires;
} // namespace engine
class AnimatorEventProxy;
class HealthBar;
class RefZombie;
class ZombieOwner;
class ZombieTarget;

// What every zombie shares: numbers scaled by level, the walk to the bus, damage with knock-back or
// shake, the reward on death and the state vocabulary. The kinds pick animations, weapons and attacks.
class BaseZombieView : public engine::Component {
public:
    // Where the reward's coins start on the normal canvas for a zombie's world position; app/ wires
    // the game camera's conversion. Unset, the world position is used as it is.
    static void SetRewardPointHook(std::function<glm::vec3(const glm::vec3&)> hook);

    ZombieOwner* gameView = nullptr;
    AnimatorEventProxy* animEvent = nullptr;
    HealthBar* healthBar = nullptr;
    engine::Text3D* txtLv = nullptr;
    ZombieState m_State = ZombieState::Idle;
    const RefZombie* refZombie = nullptr;
    int ZombieID = 0;
    int Level = 0;
    // Changes with every spawn, so a projectile aimed at an earlier spawn of this object misses.
    std::uint32_t spawnId = 0;
    double HP = 0.0;
    double MaxHP = 0.0;
    double Damage = 0.0;
    double KillReward = 0.0;
    float moveSpeed = 0.0f;
    bool IsRanged = false;
    bool IsRunZombie = false;
    engine::ParticleSystem* speedUpPs = nullptr;
    engine::ParticleSystem* speedDownPs = nullptr;
    std::uint32_t shootLayer = 0;
    ZombieTarget* targetCar = nullptr;
    float WeightReduction = 1.0f;
    engine::Tween jumpTw;
    engine::Tween shakeTw;

    void Reflect(engine::Fields& f) override;
    void Update() override;

    // What the view looks up below its node; its parts are found through it once per object.
    virtual const engine::TemplateRequires& Declared() const = 0;
    virtual void Init(ZombieOwner* _gameView);
    virtual void SetData(const RefZombie* _refZombie, int lv, bool isLandZombie, const glm::vec3& _spawnPos,
                         ZombieTarget* carView);
    virtual void RefreshData(int lv, bool isLandZombie);
    // Pays the reward unless the run is over, leaves the bus's lists, then back to the wave's pool.
    virtual void Recycle(bool isGameOver);
    // The state machine both kinds share: the gate of AcceptState, then the state's entry (death,
    // the paused climb, facing the bus to attack) and the kind's animation for it.
    virtual void ChangeState(ZombieState state, bool isForce);
    // Event -1 (a climb or an attack cycle ends) picks the next state; in Attack, with a bus, the
    // others go to the kind's AttackEvent.
    virtual void ZombieAnimEvent(int value);
    virtual void Hurt(double damage, const glm::vec3& forcePoint, float strength, bool isCar);

    void RefreshSpeed();
    // The first point of the bus on the ray, or the ray's end.
    glm::vec3 GetShootPoint(const glm::vec3& origin, const glm::vec3& dir, float maxDistance) const;
    bool IsDie() const { return m_State == ZombieState::Die && HP <= 0.0; }
    // Alive, active and still the spawn `id`.
    bool IsSpawn(std::uint32_t id) const;
    bool InShootArea() const;
    bool InFight() const;
    static const char* StateName(ZombieState state);
    // A row's number at a level: base × lv, and from level 11 on (where the type ids start again at 1)
    // times (type 10's base / type 1's base) for each ten levels passed, so that every level is
    // tougher than the one below it.
    static double ScaledByLevel(const RefZombie& row, double RefZombie::*field, int lv);

    // Seconds a hit keeps the body white; a hit taking at least this share of the full hit points is
    // a heavy one (a bigger pop).
    static constexpr float kFlashTime = 0.08f;
    static constexpr double kHeavyShare = 0.2;
    // Seconds between two damage pops of one zombie; the hits between add up.
    static constexpr double kPopBeat = 0.15;
    bool IsFlashing() const { return m_flashing; }

protected:
    // The common gate of both kinds' ChangeState: false when the request is refused. A refused request
    // on a buried zombie resumes its climb.
    bool AcceptState(ZombieState state, bool isForce);
    // Plays the death effect and recycles with the reward.
    void Die();
    void FaceCar();
    // Every clip starts at full speed: only the buried climb is paused after its start.
    void PlayAnim(std::string_view name, float fade, float offset = 0.0f);

    // The animator state of Idle, None, MoveToCar and Attack for this kind, and its cross-fade.
    struct StateClip {
        std::string_view name;
        float fade = 0.0f;
    };
    virtual StateClip ClipFor(ZombieState state) const = 0;
    // An attack clip's event other than -1: the hit, or the weapon shown and thrown.
    virtual void AttackEvent(int value) = 0;
    // The clip of this kind's death.
    virtual const char* DeathSound() const = 0;

private:
    // A body part's own look, put back when the flash ends.
    struct FlashPart {
        engine::MeshRenderer* renderer = nullptr;
        std::shared_ptr<engine::Material> look;
    };
    void Flash();
    void EndFlash();
    void ShowHit(double damage);

    bool m_partsChecked = false;
    std::vector<FlashPart> m_flashParts;
    float m_flashLeft = 0.0f;
    bool m_flashing = false;
    double m_popDamage = 0.0;
    double m_lastPop = -kPopBeat;
    void CheckHurt(bool isCar);
    void RefreshSpeedEffects();
    bool m_effectsDirty = false;
};
