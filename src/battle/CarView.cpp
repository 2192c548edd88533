#include "battle/CarView.h"

#include "battle/CameraCtrl.h"
#include "battle/GameView.h"
#include "battle/GroundView.h"
#include "battle/MissileView.h"
#include "core/BattleMgr.h"
#include "core/GameLayers.h"
#include "core/ObjectPool.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "engine/view/Material.h"
#include "engine/view/MaterialTweens.h"
#include "engine/view/MeshRenderer.h"
#include "logic/CarInfo.h"
#include "logic/LevelMgr.h"
#include "logic/ToolMgr.h"
#include "units/BaseZombieView.h"
#include "units/ColTriggerEventProxy.h"
#include "units/HealthBar.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace {

CarView::WindowHooks s_hooks;

constexpr const char* kOutline = "_OutlineWidth";

engine::Node* Need(engine::Node* root, const char* path) {
    engine::Node* node = root->Find(path);
    if (!node) engine::Log::Error(std::string("CarView: no ") + path + " under " + root->Path());
    return node;
}

template <class T>
T* NeedComponent(engine::Node* root, const char* path) {
    engine::Node* node = Need(root, path);
    T* component = node ? node->GetComponent<T>() : nullptr;
    if (node && !component)
        engine::Log::Error(std::string("CarView: no ") + T::StaticTypeName() + " on " + node->Path());
    return component;
}

void Show(engine::Node* node, bool show) {
    if (node) node->SetActive(show);
}

void Remove(std::vector<engine::Node*>& list, engine::Node* node) {
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

void AddOnce(std::vector<engine::Node*>& list, engine::Node* node) {
    if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
}

} // namespace

CarView::CarView() = default;
CarView::~CarView() = default;

void CarView::SetWindowHooks(WindowHooks hooks) {
    s_hooks = std::move(hooks);
}

void CarView::Reflect(engine::Fields& f) {
    f.Field("maxSpeed", maxSpeed);
    f.Field("accelerationRate", accelerationRate);
    f.Field("decelerationRate", decelerationRate);
    f.AssetRef("goldMaterial", goldMaterial);
}

void CarView::Update() {
    if (healthBar) healthBar->OnUpdate();
}

void CarView::Init() {
    if (soldierParent) {
        SetOutline(0.0f);
        return;
    }
    engine::Node* node = GetNode();
    carAnim = NeedComponent<engine::Animator>(node, "Car");
    soldierParent = Need(node, "Car/SoldierParent");
    SpawnPoint = Need(node, "Car/SpawnPoint");
    carMeshRender = NeedComponent<engine::MeshRenderer>(node, "Car/CarModel");
    if (carMeshRender) defaultMaterial = carMeshRender->SharedMaterial();
    if (!goldMaterial) engine::Log::Error("CarView: no goldMaterial on " + node->Path());
    if (engine::Node* lines = Need(node, "Car/StandLine")) {
        // The lanes keep a pointer to the bus; the list is built once and never grows again.
        lineViews.reserve(static_cast<std::size_t>(lines->ChildCount()));
        for (engine::Node* lane : lines->Children())
            lineViews.emplace_back(static_cast<int>(lineViews.size()), lane, this);
    }
    if (engine::Node* body = Need(node, "Car/CarModel")) {
        carTriggerEventProxy = body->GetOrAddComponent<ColTriggerEventProxy>();
        carTriggerEventProxy->Init([this](TriggerType type, engine::Node* tr) { TriggerEvent(type, tr); });
    }
    if (engine::Node* area = Need(node, "ShootArea")) {
        shootTriggerEventProxy = area->GetOrAddComponent<ColTriggerEventProxy>();
        shootTriggerEventProxy->Init(
            [this](TriggerType type, engine::Node* tr) { ShootAreaEvent(type, tr); });
    }
    healthBar = NeedComponent<HealthBar>(node, "Health Bar");
    if (healthBar) healthBar->Init();
    healthBarGoldPS = Need(node, "Health Bar/Progress Bar HP/Fx_Progress bar burning");
    Show(healthBarGoldPS, false);
    LineLayer = engine::Layers::GetMask({GameLayers::SoldierLine});
    windPs = Need(node, "Fx_Wind");
    invinciblePs = Need(node, "Fx_Invincible");
    defaultPos = node->Position();
    explosionPs = NeedComponent<engine::ParticleSystem>(node, "Car/explosion");
    if (engine::Node* launchers = node->Find("Car/CarModel/Missile"))
        for (engine::Node* launcher : launchers->Children())
            missileList.push_back(std::make_unique<MissileView>(launcher));
    SetOutline(0.0f);
}

