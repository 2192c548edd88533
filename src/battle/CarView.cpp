/*
 * Runs the bus through a battle: Init binds the model's parts, SetData loads the record with its
 * saved soldiers, and OnUpdate then drives the bus and handles lane taps frame by frame. Two
 * trigger proxies feed the zombie lists; contact halts the bus, and it drives on once its shooting
 * area is empty. That decision travels through isWaitStop, which OnUpdate turns into a gradual
 * change of speed. Taps pass from TapLine to TapOnLine, which picks a source lane and then merges
 * it into a second one. Hurt ends in the game-over flow, which Relive undoes, while Recycle
 * returns the object to the pool with its parts still bound. Init has to come before SetData,
 * because restoring soldiers needs the lanes.
 */
#include "battle/CarView.h"

#include "battle/CameraCtrl.h"
#include "battle/DangerVignette.h"
#include "battle/GameView.h"
#include "battle/GroundView.h"
#include "battle/MissileView.h"
#include "core/BattleMgr.h"
#include "core/GameLayers.h"
#include "core/NumberFormat.h"
#include "core/ObjectPool.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Parts.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Random.h"
#include "engine/view/Camera.h"
#include "engine/view/Material.h"
#include "engine/view/MaterialTweens.h"
#include "engine/view/MeshRenderer.h"
#include "logic/CarInfo.h"
#include "logic/LevelMgr.h"
#include "logic/SoldierInfo.h"
#include "logic/ToolMgr.h"
#include "logic/TutorialMgr.h"
#include "refdata/RefSoldier.h"
#include "units/BaseZombieView.h"
#include "units/ColTriggerEventProxy.h"
#include "units/HealthBar.h"
#include "units/SoldierProxy.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace {

// One set for the whole program, shared by every bus, so it outlives a pooled bus and is not tied
// to a battle.
CarView::WindowHooks s_hooks;

constexpr const char* kOutline = "_OutlineWidth";

// Registered during static initialisation, so Templates() must not depend on other objects built
// at run time. Init looks its parts up through this declaration: a new part has to be named here
// as well as there.
const engine::TemplateRequires& kParts = engine::TemplateRequires::Register({
    .owner = "CarView",
    .templates = CarView::Templates(),
    .children = {"Car/SoldierParent", "Car/SpawnPoint", "Car/StandLine", "Car/CarModel/Missile", "ShootArea",
                 "Health Bar/Progress Bar HP/Fx_Progress bar burning", "Fx_Wind", "Fx_Invincible"},
    .components = {{"Car", "Animator"},
                   {"Car/CarModel", "MeshRenderer"},
                   {"Health Bar", "HealthBar"},
                   {"Car/explosion", "ParticleSystem"}},
    .animators = {{.path = "Car", .parameters = {"Idle"}}},
});
// The registration itself is the effect; nothing reads the reference. The names built here match
// the "Lv N" that AddSoldier asks the pool for.
[[maybe_unused]] const engine::TemplateRequires& kSoldiers = engine::TemplateRequires::Register({
    .owner = "CarView",
    .templates =
        [] {
            std::vector<std::string> paths;
            for (int model = 1; model <= SoldierProxy::Models; ++model)
                paths.push_back("Prefab/Soldier/Lv " + std::to_string(model));
            return paths;
        }(),
});

void Show(engine::Node* node, bool show) {
    if (node) node->SetActive(show);
}

// Keeps the order of the remaining nodes; a node that is not in the list changes nothing.
void Remove(std::vector<engine::Node*>& list, engine::Node* node) {
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

// Guards against a second entry for the same node, so the lists keep the order of first entry
// without duplicates.
void AddOnce(std::vector<engine::Node*>& list, engine::Node* node) {
    if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
}

} // namespace

CarView::CarView() = default;
// Defined here and not in the header, because destroying the missile list needs the complete
// MissileView, which the header only forward declares.
CarView::~CarView() = default;

void CarView::SetWindowHooks(WindowHooks hooks) {
    // Replaces the whole set: a hook left empty in the new one is empty afterwards, whatever was
    // connected before.
    s_hooks = std::move(hooks);
}

