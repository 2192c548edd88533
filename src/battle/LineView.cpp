/*
 * Runs one lane of soldiers. They walk in through inMoveSoldierList, stand in soldierList with the
 * front soldier first, and leave from the back in a move or all together in a merge. An active
 * upgradeTween is what marks a merge: until it ends the lane accepts no selection, gives no
 * soldiers, skips removals and starts no second merge. RefreshDamage brings the markers, the label
 * and the front soldier's bonus in line with soldierList, so it has to follow a change of that
 * list.
 */
#include "battle/LineView.h"

#include "battle/CarView.h"
#include "core/CoDelegator.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/Parts.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/view/Text3D.h"
#include "logic/CarInfo.h"
#include "logic/LevelMgr.h"
#include "logic/ToolMgr.h"
#include "logic/TutorialMgr.h"
#include "units/SoldierProxy.h"

#include <algorithm>

namespace {

const engine::TemplateRequires& kParts = engine::TemplateRequires::Register({
    .owner = "LineView",
    .templates = CarView::Templates(),
    .at = "Car/StandLine/*",
    .children = {"Root/Foot", "Root/buff", "UI", "Root/Soldier", "Root/Fx_quit", "Root/Fx_queue"},
    .components = {{"Root/Level_up", "ParticleSystem"}, {"UI/CombatPowerUI/Text (TMP)", "Text3D"}},
});

constexpr float kGatherPerSoldier = 0.25f;
constexpr float kGatherArc = 1.0f;

void Show(engine::Node* node, bool show) {
    if (node) node->SetActive(show);
}

template <class List>
bool Contains(const List& list, const SoldierProxy* soldier) {
    return std::find(list.begin(), list.end(), soldier) != list.end();
}

// An absent soldier would give the list's size, so callers make sure it is in the list first.
int IndexOf(const std::vector<SoldierProxy*>& list, const SoldierProxy* soldier) {
    return static_cast<int>(std::find(list.begin(), list.end(), soldier) - list.begin());
}

} // namespace

const engine::TemplateRequires& LineView::Declared() {
    return kParts;
}

LineView::LineView(int _index, const engine::Parts& parts, CarView* _carView)
    : ItemGo(&parts.Root()), Trans(ItemGo), carView(_carView), index(_index) {
    standTr = parts.Child("Root/Foot");
    // GetStandPoint hands these out by child order, and their number is the lane's capacity.
    standPoint = standTr->Children();
    buffTrList = parts.Child("Root/buff")->Children();
    for (engine::Node* marker : buffTrList) marker->SetActive(false);
    lineUI = LineUI(parts.Child("UI"), parts.Get<engine::Text3D>("UI/CombatPowerUI/Text (TMP)"));
    defaultState = index < 3 ? UnlockState::Forever : UnlockState::Lock;
    unlockState = defaultState;
    ShowStand();
    soldierParent = parts.Child("Root/Soldier");
    upgradePs = parts.Get<engine::ParticleSystem>("Root/Level_up");
    selectInPs = parts.Child("Root/Fx_quit");
    Show(selectInPs, false);
    selectOutPs = parts.Child("Root/Fx_queue");
    Show(selectOutPs, false);
}

void LineView::Unlock() {
    // This return also keeps LineLv from counting the same lane twice.
    if (unlockState == UnlockState::Forever) return;
    unlockState = UnlockState::Forever;
    ShowStand();
    LevelMgr::SetLineLv(LevelMgr::LineLv() + 1);
    // Kept for the run: emptied later, the lane is still open after a relaunch.
    if (carView && carView->carInfo) carView->carInfo->SetLineOpen(index);
}