void CarView::SetData(GameView* _gameView, CarInfo* _carInfo) {
    gameView = _gameView;
    carInfo = _carInfo;
    MaxHp = carInfo->GetMaxHp();
    const std::vector<std::vector<int>>& saved = carInfo->SoldierList();
    if (carInfo->CurHp() > 0.0 && !saved.empty()) {
        curHp = carInfo->CurHp();
        if (!(curHp <= MaxHp)) {
            engine::Log::Error("CarView: saved hit points " + std::to_string(curHp) + " above the bus's " +
                               std::to_string(MaxHp) + ", the bus starts whole");
            curHp = MaxHp;
        }
        RestoreLanes(saved);
        const float ratio = static_cast<float>(curHp / MaxHp);
        if (healthBar) {
            healthBar->ShowHpBar(true);
            healthBar->RefreshHp(ratio, 1.0f);
        }
        if (ratio < DangerRatio && !dangerTw.IsActive()) StartDanger();
    } else {
        curHp = MaxHp;
        if (healthBar) healthBar->ShowHpBar(false);
    }
    moveDis = carInfo->MoveDis();
    CameraCtrl::Instance().SetTarget(GetNode(), true);
    RefreshInvincibleState(false);
}

void CarView::RestoreLanes(const std::vector<std::vector<int>>& saved) {
    if (saved.size() > lineViews.size())
        engine::Log::Warning("CarView: the saved wave has " + std::to_string(saved.size()) +
                             " lanes, the bus " + std::to_string(lineViews.size()) +
                             "; the rest are left out");
    for (std::size_t i = 0; i < lineViews.size() && i < saved.size(); ++i) {
        LineView& lane = lineViews[i];
        const std::vector<int>& levels = saved[i];
        if (levels.empty()) continue;
        lane.Unlock();
        if (static_cast<int>(levels.size()) > lane.StandPointCount())
            engine::Log::Error("CarView: lane " + std::to_string(i) + " saved " +
                               std::to_string(levels.size()) + " soldiers for " +
                               std::to_string(lane.StandPointCount()) + " stand points");
        for (const int lv : levels)
            if (lv < 1)
                engine::Log::Error("CarView: lane " + std::to_string(i) + " saved soldier level " +
                                   std::to_string(lv) + ", below 1");
    }
}

void CarView::StartMove() {
    SetDriving(true);
    if (curHp == MaxHp && healthBar) {
        healthBar->RefreshHp(0.0f, 0.0f);
        healthBar->ShowHpBar(true);
        healthBar->RefreshHp(1.0f, 1.0f);
    }
}

void CarView::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    float v = currentSpeed;
    if (isWaitStop) {
        // Critically damped smoothing toward 0.
        const float smoothTime = std::max(decelerationRate * 0.1f, 1e-4f);
        const float omega = 2.0f / smoothTime;
        const float x = omega * dt;
        const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float c = v;
        const float t = (velocitySmoothing + omega * c) * dt;
        velocitySmoothing = (velocitySmoothing - omega * t) * e;
        v = (c + t) * e;
        if (v <= 0.0f) {
            v = 0.0f;
            velocitySmoothing = 0.0f;
        }
        if (v < 0.1f) v = 0.0f;
    } else {
        v += (maxSpeed - v) * std::clamp(accelerationRate * dt, 0.0f, 1.0f);
    }
    currentSpeed = v;
    if (v <= 0.0f) return;
    const float step = v * dt;
    moveDis += step;
    GetNode()->Translate({0.0f, 0.0f, step}, engine::Space::World);
    moveProgress = moveDis / StretchLength;
    const bool completed = moveProgress >= 1.0f;
    Send::SendMsg(SendType::CarMoveProgress, Payload(moveProgress, completed));
    // The top bar paid the stretch and started the next one in the record.
    if (completed) moveDis = carInfo->MoveDis();
}