void CarView::Reflect(engine::Fields& f) {
    f.Field("maxSpeed", maxSpeed);
    f.Field("accelerationRate", accelerationRate);
    f.Field("decelerationRate", decelerationRate);
    // Nothing else in this class assigns goldMaterial. Without it the bus still works: Init logs
    // an error and RefreshInvincibleState falls back to the default look.
    f.AssetRef("goldMaterial", goldMaterial);
}

// The bar is advanced here and not in OnUpdate, so it does not depend on the battle loop calling
// the bus.
void CarView::Update() {
    if (healthBar) healthBar->OnUpdate();
}

std::vector<std::string> CarView::Templates() {
    std::vector<std::string> paths;
    for (int model = 1; model <= Models; ++model)
        paths.push_back("Prefab/Model/Car_" + std::to_string(model));
    return paths;
}

bool CarView::Init() {
    // A model found incomplete stays refused, so later calls from the pool do not repeat the
    // search.
    if (m_broken) return false;
    // A set soldierParent marks the parts as already bound. Binding again would append a second
    // set of lanes and launchers.
    if (soldierParent) {
        SetOutline(0.0f);
        return true;
    }
    engine::Node* node = GetNode();
    // Every part of the bus, its lanes and its launchers is there before any is used.
    const engine::Parts parts(kParts, *node);
    bool complete = parts.Complete();
    std::vector<engine::Parts> lanes;
    std::vector<engine::Parts> launchers;
    if (complete) {
        // Complete() stands left of &&, so it runs for each lane even after one has failed.
        // Swapping the operands would stop the checks at the first incomplete lane.
        for (engine::Node* lane : parts.Child("Car/StandLine")->Children())
            complete = lanes.emplace_back(LineView::Declared(), *lane).Complete() && complete;
        for (engine::Node* launcher : parts.Child("Car/CarModel/Missile")->Children())
            complete = launchers.emplace_back(MissileView::Declared(), *launcher).Complete() && complete;
    }
    if (!complete) {
        // Nothing has been assigned to the members yet, so a refused bus keeps its null pointers
        // and empty lists.
        m_broken = true;
        return false;
    }
    carAnim = parts.Get<engine::Animator>("Car");
    soldierParent = parts.Child("Car/SoldierParent");
    SpawnPoint = parts.Child("Car/SpawnPoint");
    carMeshRender = parts.Get<engine::MeshRenderer>("Car/CarModel");
    defaultMaterial = carMeshRender->SharedMaterial();
    if (!goldMaterial) engine::Log::Error("CarView: no goldMaterial on " + node->Path());
    // The lanes keep a pointer to the bus; the list is built once and never grows again.
    lineViews.reserve(lanes.size());
    for (const engine::Parts& lane : lanes)
        lineViews.emplace_back(static_cast<int>(lineViews.size()), lane, this);
    // Room for more than a wave brings, so that a zombie entering the bus's areas allocates nothing.
    inShootAreaZombieList.reserve(64);
    inFightZombieList.reserve(64);
    carTriggerEventProxy = carMeshRender->GetNode()->GetOrAddComponent<ColTriggerEventProxy>();
    // The callbacks capture this bus and the proxies sit on its own nodes, so they stay valid
    // through pooling and are set up once.
    carTriggerEventProxy->Init([this](TriggerType type, engine::Node* tr) { TriggerEvent(type, tr); });
    shootTriggerEventProxy = parts.Child("ShootArea")->GetOrAddComponent<ColTriggerEventProxy>();
    shootTriggerEventProxy->Init([this](TriggerType type, engine::Node* tr) { ShootAreaEvent(type, tr); });
    healthBar = parts.Get<HealthBar>("Health Bar");
    healthBar->Init();
    healthBarGoldPS = parts.Child("Health Bar/Progress Bar HP/Fx_Progress bar burning");
    Show(healthBarGoldPS, false);
    LineLayer = engine::Layers::GetMask({GameLayers::SoldierLine});
    windPs = parts.Child("Fx_Wind");
    invinciblePs = parts.Child("Fx_Invincible");
    // Taken once, before the bus has driven anywhere; Recycle puts the pooled object back here.
    defaultPos = node->Position();
    explosionPs = parts.Get<engine::ParticleSystem>("Car/explosion");
    for (const engine::Parts& launcher : launchers)
        missileList.push_back(std::make_unique<MissileView>(launcher));
    SetOutline(0.0f);
    return true;
}