void LineView::Recycle() {
    // Ended before any soldier is recycled, so that no landing callback or FinishMerge acts on
    // soldiers that are already back in the pool.
    upgradeTween.Kill();
    upgradeTween = {};
    unlockState = defaultState;
    ShowStand();
    // Copies: a soldier's recycle may reach back into the lists.
    const std::vector<SoldierProxy*> moving = inMoveSoldierList;
    const std::vector<SoldierProxy*> standing = soldierList;
    inMoveSoldierList.clear();
    soldierList.clear();
    for (SoldierProxy* soldier : moving) soldier->Recycle(true);
    for (SoldierProxy* soldier : standing) soldier->Recycle(true);
    lastType = GunType::None;
    // With both lists empty this turns every marker off, and a power of 0 hides the label.
    RefreshDamage();
    if (selectCor) {
        // The stopped routine would have hidden this effect, so it is hidden by hand.
        Show(selectOutPs, false);
        StopSelectCor();
    }
    // A selection never outlives the run: the next run's soldiers are other soldiers.
    DropSelection();
    Show(selectInPs, false);
    selectQueue.clear();
}

// The front soldier is not counted, and the count stops at the first other gun: guns A, A, B, A
// give 1.
int LineView::SameGunBehind() const {
    if (soldierList.empty()) return 0;
    const GunType front = soldierList.front()->gunType;
    int count = 0;
    for (std::size_t k = 1; k < soldierList.size() && soldierList[k]->gunType == front; ++k) ++count;
    return count;
}

double LineView::CombatPower() const {
    if (soldierList.empty()) return 0.0;
    const SoldierProxy* front = soldierList.front();
    return front->BaseDamage * front->atkSegment;
}

void LineView::RefreshDamage() {
    const int same = SameGunBehind();
    // Marker j stands for j + 1 matching soldiers, so at most one is lit. Two matches light marker
    // 1 and give a bonus of 0.2, which turns a power of 100 into 120 on the label; no match lights
    // none.
    for (std::size_t j = 0; j < buffTrList.size(); ++j)
        buffTrList[j]->SetActive(static_cast<int>(j) + 1 == same);
    const float mul = sameSoldierMul * static_cast<float>(same);
    lineUI.RefreshData(CombatPower(), mul);
    if (!soldierList.empty()) soldierList.front()->RefreshDamage(mul);
}

void LineView::ChangeShoot(bool isRevive) {
    if (!isRevive) {
        // Paused, not killed: a revive takes the merge up where it stopped.
        upgradeTween.Pause();
        for (SoldierProxy* soldier : soldierList) soldier->ChangeState(SoldierState::Die, false);
        return;
    }
    // A paused merge must still count as active here. Its front soldier then comes back in None,
    // the state CheckMerge gave it, instead of on Alert.
    const bool merging = upgradeTween.IsActive();
    for (std::size_t k = 0; k < soldierList.size(); ++k) {
        const SoldierState front = merging ? SoldierState::None : SoldierState::Alert;
        soldierList[k]->Revive(k == 0 ? front : SoldierState::Idle);
    }
    if (merging) upgradeTween.Resume();
}

// Returns the soldier's place in the list it was put in, so a walker's index leaves out those
// already standing. Adding a soldier twice to the same list changes nothing and returns the same
// index.
int LineView::AddSoldier(SoldierProxy* soldier, bool isInMove, bool isNewAdd) {
    if (isInMove) {
        if (!Contains(inMoveSoldierList, soldier)) inMoveSoldierList.push_back(soldier);
        return IndexOf(inMoveSoldierList, soldier);
    }
    if (!Contains(soldierList, soldier)) {
        // Arriving moves the soldier from one list to the other; left in both, it would take up
        // two places in IsFull.
        std::erase(inMoveSoldierList, soldier);
        soldierList.push_back(soldier);
        if (soldierParent) soldier->GetNode()->SetParent(soldierParent);
        lastType = soldier->gunType;
        if (isNewAdd) LevelMgr::RemoveMoveSoldier();
        if (index == 0 && TutorialMgr::Instance().CurTutorialType == TutorialType::SelectLine1)
            Send::SendMsg(SendType::CheckTutorial, Payload(Trans));
    }
    return IndexOf(soldierList, soldier);
}

