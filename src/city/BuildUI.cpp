/*
 * Shows one building's state and lets the player collect its income. The constructor binds the
 * widgets, SetData supplies the building, and Refresh then picks one of three looks: unlocked,
 * open for funding, or waiting with both groups hidden. RefreshRewardProgress moves the income bar
 * between refreshes, and a click empties it and sends the reward off. unlockState remembers the
 * last look, so the unlock effects play only on a change.
 */
#include "city/BuildUI.h"

#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/Parts.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "logic/BuildInfo.h"
#include "logic/ToolMgr.h"
#include "logic/Util.h"
#include "refdata/RefBuild.h"

#include "city/CityView.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"
#include "logic/CurrencyMgr.h"
#include "units/GainCoinCtrl.h"

#include <algorithm>

namespace {

const engine::TemplateRequires& kParts = engine::TemplateRequires::Register({
    .owner = "BuildUI",
    .templates = {"Prefab/Model/Map"},
    .at = "Build/*/Collect coins",
    .children = {"Canvas/lock", "Canvas/unlock"},
    .components = {{"Canvas/lock/imgFill", "UiImage"},
                   {"Canvas/lock/txtCost", "Text"},
                   {"Canvas/unlock/imgFill", "UiImage"},
                   {"Canvas/unlock", "Button"},
                   {"Canvas/unlock/txtCost", "Text"}},
    // The coin burst of a collection: the map has none, and nothing plays.
    .optional = {{"Canvas/Unlock/FX_Money", "ParticleSystem"}},
});

// Passes a null node through as a null component, so callers need a single check.
template <class T>
T* Get(engine::Node* node) {
    return node ? node->GetComponent<T>() : nullptr;
}

// Where a world point of the city shows on the normal canvas, as a world point of that canvas's plane.
glm::vec3 OnNormalCanvas(const glm::vec3& world) {
    GainCoinCtrl& ctrl = GainCoinCtrl::Instance();
    const engine::Camera* camera = ctrl.CityCamera();
    engine::Node* canvasNode = ctrl.NormalCanvas();
    const engine::Canvas* canvas = Get<engine::Canvas>(canvasNode);
    // Without a camera or canvas the point comes back unconverted.
    if (!camera || !canvas) return world;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return canvasNode->TransformPoint(glm::vec3(canvas->ScreenToCanvasPoint(glm::vec2(screen)), 0.0f));
}

} // namespace

const engine::TemplateRequires& BuildUI::Declared() {
    return kParts;
}

BuildUI::BuildUI(const engine::Parts& parts) : ItemGo(&parts.Root()), Trans(ItemGo) {
    lockGo = parts.Child("Canvas/lock");
    imgLockFill = parts.Get<engine::UiImage>("Canvas/lock/imgFill");
    txtUnlockCost = parts.Get<engine::Text>("Canvas/lock/txtCost");
    unLockGo = parts.Child("Canvas/unlock");
    imgFill = parts.Get<engine::UiImage>("Canvas/unlock/imgFill");
    btnCollect = parts.Get<engine::Button>("Canvas/unlock");
    txtReward = parts.Get<engine::Text>("Canvas/unlock/txtCost");
    collectPs = parts.Get<engine::ParticleSystem>("Canvas/Unlock/FX_Money");
    // The listener holds this pointer, so the panel must stay at its address for as long as the
    // button can be clicked; a copy would not receive the clicks.
    btnCollect->onClick.AddListener([this] { OnBtnCollectClick(); });
}

// The panel's nodes belong to the scene, which is gone by the time the city view is.
void BuildUI::SetData(BuildInfo* _buildInfo) {
    // Nothing is drawn yet; Refresh does that and returns at once while there is no building.
    buildInfo = _buildInfo;
}

void BuildUI::Refresh(bool isInit) {
    if (!buildInfo) return;
    const bool unlocked = buildInfo->IsUnlock();
    // Not unlocked yet and not open for funding either: neither group is shown.
    const bool waiting = !unlocked && buildInfo->IsLock();
    Util::SetExpandActive(lockGo, !unlocked && !waiting);
    // isInit forces the first drawing even when the state equals the default false, and keeps it
    // free of effects.
    if (isInit || unlocked != unlockState) {
        unlockState = unlocked;
        Util::SetExpandActive(unLockGo, unlocked);
        if (unlocked) {
            Util::SetText(txtReward, ToolMgr::ACNum(buildInfo->RefBuild->Reward, false, 3));
            // Runs after the group has been activated, because the bar is left alone while its
            // group is inactive.
            RefreshRewardProgress();
            // Unlocked before the player's eyes: the confetti.
            if (!isInit && unLockGo) CityView::Instance().PlayUnlockEffect(unLockGo->Position());
            if (!isInit) SoundMgr::Play(Sounds::BuildRisen);
            if (!isInit) SoundMgr::Vibrate(60);
            return;
        }
    }
    if (unlocked || waiting) return;
    if (imgLockFill)
        imgLockFill->SetFillAmount(static_cast<float>(std::clamp(buildInfo->GetUnlockProgress(), 0.0, 1.0)));
    // Shows what is still missing: a cost of 500 with 620 paid gives 0, not -120.
    Util::SetText(txtUnlockCost,
                  ToolMgr::ACNum(std::max(0.0, buildInfo->GetUnlockCost() - buildInfo->Cost()), false, 3));
}

void BuildUI::RefreshRewardProgress() {
    if (!buildInfo || !unLockGo || !unLockGo->ActiveInHierarchy() || !imgFill) return;
    // While the bar is emptying after a collection the tween owns it; writing here would fight the
    // animation.
    if (fillAmountTw.IsActive()) return;
    // A clock set back leaves the last collection ahead of now; the bar never shows less than empty.
    imgFill->SetFillAmount(static_cast<float>(std::clamp(buildInfo->CanCollectProgress(), 0.0, 1.0)));
}

void BuildUI::OnBtnCollectClick() {
    // TryCollect comes last, so it is not attempted on a locked building, and a refusal ends the
    // click without sound or reward.
    if (!buildInfo || !buildInfo->IsUnlock() || !buildInfo->TryCollect()) return;
    SoundMgr::Play(Sounds::IncomeCollect);
    if (collectPs) collectPs->Play();
    // Stops a tween from an earlier click, so that two never drive the bar at once.
    fillAmountTw.Kill();
    if (imgFill) fillAmountTw = engine::DoFillAmount(*imgFill, 0.0f, 0.6f);
    const double reward = buildInfo->RefBuild->Reward;
    // The flight starts at the income bar, or at the panel's own node if there is no bar.
    const glm::vec3 start = OnNormalCanvas(imgFill ? imgFill->GetNode()->Position() : Trans->Position());
    // Nothing to fly to: the reward is paid at once.
    if (!CityView::Instance().FlyCollected(start, reward, 10)) CurrencyMgr::Instance().AddDiamond(reward);
}