void CarView::SetData(GameView* _gameView, CarInfo* _carInfo) {
    gameView = _gameView;
    carInfo = _carInfo;
    MaxHp = carInfo->GetMaxHp();
    const std::vector<std::vector<int>>& saved = carInfo->SoldierList();
    // Both are needed to resume a wave: hit points above 0 and a saved lane list. Otherwise the
    // bus starts whole, with its bar hidden until StartMove shows it.
    if (carInfo->CurHp() > 0.0 && !saved.empty()) {
        curHp = carInfo->CurHp();
        if (!(curHp <= MaxHp)) {
            engine::Log::Error("CarView: saved hit points " + std::to_string(curHp) + " above the bus's " +
                               std::to_string(MaxHp) + ", the bus starts whole");
            curHp = MaxHp;
        }
        // Uses carInfo and the lanes, so it has to follow the assignment above and Init.
        RestoreLanes(saved);
        const float ratio = static_cast<float>(curHp / MaxHp);
        if (healthBar) {
            healthBar->ShowHpBar(true);
            healthBar->RefreshHp(ratio, 1.0f);
        }
        if (ratio < DangerRatio && !dangerTw.IsActive()) StartDanger();
        if (ratio < LowHealthRatio) DangerVignette::Instance().Show(true);
    } else {
        curHp = MaxHp;
        if (healthBar) healthBar->ShowHpBar(false);
    }
    // Continues the stretch from the record, so progress already driven is not lost.
    moveDis = carInfo->MoveDis();
    CameraCtrl::Instance().SetTarget(GetNode(), true);
    // A pooled bus may still wear the gold look from its last use; this puts the default one back.
    RefreshInvincibleState(false);
}

void CarView::RestoreLanes(const std::vector<std::vector<int>>& saved) {
    if (saved.size() > lineViews.size())
        engine::Log::Warning("CarView: the saved wave has " + std::to_string(saved.size()) +
                             " lanes, the bus " + std::to_string(lineViews.size()) +
                             "; the rest are left out");
    // What the run opened stays open, emptied or not.
    for (LineView& lane : lineViews)
        if (carInfo->IsLineOpen(lane.index)) lane.Unlock();
    for (std::size_t i = 0; i < lineViews.size() && i < saved.size(); ++i) {
        LineView& lane = lineViews[i];
        const std::vector<int>& levels = saved[i];
        // An empty list does not open its lane; only the record's own open flag, handled above,
        // does that.
        if (levels.empty()) continue;
        lane.Unlock();
        if (static_cast<int>(levels.size()) > lane.StandPointCount())
            engine::Log::Error("CarView: lane " + std::to_string(i) + " saved " +
                               std::to_string(levels.size()) + " soldiers for " +
                               std::to_string(lane.StandPointCount()) + " stand points");
        for (const int lv : levels) {
            if (lv < 1) {
                engine::Log::Error("CarView: lane " + std::to_string(i) + " saved soldier level " +
                                   std::to_string(lv) + ", below 1");
                // Skips just this soldier; the others of the lane are still restored.
                continue;
            }
            // Restored soldiers take the same path as bought ones: they start at the spawn point,
            // count as moving soldiers and jump on, instead of standing there at once.
            AddSoldier(static_cast<int>(i), 1, LevelMgr::Instance().GetSoldierInfoWithLV(lv), lv, false);
        }
    }
}