engine::Node* LineView::GetStandPoint(int _index) {
    // A bad index is logged and answered with the rearmost stand point; null comes back only from
    // a lane without any.
    if (_index < 0 || _index >= StandPointCount()) {
        engine::Log::Error("LineView: lane " + std::to_string(index) + " has no stand point " +
                           std::to_string(_index));
        return standPoint.empty() ? nullptr : standPoint.back();
    }
    return standPoint[static_cast<std::size_t>(_index)];
}

bool LineView::IsFull() const {
    // Walkers hold their places in advance: two standing and one on the way fill a lane of three.
    return soldierList.size() + inMoveSoldierList.size() >= standPoint.size();
}

bool LineView::CanSelect() const {
    if (!IsUnlocked() || !inMoveSoldierList.empty() || InMerge()) return false;
    // A full lane of one gun is refused, while a full lane of mixed guns may still be selected to
    // give its trailing run. The test goes by gun, unlike CheckMerge, which goes by level.
    if (IsFull() && soldierList.size() >= 2) {
        const GunType first = soldierList.front()->gunType;
        const bool allSame = std::all_of(soldierList.begin(), soldierList.end(),
                                         [first](const SoldierProxy* s) { return s->gunType == first; });
        if (allSame) return false;
    }
    return true;
}

bool LineView::CanBeSource() const {
    return IsUnlocked() && !InMerge() && !soldierList.empty();
}

bool LineView::IsSelected() const {
    // The effect itself is the record of the selection, so hiding selectInPs is what deselects the
    // lane.
    return selectInPs && selectInPs->ActiveSelf();
}

void LineView::StopSelectCor() {
    if (CoDelegator::HasInstance()) CoDelegator::Instance().StopCoroutineEx(selectCor);
    // Cleared even when the delegator is gone, since callers test the handle to learn whether an
    // effect is pending.
    selectCor = {};
}

void LineView::SelectSoldier(bool isSelect) {
    // A move's effect that is still showing is cut short, so the two effects do not overlap.
    if (selectCor) {
        StopSelectCor();
        Show(selectOutPs, false);
    }
    Show(selectInPs, isSelect);
    if (isSelect) SoundMgr::Play(Sounds::LaneSelect);
    if (!isSelect) {
        selectQueue.clear();
        return;
    }
    QueueTrailingRun();
}

void LineView::QueueTrailingRun() {
    selectQueue.clear();
    if (soldierList.empty()) return;
    // Guns A, B, B queue the third soldier, then the second, and set lastType to B. An empty lane
    // returns above and keeps its lastType.
    lastType = soldierList.back()->gunType;
    for (auto it = soldierList.rbegin(); it != soldierList.rend() && (*it)->gunType == lastType; ++it)
        selectQueue.push_back(*it);
}

void LineView::DropSelection() {
    if (carView) carView->DropSelection(*this);
}

void LineView::GetSoldierList(GunType gunType, int count, std::vector<SoldierProxy*>& result) {
    result.clear();
    // Taken from the lane as it is at the tap, not as it was when selected: merges, removals and the
    // end of a run recycle soldiers in between.
    if (!CanBeSource()) return;
    QueueTrailingRun();
    // The asking lane passes its lastType as gunType; None, as an emptied lane has it, accepts
    // whichever gun stands at the back.
    if (count <= 0 || (gunType != GunType::None && gunType != lastType) || selectQueue.empty()) return;
    // With guns A, B, B, B and a count of 2, the fourth and then the third soldier leave; A, B
    // stay and lastType remains B.
    while (static_cast<int>(result.size()) < count && !selectQueue.empty()) {
        SoldierProxy* soldier = selectQueue.front();
        selectQueue.pop_front();
        std::erase(soldierList, soldier);
        result.push_back(soldier);
    }
    lastType = soldierList.empty() ? GunType::None : soldierList.back()->gunType;
}

