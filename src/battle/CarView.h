#pragma once
#include "battle/LineView.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "units/TriggerType.h"
#include "units/ZombieTarget.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class Node;
class ParticleSystem;
} // namespace engine
class CarInfo;
class ColTriggerEventProxy;
class SoldierInfo;
class GameView;
class HealthBar;
class MissileView;

// The bus: drives the endless road and reports each stretch, keeps the zombies in its shooting area
// and those touching its body, halts for contacts, takes damage until it is destroyed and is revived.
class CarView : public engine::Component, public ZombieTarget {
    ENGINE_COMPONENT(CarView)

public:
    static constexpr float StretchLength = 200.0f;
    static constexpr double DangerRatio = 0.7;
    // Below this share of its health the screen's edge pulses red.
    static constexpr double LowHealthRatio = 0.3;
    // The camera's shake when the bus is destroyed (seconds and strength).
    static constexpr float DestroyedShake = 0.6f;
    // The camera's shake strength for a blow taking `share` of the bus's full health (lasting 0.1 s
    // longer than it is strong).
    static float HitShake(float share);
    // Long enough to reach the lanes from the battle camera, which sits about 56 units from the bus.
    static constexpr float TapRayLength = 100.0f;
    // The bus models "Prefab/Model/Car_1" to "Car_<Models>".
    static constexpr int Models = 5;
    // How far the lowest level allowed on the bus may trail a merge's product. A lane holds six, so a
    // level costs six of the one below: at 3 the purchases, which start at the lowest level, never fed
    // a soldier past level 4; at 2 the top soldier keeps climbing through a run, at 1 runs hardly end.
    static constexpr int LowLevelTrail = 2;
    static std::vector<std::string> Templates();

    // What the bus asks of the windows above it; app/ connects them.
    struct WindowHooks {
        std::function<void()> hurtAnim;         // the battle window's hurt animation
        std::function<void()> openGameOver;     // the game-over window with its revive offer
        std::function<void()> refreshAdsReward; // the battle window's advert soldier picture
    };
    static void SetWindowHooks(WindowHooks hooks);

    GameView* gameView = nullptr;
    CarInfo* carInfo = nullptr;
    engine::Animator* carAnim = nullptr;
    engine::MeshRenderer* carMeshRender = nullptr;
    engine::Node* soldierParent = nullptr;
    engine::Node* SpawnPoint = nullptr;
    std::vector<LineView> lineViews;
    LineView* selectLine = nullptr;
    ColTriggerEventProxy* carTriggerEventProxy = nullptr;
    ColTriggerEventProxy* shootTriggerEventProxy = nullptr;
    std::shared_ptr<engine::Material> goldMaterial;
    std::shared_ptr<engine::Material> defaultMaterial;
    // Zombie objects (tagged "Zombie"), in order of entry and of contact.
    std::vector<engine::Node*> inShootAreaZombieList;
    std::vector<engine::Node*> inFightZombieList;
    float maxSpeed = 5.0f;
    float accelerationRate = 2.0f;
    float decelerationRate = 1.0f;
    float currentSpeed = 0.0f;
    float velocitySmoothing = 0.0f;
    bool isWaitStop = true;
    double curHp = 0.0;
    double MaxHp = 0.0;
    float moveDis = 0.0f;
    float moveProgress = 0.0f;
    HealthBar* healthBar = nullptr;
    engine::Node* healthBarGoldPS = nullptr;
    std::uint32_t LineLayer = 0;
    engine::Node* windPs = nullptr;
    engine::Node* invinciblePs = nullptr;
    glm::vec3 defaultPos{0.0f};
    engine::Tween dangerTw;
    engine::ParticleSystem* explosionPs = nullptr;
    std::vector<std::unique_ptr<MissileView>> missileList;
    int launchIndex = 0;

    CarView();
    ~CarView() override;

    void Reflect(engine::Fields& f) override;
    void Update() override;

    // Finds the model's parts once per pooled object; a later call only clears the outline. False, with
    // one error naming the template and the missing parts, when the model lacks any: such a bus is off.
    bool Init();
    // Hit points and the saved wave of the record; the camera jumps to the bus.
    void SetData(GameView* _gameView, CarInfo* _carInfo);
    void StartMove();
    // Each frame in Game: the driving, then the lane taps.
    void OnUpdate();
    // Sends `count` soldiers of level `lv` to lane `line` (a merge product stands there at once); true
    // when at least one left the spawn point. Full or merging lanes take none.
    bool AddSoldier(int line, int count, SoldierInfo* info, int lv, bool isMerge);
    // Some open lane has room and no open lane is merging.
    bool CanAddSoldier() const;
    // Per lane the levels of its standing soldiers, front first. Valid until the next call (a reused
    // buffer).
    const std::vector<std::vector<int>>& GetAllSoldierLvList() const;
    // Per lane what a save keeps (LineView::GetSavedLvList). Valid until the next call (a reused buffer).
    const std::vector<std::vector<int>>& GetSavedLvList() const;
    // Saves the lanes, the hit points and the distance now, without ending the wave: a purchase, a move
    // and a merge reach the store in the same frame's write as the gold they cost or pay.
    void SaveLanes();
    // The selection ends when `lane` is the selected source.
    void DropSelection(const LineView& lane);
    // A tap at a screen point: selects a source lane, moves its soldiers onto a second lane or clears
    // the selection, within what the tutorial step accepts.
    void TapLine(const glm::vec2& screenPoint);
    // Null when `index` is not a lane.
    LineView* GetLineWithIndex(int index);
    bool IsInShootArea(const engine::Node* zombie) const override;
    bool IsInFight(const engine::Node* zombie) const override;
    // The zombie of the shooting area nearest to `pos` (ties: the first to enter); null when empty.
    engine::Node* GetCanShootZombie(const glm::vec3& pos) const;
    void RemoveShootAreaZombie(engine::Node* zombie) override;
    // A wave's spawn places ahead of the bus, the standing zombies' first, each at least 1 unit from
    // the others.
    // Valid until the next call (a reused buffer).
    const std::vector<glm::vec3>& GetZombieSpawnPosList(int landCount, int downCount) const;
    void Hurt(double damage) override;
    glm::vec3 TargetPosition() const override;
    // The next launcher in turn fires at the zombie of the shooting area nearest to the bus.
    void LaunchMissile();
    void RefreshInvincibleState(bool use);
    void Relive();
    void Recycle();
    bool IsDestroyed() const { return curHp <= 0.0; }

private:
    bool m_broken = false; // the model lacks a part: the bus stays off

    void TriggerEvent(TriggerType type, engine::Node* tr);
    void ShootAreaEvent(TriggerType type, engine::Node* tr);
    // Opens each lane the saved wave has soldiers in; checks what the save holds against the lanes.
    void RestoreLanes(const std::vector<std::vector<int>>& saved);
    void SetDriving(bool driving);
    void TapOnLine(LineView& lane);
    // The tutorial's tap on a lane whose soldiers still walk in or merge counts once the lane can be
    // selected.
    void AcceptHeldTap();
    void StartDanger();
    void SetOutline(float width);

    LineView* m_heldTap = nullptr;
    mutable std::vector<std::vector<int>> m_lvLists;
    mutable std::vector<std::vector<int>> m_savedLists;
    mutable std::vector<glm::vec3> m_spawnPlaces;
};