LineView* CarView::GetLineWithIndex(int index) {
    if (index < 0 || index >= static_cast<int>(lineViews.size())) return nullptr;
    return &lineViews[static_cast<std::size_t>(index)];
}

bool CarView::IsInShootArea(const engine::Node* zombie) const {
    return std::find(inShootAreaZombieList.begin(), inShootAreaZombieList.end(), zombie) !=
           inShootAreaZombieList.end();
}

bool CarView::IsInFight(const engine::Node* zombie) const {
    return std::find(inFightZombieList.begin(), inFightZombieList.end(), zombie) != inFightZombieList.end();
}

engine::Node* CarView::GetCanShootZombie(const glm::vec3& pos) const {
    engine::Node* best = nullptr;
    float bestDistance = 999.0f;
    for (engine::Node* zombie : inShootAreaZombieList) {
        const float d = glm::distance(zombie->Position(), pos);
        if (d < bestDistance) {
            bestDistance = d;
            best = zombie;
        }
    }
    return best;
}

void CarView::RemoveShootAreaZombie(engine::Node* zombie) {
    Remove(inShootAreaZombieList, zombie);
    Remove(inFightZombieList, zombie);
    if (inShootAreaZombieList.empty()) SetDriving(true);
    if (carAnim) carAnim->SetBool("Idle", isWaitStop);
}

std::vector<glm::vec3> CarView::GetZombieSpawnPosList(int landCount, int downCount) const {
    // 10 places 1 unit apart always fit the bands; the cap only guards a caller asking for hundreds.
    constexpr int kMaxDraws = 1000;
    const float z0 = GetNode()->Position().z + 20.0f;
    std::vector<glm::vec3> result;
    const auto draw = [&result, z0](float halfWidth, float depth) {
        glm::vec3 pos(0.0f);
        for (int tries = 0; tries < kMaxDraws; ++tries) {
            pos = {engine::Random::Range(-halfWidth, halfWidth), 0.0f, engine::Random::Range(z0, z0 + depth)};
            const bool clear = std::none_of(result.begin(), result.end(), [&pos](const glm::vec3& other) {
                return glm::distance(pos, other) < 1.0f;
            });
            if (clear) break;
            if (tries == kMaxDraws - 1)
                engine::Log::Error("CarView: no free spawn place left, two zombies share one");
        }
        result.push_back(pos);
    };
    for (int i = 0; i < landCount; ++i) draw(6.0f, 30.0f);
    for (int i = 0; i < downCount; ++i) draw(3.5f, 10.0f);
    return result;
}

void CarView::Hurt(double damage) {
    if (curHp <= 0.0 || LevelMgr::InUseInvincibleProp()) return;
    curHp -= damage;
    const float ratio = static_cast<float>(curHp / MaxHp);
    if (healthBar) healthBar->RefreshHp(ratio, 0.5f);
    CameraCtrl::Instance().ShakeCameraPosition(0.1f, 0.1f);
    if (s_hooks.hurtAnim) s_hooks.hurtAnim();
    if (ratio <= 0.0f) {
        BattleMgr::Instance().StartBattle(BattleState::WaitRevive);
        if (explosionPs) explosionPs->Play();
        ToolMgr::DelayCallBack(s_hooks.openGameOver, 2.0f);
    } else if (ratio < DangerRatio && !dangerTw.IsActive()) {
        StartDanger();
    }
}