void LineView::MergeLine(LineView& line) {
    // Walkers count as well: four stand points with two standing and one walking leave room for
    // one. With no room the list below comes back empty and nothing moves.
    const int free = StandPointCount() - static_cast<int>(soldierList.size() + inMoveSoldierList.size());
    line.GetSoldierList(lastType, free, m_moved);
    if (m_moved.empty()) return;
    SoundMgr::Play(Sounds::SoldierMove);
    // The list is back-most first, so it is walked in reverse to let the soldiers join in the
    // order they stood.
    for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it) (*it)->SetLine(this, SoldierProxy::WalkTo);
    line.RefreshDamage();
    Show(selectOutPs, true);
    // A new move restarts the wait, otherwise the earlier timer would hide the effect too soon.
    StopSelectCor();
    if (CoDelegator::HasInstance())
        selectCor = CoDelegator::Instance().Coroutine(ToolMgr::CoDelayCallBack(
                                                          [this] {
                                                              Show(selectOutPs, false);
                                                              selectCor = {};
                                                          },
                                                          1.0f),
                                                      ItemGo);
}

void LineView::CheckMerge() {
    // Only standing soldiers count here, so a lane whose last soldier is still walking waits.
    if (soldierList.size() < standPoint.size() || soldierList.empty() || InMerge()) return;
    SoldierProxy* front = soldierList.front();
    // Levels, not model numbers: level 10 wears model 1 but never merges with level 1.
    const int lv = front->soldierLV;
    if (!std::all_of(soldierList.begin(), soldierList.end(),
                     [lv](const SoldierProxy* s) { return s->soldierLV == lv; }))
        return;
    upgradeTween = engine::Sequence::Create();
    upgradeTween.BindTo(*ItemGo);
    front->ChangeState(SoldierState::None, false);
    engine::Node* frontNode = front->GetNode();
    // The others leap onto the front soldier one after another, a quarter second each, each on its
    // own arc, higher from further back.
    for (std::size_t k = 1; k < soldierList.size(); ++k) {
        SoldierProxy* soldier = soldierList[k];
        // The second soldier in the lane jumps 1.2 high, the fourth 1.6.
        const float arc = kGatherArc * (1.0f + 0.2f * static_cast<float>(k));
        upgradeTween.Append(
            engine::DoLocalJump(*soldier->GetNode(), frontNode->LocalPosition(), arc, 1, kGatherPerSoldier)
                .OnComplete([soldier, frontNode] {
                    soldier->Recycle(false);
                    // Back to full size before each shake, so what one landing leaves of the scale
                    // does not carry into the next.
                    frontNode->SetLocalScale(1.0f);
                    engine::DoShakeScale(*frontNode, 0.2f, 0.3f, 10, 90.0f, true);
                }));
    }
    const int newLevel = MergedLevel(lv);
    // Set before SaveLanes below, because GetSavedLvList reports this level while the merge runs.
    m_mergeLevel = newLevel;
    // Appended after the jumps: in a lane of four it runs after three of them, 0.75 seconds in.
    upgradeTween.AppendCallback([this, newLevel] { FinishMerge(newLevel); });
    DropSelection();
    if (carView) carView->SaveLanes();
}