void CarView::StartMove() {
    SetDriving(true);
    // An undamaged bus has had its bar hidden since SetData, so it appears here and fills from
    // empty. A damaged one already shows its bar at the right ratio.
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
        // The smoothing only approaches 0, so the last bit is cut off. A speed left just above 0
        // would keep the bus creeping and make contacts count as being run over.
        if (v < 0.1f) v = 0.0f;
    } else {
        // Closes a share of the gap to maxSpeed each frame: from 0, with a rate of 2 and 0.02 s,
        // the share is 0.04 and the speed becomes 0.2. The clamp stops a long frame from
        // overshooting maxSpeed.
        v += (maxSpeed - v) * std::clamp(accelerationRate * dt, 0.0f, 1.0f);
    }
    currentSpeed = v;
    if (v > 0.0f) {
        const float step = v * dt;
        moveDis += step;
        GetNode()->Translate({0.0f, 0.0f, step}, engine::Space::World);
        // Progress is the share of the current stretch: at 200 units each, 50 units give 0.25, and
        // full speed of 5 takes 40 s per stretch.
        moveProgress = moveDis / StretchLength;
        const bool completed = moveProgress >= 1.0f;
        Send::SendMsg(SendType::CarMoveProgress, Payload(moveProgress, completed));
        // The top bar paid the stretch and started the next one in the record.
        if (completed) moveDis = carInfo->MoveDis();
    }
    // Runs before this frame's new tap, because TapLine discards a held one. A lane that became
    // ready this frame is therefore still served.
    AcceptHeldTap();
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // A finger on the interface is the interface's tap, not a lane's.
    if (engine::Input::TouchCount() > 0 &&
        engine::EventSystem::IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId))
        return;
    TapLine(engine::Input::MousePosition());
}

void CarView::AcceptHeldTap() {
    if (!m_heldTap || !m_heldTap->CanSelect()) return;
    LineView& lane = *m_heldTap;
    // Cleared before the call, since TapOnLine may hold a tap again and clearing afterwards would
    // lose it.
    m_heldTap = nullptr;
    TapOnLine(lane);
}

void CarView::TapLine(const glm::vec2& screenPoint) {
    // A newer tap replaces one still waiting.
    m_heldTap = nullptr;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    LineView* lane = nullptr;
    // The mask limits the ray to the lanes' layer, so zombies and other colliders on different
    // layers cannot block a tap.
    if (engine::Physics::Raycast(ray.origin, ray.direction, hit, TapRayLength, LineLayer) && hit.collider) {
        int number = -1;
        std::string error;
        // The collider's node name is the lane's index. A number outside the list gives null and
        // is treated like a tap beside the lanes.
        if (NumberFormat::TryParseInt(hit.collider->GetNode()->Name(), number, error))
            lane = GetLineWithIndex(number);
        else
            engine::Log::Warning("CarView: lane collider " + hit.collider->GetNode()->Path() +
                                 " is not named by a lane index");
    }
    if (lane) {
        TapOnLine(*lane);
        return;
    }
    const TutorialType step = TutorialMgr::Instance().CurTutorialType;
    // In the two merge steps a tap beside the lanes keeps the selection, because the step needs
    // the source lane to stay selected.
    if (step == TutorialType::MergeSoldier1 || step == TutorialType::MergeSoldier2) return;
    if (selectLine) selectLine->SelectSoldier(false);
    selectLine = nullptr;
}

void CarView::TapOnLine(LineView& lane) {
    TutorialMgr& tutorial = TutorialMgr::Instance();
    // Read once before anything advances the tutorial, so the whole tap is judged by the step it
    // was made in.
    const TutorialType step = tutorial.CurTutorialType;
    // A source that can no longer give soldiers is no selection.
    if (selectLine && !selectLine->CanBeSource()) DropSelection(*selectLine);
    if (!lane.CanSelect()) {
        // The tutorial points at a lane as its soldiers arrive and merge: a tap then is not lost.
        if (tutorial.InTutorial() && lane.IsUnlocked()) m_heldTap = &lane;
        return;
    }
    if (selectLine) {
        // A second tap on the source neither merges nor deselects it.
        if (&lane == selectLine) return;
        if (step == TutorialType::MergeSoldier1) {
            // Each merge step accepts a single target, lane 1 here and lane 2 in the next. Any
            // other lane is ignored and the source stays selected.
            if (lane.index != 1) return;
            tutorial.Advance();
            Send::SendMsg(SendType::CheckTutorial);
        } else if (step == TutorialType::MergeSoldier2) {
            if (lane.index != 2) return;
            Send::SendMsg(SendType::CheckTutorial);
        }
        // The merge needs the source lane, so the selection is cleared after it, and the save
        // comes last to record the lanes as the move left them.
        lane.MergeLine(*selectLine);
        selectLine->SelectSoldier(false);
        selectLine = nullptr;
        SaveLanes();
        return;
    }
    if (lane.GetSoldierCount() == 0) return;
    // Stays -1 outside the two selection steps, and then no tutorial message is sent. Within them
    // it names the lane to point at next.
    int next = -1;
    if (step == TutorialType::SelectLine1) {
        if (lane.index != 0) return;
        next = 1;
    } else if (step == TutorialType::SelectLine2) {
        if (lane.index != 1) return;
        next = 2;
    }
    selectLine = &lane;
    lane.SelectSoldier(true);
    if (next < 0) return;
    // The step advances before the message goes out, so listeners that read the current step
    // already see the new one.
    tutorial.Advance();
    LineView* target = GetLineWithIndex(next);
    Send::SendMsg(SendType::CheckTutorial, Payload(target ? target->Trans : nullptr));
}