void CarView::RefreshInvincibleState(bool use) {
    Show(invinciblePs, use);
    Show(healthBarGoldPS, use);
    if (!carMeshRender) return;
    const std::shared_ptr<engine::Material>& look = use && goldMaterial ? goldMaterial : defaultMaterial;
    carMeshRender->SetSharedMaterial(look);
}

void CarView::Relive() {
    curHp = MaxHp;
    if (healthBar) healthBar->RefreshHp(1.0f, 0.5f);
    dangerTw.Kill();
    SetOutline(0.0f);
}

void CarView::Recycle() {
    inShootAreaZombieList.clear();
    inFightZombieList.clear();
    int open = 0;
    for (LineView& lane : lineViews) {
        lane.Recycle();
        if (lane.IsUnlocked()) ++open;
    }
    LevelMgr::SetLineLv(open);
    LevelMgr::ClearMoveSoldier();
    dangerTw.Kill();
    ObjectPool::Instance().Recycle(GetNode(), false);
    GetNode()->SetPosition(defaultPos);
    SetOutline(0.0f);
}

void CarView::TriggerEvent(TriggerType type, engine::Node* tr) {
    if (tr->CompareTag(GameLayers::GroundTag)) {
        if (type == TriggerType::Out)
            if (GroundView* ground = tr->GetComponent<GroundView>()) ground->MoveNext();
        return;
    }
    if (!tr->CompareTag(GameLayers::ZombieTag)) return;
    BaseZombieView* zombie = tr->GetComponent<BaseZombieView>();
    if (type == TriggerType::Out) {
        if (zombie) zombie->ChangeState(ZombieState::MoveToCar, true);
        Remove(inFightZombieList, tr);
    } else {
        AddOnce(inFightZombieList, tr);
        if (zombie && currentSpeed > 0.0f)
            zombie->Hurt(currentSpeed * 5.0, GetNode()->Position(), currentSpeed * 0.5f, true);
        else if (zombie)
            zombie->ChangeState(ZombieState::Attack, true);
    }
    if (!inFightZombieList.empty())
        SetDriving(false);
    else if (inShootAreaZombieList.empty())
        SetDriving(true);
    if (carAnim) carAnim->SetBool("Idle", isWaitStop);
}

void CarView::ShootAreaEvent(TriggerType type, engine::Node* tr) {
    if (!tr->CompareTag(GameLayers::ZombieTag)) return;
    BaseZombieView* zombie = tr->GetComponent<BaseZombieView>();
    if (type == TriggerType::Out) {
        Remove(inShootAreaZombieList, tr);
        if (zombie) zombie->ChangeState(ZombieState::MoveToCar, false);
        return;
    }
    AddOnce(inShootAreaZombieList, tr);
    if (zombie && zombie->IsRanged) zombie->ChangeState(ZombieState::Attack, false);
    if (gameView) gameView->EnableZombie();
}

glm::vec3 CarView::TargetPosition() const {
    return GetNode()->Position();
}

std::vector<std::vector<int>> CarView::GetAllSoldierLvList() const {
    return std::vector<std::vector<int>>(lineViews.size());
}

void CarView::LaunchMissile() {
    engine::Node* target = GetCanShootZombie(GetNode()->Position());
    BaseZombieView* zombie = target ? target->GetComponent<BaseZombieView>() : nullptr;
    if (!zombie || missileList.empty()) return;
    missileList[static_cast<std::size_t>(launchIndex)]->Launch(*zombie);
    launchIndex = (launchIndex + 1) % static_cast<int>(missileList.size());
}

void CarView::SetDriving(bool driving) {
    isWaitStop = !driving;
    Show(windPs, driving);
    if (carAnim) carAnim->SetBool("Idle", isWaitStop);
}

void CarView::StartDanger() {
    if (!defaultMaterial) return;
    dangerTw = engine::DoFloat(*defaultMaterial, kOutline, 0.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

void CarView::SetOutline(float width) {
    if (defaultMaterial) defaultMaterial->SetFloat(kOutline, width);
}