void LineView::FinishMerge(int newLevel) {
    // Only the front soldier is left to recycle; the others went back as they landed. They stayed
    // in soldierList until now, which is why the lane is emptied before the product is added.
    if (!soldierList.empty()) soldierList.front()->Recycle(false);
    soldierList.clear();
    if (upgradePs) upgradePs->Play();
    SoundMgr::Play(Sounds::Merge, Sounds::MergePitch(newLevel));
    SoundMgr::Vibrate(30);
    // Ended before the product arrives: while InMerge holds, CheckMerge and RemoveSoldier return
    // at once and GetSavedLvList reports only the merge level.
    upgradeTween.Kill();
    upgradeTween = {};
    carView->AddSoldier(index, 1, LevelMgr::Instance().GetSoldierInfoWithLV(newLevel), newLevel, true);
    // The pop is played only if the product really leads the lane after the call above.
    if (!soldierList.empty() && soldierList.front()->soldierLV == newLevel)
        soldierList.front()->PlayMergePop();
    RefreshDamage();
    // The product may have raised the lowest level and cleared other lanes.
    carView->SaveLanes();
    TutorialMgr& tutorial = TutorialMgr::Instance();
    if (tutorial.CurTutorialType == TutorialType::SelectLine2 && index == 1) {
        Send::SendMsg(SendType::CheckTutorial, Payload(Trans));
    } else if (tutorial.CurTutorialType == TutorialType::MergeSoldier2 && index == 2) {
        tutorial.Advance();
        Send::SendMsg(SendType::CheckTutorial);
    }
}

void LineView::RemoveSoldier(int lv) {
    // A merging lane's soldiers already belong to the merge (some are recycled): its product replaces them.
    if (InMerge()) return;
    std::vector<SoldierProxy*> low;
    // Soldiers leave the list before they are recycled, so a recycle that looks at the lane finds
    // it settled. With lv 3, levels 1, 4, 2 become just 4.
    std::erase_if(soldierList, [&low, lv](SoldierProxy* s) {
        if (s->soldierLV >= lv) return false;
        low.push_back(s);
        return true;
    });
    bool removed = !low.empty();
    for (SoldierProxy* soldier : low) soldier->Recycle(false);
    low.clear();
    // Walkers get a pass of their own because each one removed must also be taken off LevelMgr's
    // count of moving soldiers.
    std::erase_if(inMoveSoldierList, [&low, lv](SoldierProxy* s) {
        if (s->soldierLV >= lv) return false;
        low.push_back(s);
        return true;
    });
    removed = removed || !low.empty();
    for (SoldierProxy* soldier : low) {
        soldier->Recycle(false);
        LevelMgr::RemoveMoveSoldier();
    }
    if (removed) DropSelection();
    const std::vector<SoldierProxy*> standing = soldierList;
    for (std::size_t k = 0; k < standing.size(); ++k) {
        // After a removal the first soldier may still carry the StandIndex of a place further
        // back; it then gets Idle like the rest, and only one at index 0 goes on Alert.
        if (k == 0 && standing[k]->StandIndex == 0)
            standing[k]->ChangeState(SoldierState::Alert, true);
        else
            standing[k]->ChangeState(SoldierState::Idle, true);
    }
    // With nobody standing, the last walker decides, so that MergeLine asks for a gun that suits
    // those about to arrive.
    lastType = !soldierList.empty()         ? soldierList.back()->gunType
               : !inMoveSoldierList.empty() ? inMoveSoldierList.back()->gunType
                                            : GunType::None;
    RefreshDamage();
}

std::vector<int> LineView::GetAllSoldierLvList() const {
    std::vector<int> levels;
    GetAllSoldierLvList(levels);
    return levels;
}

// Standing soldiers only, and during a merge still the ones being merged; GetSavedLvList is the
// one fit for a save.
void LineView::GetAllSoldierLvList(std::vector<int>& levels) const {
    levels.clear();
    for (const SoldierProxy* soldier : soldierList) levels.push_back(soldier->soldierLV);
}

void LineView::GetSavedLvList(std::vector<int>& levels) const {
    levels.clear();
    // Mid-merge, soldierList still names soldiers that have been recycled, so it is not read here.
    if (InMerge()) {
        levels.push_back(m_mergeLevel);
        return;
    }
    for (const SoldierProxy* soldier : soldierList) levels.push_back(soldier->soldierLV);
    for (const SoldierProxy* soldier : inMoveSoldierList) levels.push_back(soldier->soldierLV);
}

void LineView::ShowStand() {
    if (standTr) standTr->SetActive(unlockState == UnlockState::Forever);
}