bool CarView::AddSoldier(int line, int count, SoldierInfo* info, int lv, bool isMerge) {
    LineView* lane = GetLineWithIndex(line);
    if (!lane || !info) {
        engine::Log::Error("CarView: no lane " + std::to_string(line) + " or soldier type for level " +
                           std::to_string(lv));
        return false;
    }
    const int model = SoldierProxy::ModelFor(lv);
    bool sent = false;
    for (int i = 0; i < count; ++i) {
        // Tested again for each soldier, so if the lane fills partway through, the rest of the
        // count is dropped without an error.
        if (lane->IsFull() || lane->InMerge()) continue;
        engine::Node* node =
            ObjectPool::Instance().Get("Soldier", "Lv " + std::to_string(model), soldierParent, false);
        if (!node) continue;
        SoldierProxy* soldier = node->GetOrAddComponent<SoldierProxy>();
        if (isMerge) {
            // The front stand point: the bus models put a lane's own origin at its middle.
            const engine::Node* front = lane->StandPointCount() > 0 ? lane->GetStandPoint(0) : lane->Trans;
            node->SetPosition(front->Position());
            node->SetRotation(lane->Trans->Rotation());
        } else {
            LevelMgr::AddMoveSoldier();
            // Lane 2 is the centre: lane 0 starts 2.5 units to the left along x and lane 4 2.5 to
            // the right. Soldiers of one call stand 0.5 apart along z, so they do not start inside
            // each other.
            node->SetPosition(SpawnPoint->Position() + glm::vec3(static_cast<float>(line - 2) * 1.25f, 0.0f,
                                                                 static_cast<float>(i) * 0.5f));
            node->SetRotation(SpawnPoint->Rotation());
            sent = true;
        }
        const int typeLane = info->refSoldier ? info->refSoldier->SoldierId : -1;
        // A soldier type's id doubles as the index of the lane it opens. An id that is no lane, or
        // the -1 of a missing reference, yields null and opens nothing.
        if (LineView* opened = GetLineWithIndex(typeLane); opened && !opened->IsUnlocked()) opened->Unlock();
        if (isMerge) {
            // With a trail of 2 and a lowest level of 1, a product of level 3 changes nothing (1 <
            // 1 fails) while level 4 raises the lowest level (1 < 2). It is raised at most once
            // per soldier, and the lanes are swept with the value read after the raise.
            if (LevelMgr::LowSoldierLV() < lv - LowLevelTrail) {
                LevelMgr::RaiseLowSoldierLV();
                for (LineView& each : lineViews) each.RemoveSoldier(LevelMgr::LowSoldierLV());
            }
            if (!info->IsUnlock()) info->UpgradeSuccess();
        }
        if (LevelMgr::UpSoldierLV() < lv) {
            LevelMgr::RaiseUpSoldierLV(lv);
            if (s_hooks.refreshAdsReward) s_hooks.refreshAdsReward();
        }
        soldier->Init();
        // Comes after the sweep above, so the new soldier joins its lane only once the outdated
        // ones have been removed.
        soldier->SetData(info, lv, model, lane, isMerge ? SoldierProxy::StandAtOnce : SoldierProxy::JumpOn);
    }
    return sent;
}

bool CarView::CanAddSoldier() const {
    bool room = false;
    for (const LineView& lane : lineViews) {
        if (!lane.IsUnlocked()) continue;
        // One merging lane blocks adding at once, even when an earlier lane has already shown
        // room.
        if (lane.InMerge()) return false;
        if (!lane.IsFull()) room = true;
    }
    return room;
}

