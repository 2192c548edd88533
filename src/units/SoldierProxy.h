#pragma once
#include "core/TimerProxy.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "refdata/GunType.h"
#include "units/SoldierState.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace engine {
class Collider;
class Node;
class ParticleSystem;
class Rigidbody;
class SpriteRenderer;
class Text3D;
} // namespace engine
class AnimatorEventProxy;
class FireCheck;
class LaserCheck;
class SoldierInfo;
class SoldierLine;

// One armed unit of a lane: jumps onto the bus or walks to its stand point, idles behind the front
// soldier, searches for a target at the front, lies as a ragdoll while the bus is destroyed.
class SoldierProxy : public engine::Component {
    ENGINE_COMPONENT(SoldierProxy)

public:
    // What a soldier asks of the battle above it; app/ connects them.
    struct Hooks {
        std::function<engine::Node*(const glm::vec3& pos)> findTarget; // nearest zombie in the shooting area
        std::function<bool(engine::Node* zombie)> isDead;
        std::function<glm::vec3(const glm::vec3& world)> worldToUi; // a point on the normal canvas
    };
    static void SetHooks(Hooks hooks);

    // Placement codes of SetLine.
    static constexpr int JumpOn = 0;
    static constexpr int WalkTo = 1;
    static constexpr int StandAtOnce = 2;

    AnimatorEventProxy* animEvent = nullptr;
    std::vector<engine::Rigidbody*> rigidbodies;
    std::vector<engine::Collider*> colliders;
    SoldierState curState = SoldierState::None;
    engine::Node* WeaponTr = nullptr;
    engine::ParticleSystem* shootPs = nullptr;
    SoldierInfo* info = nullptr;
    SoldierLine* lineView = nullptr;
    int StandIndex = 0;
    engine::Node* StandTr = nullptr;
    GunType gunType = GunType::None;
    int soldierLV = 1;
    int soldierID = 1;
    int atkSegment = 1;
    double BaseDamage = 0.0;
    double Damage = 0.0;
    int curBulletCount = 0;
    FireCheck* fireCheck = nullptr;   // flame gun only
    LaserCheck* laserCheck = nullptr; // laser gun only
    engine::Node* targetZombie = nullptr;
    engine::Tween moveTw;
    float alertTime = 0.5f;
    TimerProxy alertTimerProxy{0.5f, 0.0f};
    float shootAngleTime = 1.0f;
    TimerProxy shootTimerProxy{1.0f, 0.0f};
    std::uint32_t shootLayer = 0;
    engine::Tween rotTween;
    glm::vec3 offsetY{0.0f, 1.0f, 0.0f};

    void Reflect(engine::Fields& f) override;
    void Update() override;

    void Init();
    void SetData(SoldierInfo* _soldierInfo, int _soldierLv, int _soldierId, SoldierLine* _lineView,
                 int state);
    void SetLine(SoldierLine* _lineView, int state);
    void RefreshDamage(float mul);
    void ChangeState(SoldierState state, bool isForce);
    void Revive(SoldierState state);
    void ExplodeRagdoll(const glm::vec3& explosionPosition);
    // Back to the pool; unless the run is over the player gets soldierLV gold as one flying coin.
    void Recycle(bool isGameOver);
    void SoldierAnimEvent(int value);
    // The product of a merge arrives: a flash, a pop with overshoot and its level rising above it.
    void PlayMergePop();

    // Model number of a level: 1 to 9, repeating from level 10.
    static int ModelFor(int lv);
    static constexpr int Models = 9;

private:
    bool m_partsChecked = false;
    engine::Node* m_figure = nullptr; // the body without the weapon
    engine::Node* m_rank = nullptr;   // the badge of a level past the models
    engine::Node* m_badgeNode = nullptr;
    glm::quat m_labelTilt{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Text3D* m_badge = nullptr;   // the level every soldier wears
    engine::Text3D* m_levelUp = nullptr; // the level a merge announces
    engine::SpriteRenderer* m_flash = nullptr;
    engine::Tween m_popTw;
    engine::Tween m_riseTw;
    engine::Tween m_fadeTw;
    engine::Tween m_flashTw;
    engine::Tween m_flashFadeTw;
    glm::vec3 m_levelUpPos{0.0f};
    // Where each ragdoll body sits in the standing soldier, to put it back on revive.
    struct RestPose {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<RestPose> m_restPoses;
    void FindParts();
    void FaceLabels();
    void SetRagdoll(bool on);
    void SearchTarget();
    void TurnToTarget(bool isForce);
    // The beam stands above the zombies: it points down at the aim point, through whatever is on its way.
    void AimBeam();
    bool TargetDead() const;
    // One shot event's projectiles by gun type, at the target as it stands now (flame and laser: their
    // own components).
    void Fire();
    // The flame's and the beam's damage per tick follows the soldier's.
    void SetWeaponDamage(double damage);
    // Flame and beam off; at a reload the beam also points ahead again and goes out at once.
    void StopWeapons(bool reload);
    void MoveToLine(float dt);
};