const std::vector<std::vector<int>>& CarView::GetAllSoldierLvList() const {
    m_lvLists.resize(lineViews.size());
    // Each lane fills the list at its own index, so closed and empty lanes keep their place and
    // the positions match lane numbers.
    for (std::size_t k = 0; k < lineViews.size(); ++k) lineViews[k].GetAllSoldierLvList(m_lvLists[k]);
    return m_lvLists;
}

const std::vector<std::vector<int>>& CarView::GetSavedLvList() const {
    m_savedLists.resize(lineViews.size());
    for (std::size_t k = 0; k < lineViews.size(); ++k) lineViews[k].GetSavedLvList(m_savedLists[k]);
    return m_savedLists;
}

void CarView::SaveLanes() {
    // Without a record, that is before SetData, there is nothing to save.
    if (!carInfo) return;
    LevelMgr::Instance().SaveData(false, GetSavedLvList(), curHp, moveDis);
}

void CarView::DropSelection(const LineView& lane) {
    if (selectLine != &lane) return;
    selectLine->SelectSoldier(false);
    selectLine = nullptr;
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
    // Also the search's reach: a zombie 999 units away or farther is not picked. The strict
    // comparison below keeps the earlier entry on a tie.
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

// The lists hold bare pointers, so a zombie leaving the battle has to go from both. Left behind,
// it could still be chosen as a target or keep the bus halted.
void CarView::RemoveShootAreaZombie(engine::Node* zombie) {
    Remove(inShootAreaZombieList, zombie);
    Remove(inFightZombieList, zombie);
    if (inShootAreaZombieList.empty()) SetDriving(true);
    if (carAnim) carAnim->SetBool("Idle", isWaitStop);
}

const std::vector<glm::vec3>& CarView::GetZombieSpawnPosList(int landCount, int downCount) const {
    // 10 places 1 unit apart always fit the bands; the cap only guards a caller asking for hundreds.
    constexpr int kMaxDraws = 1000;
    // Places start 20 units ahead of the bus. With the bus at z 100 the first group falls within z
    // 120 to 150 and x -6 to 6, the second within z 120 to 130 and x -3.5 to 3.5.
    const float z0 = GetNode()->Position().z + 20.0f;
    std::vector<glm::vec3>& result = m_spawnPlaces;
    result.clear();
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
        // The last draw is added even when no free place was found, so the list always has one
        // entry per zombie asked for. Both groups share the list, so the second also keeps clear
        // of the first.
        result.push_back(pos);
    };
    for (int i = 0; i < landCount; ++i) draw(6.0f, 30.0f);
    for (int i = 0; i < downCount; ++i) draw(3.5f, 10.0f);
    return result;
}

void CarView::Hurt(double damage) {
    // Blows after the bus is destroyed are ignored, so the sequence below, with its sound and
    // delayed window, runs once per destruction.
    if (curHp <= 0.0 || LevelMgr::InUseInvincibleProp()) return;
    curHp -= damage;
    const float ratio = static_cast<float>(curHp / MaxHp);
    SoundMgr::Play(ratio <= 0.0f ? Sounds::BusDestroyed : Sounds::BusHit);
    SoundMgr::Vibrate(ratio <= 0.0f ? 120 : 40);
    if (healthBar) healthBar->RefreshHp(ratio, 0.5f);
    const float share = MaxHp > 0.0 ? static_cast<float>(damage / MaxHp) : 0.0f;
    const float blow = HitShake(share);
    CameraCtrl::Instance().ShakeCameraPosition(0.1f + blow, blow);
    if (s_hooks.hurtAnim) s_hooks.hurtAnim();
    if (ratio <= 0.0f) {
        // Stronger than any blow's shake, which HitShake caps at 0.4.
        CameraCtrl::Instance().ShakeForImpact(DestroyedShake, DestroyedShake);
        BattleMgr::Instance().StartBattle(BattleState::WaitRevive);
        if (explosionPs) explosionPs->Play();
        // The lanes stop shooting until Relive switches them on again.
        for (LineView& lane : lineViews) lane.ChangeShoot(false);
        ToolMgr::DelayCallBack(s_hooks.openGameOver, 2.0f);
    } else {
        // IsActive keeps later blows from starting a second pulse on the same material.
        if (ratio < DangerRatio && !dangerTw.IsActive()) StartDanger();
        if (ratio < LowHealthRatio) DangerVignette::Instance().Show(true);
    }
}

void CarView::RefreshInvincibleState(bool use) {
    Show(invinciblePs, use);
    Show(healthBarGoldPS, use);
    if (!carMeshRender) return;
    // Binds a reference to one of the two members, so no shared pointer is copied before the call.
    const std::shared_ptr<engine::Material>& look = use && goldMaterial ? goldMaterial : defaultMaterial;
    carMeshRender->SetSharedMaterial(look);
}

void CarView::Relive() {
    curHp = MaxHp;
    if (healthBar) healthBar->RefreshHp(1.0f, 0.5f);
    for (LineView& lane : lineViews) lane.ChangeShoot(true);
    // The pulse must end before the outline is cleared, or its next step would write a width
    // again. The zombie lists and the driving state are left as they are.
    dangerTw.Kill();
    DangerVignette::Instance().Show(false);
    SetOutline(0.0f);
}

void CarView::Recycle() {
    m_heldTap = nullptr;
    // Clears the bare pointers of this battle's zombies, so a reused bus does not start with old
    // targets or contacts.
    inShootAreaZombieList.clear();
    inFightZombieList.clear();
    int open = 0;
    for (LineView& lane : lineViews) {
        lane.Recycle();
        // Counted after the lane's own Recycle, so the number is of lanes still open once they
        // have been reset.
        if (lane.IsUnlocked()) ++open;
    }
    LevelMgr::SetLineLv(open);
    LevelMgr::ClearMoveSoldier();
    dangerTw.Kill();
    DangerVignette::Instance().Show(false);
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
        // Listed before the hit below. If the hit removes the zombie through
        // RemoveShootAreaZombie, it is already off the list when the driving is decided.
        AddOnce(inFightZombieList, tr);
        if (zombie && currentSpeed > 0.0f)
            zombie->Hurt(currentSpeed * 5.0, GetNode()->Position(), currentSpeed * 0.5f, true);
        else if (zombie)
            zombie->ChangeState(ZombieState::Attack, true);
    }
    // Contact halts the bus, but the end of contact is not enough to restart it. While zombies
    // remain in the shooting area neither branch applies and the bus keeps its present state.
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
    // Ranged zombies attack from the edge of the shooting area; the others keep their state here
    // and attack on contact.
    if (zombie && zombie->IsRanged) zombie->ChangeState(ZombieState::Attack, false);
    if (gameView) gameView->EnableZombie();
}

glm::vec3 CarView::TargetPosition() const {
    return GetNode()->Position();
}

void CarView::LaunchMissile() {
    engine::Node* target = GetCanShootZombie(GetNode()->Position());
    BaseZombieView* zombie = target ? target->GetComponent<BaseZombieView>() : nullptr;
    // Without a target nothing is fired and the turn is kept, so the same launcher is next.
    if (!zombie || missileList.empty()) return;
    missileList[static_cast<std::size_t>(launchIndex)]->Launch(*zombie);
    SoundMgr::Play(Sounds::MissileLaunch);
    // Launchers take turns: with three, the order is 0, 1, 2, 0.
    launchIndex = (launchIndex + 1) % static_cast<int>(missileList.size());
}

void CarView::SetDriving(bool driving) {
    // Sets only the goal, along with the wind and the animation; currentSpeed follows over the
    // next calls of OnUpdate.
    isWaitStop = !driving;
    Show(windPs, driving);
    if (carAnim) carAnim->SetBool("Idle", isWaitStop);
}

float CarView::HitShake(float share) {
    // A zombie's blow takes a few hundredths of the bus; a boss's ten times that.
    return std::clamp(0.1f + share * 3.0f, 0.1f, 0.4f);
}

void CarView::StartDanger() {
    if (!defaultMaterial) return;
    // Loops without end until Relive or Recycle kills it. It drives the default material, so the
    // pulse does not show while the gold one is worn.
    dangerTw = engine::DoFloat(*defaultMaterial, kOutline, 0.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

void CarView::SetOutline(float width) {
    // The width stays on the material between uses of the pooled bus, which is why Init, Relive
    // and Recycle each reset it to 0.
    if (defaultMaterial) defaultMaterial->SetFloat(kOutline, width);
}
