/*
 * Controls one prop button of the battle window, which either uses the prop or offers an advert
 * for it. The constructor binds the parts and a single click listener, Refresh chooses what is
 * visible, and UpdateFill moves the progress bar while the prop is in use. BattleWindow owns the
 * views, calls Refresh on opening and on gold and prop messages, and calls UpdateFill from its
 * Update.
 */
#include "ui/BtnPropView.h"

#include "core/NumberFormat.h"
#include "engine/assets/Parts.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/TutorialMgr.h"
#include "logic/Util.h"

namespace {

// Each prop button of the battle window's skill bar.
const engine::TemplateRequires& kParts =
    engine::TemplateRequires::Register({.owner = "BtnPropView",
                                        .templates = {"ui/Win_BattleWindow"},
                                        .at = "Root/Bottom/Skill Bar/*",
                                        .children = {"ButMoney", "ButAD"},
                                        .components = {{".", "Button"},
                                                       {"ButMoney/NoMoney", "UiImage"},
                                                       {"Progress Bar BG/Progress Bar", "UiImage"},
                                                       {"ButMoney/Text", "Text"}}});

} // namespace

AdType BtnPropView::AdTypeFor(PropType type) {
    switch (type) {
    case PropType::SlowDown:
        return AdType::SlowDownProp;
    case PropType::Invincible:
        return AdType::InvincibleProp;
    case PropType::Missile:
        return AdType::MissileProp;
    }
    // Reached only by a value outside the cases; with no default label, compilers can warn when a
    // new PropType is not handled.
    return AdType::None;
}

BtnPropView::BtnPropView(engine::Node* _itemGo, PropType _propType)
    : ItemGo(_itemGo), Trans(_itemGo), propType(_propType), adType(AdTypeFor(_propType)) {
    // A button missing a part keeps none: it shows as authored and takes no tap.
    const engine::Parts parts(kParts, *ItemGo);
    if (!parts.Complete()) return;
    imgActive = parts.Get<engine::UiImage>("ButMoney/NoMoney");
    imgFill = parts.Get<engine::UiImage>("Progress Bar BG/Progress Bar");
    txtCost = parts.Get<engine::Text>("ButMoney/Text");
    btnBuyTr = parts.Child("ButMoney");
    btnAds = parts.Child("ButAD");
    btnBuy = parts.Get<engine::Button>(".");
    // The listener sits on the root button and serves both the buying and the advert state. It
    // captures this, so the view must stay at one address and remove the listener when destroyed.
    m_listener = btnBuy->onClick.AddListener([this] { OnBtnBuyClick(); });
}

BtnPropView::~BtnPropView() {
    if (btnBuy) btnBuy->onClick.RemoveListener(m_listener);
}

// In use, both buttons give way to the progress bar. Otherwise the buy button shows, and if the
// prop is not affordable the NoMoney overlay and the advert button join it. Without a GameInfo the
// prop counts as not affordable and the cost text stays as it was.
void BtnPropView::Refresh() {
    adType = AdTypeFor(propType);
    const bool inUse = LevelMgr::IsInUseProp(propType);
    const GameInfo* info = LevelMgr::GetGameInfo();
    const bool affordable = info && info->CanUseProp(propType);
    Util::SetExpandActive(btnAds, !inUse && !affordable);
    Util::SetExpandActive(btnBuyTr, !inUse);
    if (imgActive) Util::SetExpandActive(imgActive->GetNode(), !affordable);
    if (imgFill) Util::SetExpandActive(imgFill->GetNode(), inUse);
    if (info) Util::SetText(txtCost, NumberFormat::Format(info->GetPropUseCost(propType), "0"));
}

void BtnPropView::OnBtnBuyClick() {
    if (TutorialMgr::Instance().InTutorial()) return;
    GameInfo* info = LevelMgr::GetGameInfo();
    if (!info) return;
    // Copied so that the reward callback need not capture this; the callback also fetches GameInfo
    // again, since the one held here may be gone when the advert ends.
    const PropType type = propType;
    if (!LevelMgr::IsInUseProp(type) && !info->CanUseProp(type)) {
        MyAdManager::Instance().ShowRewardAD(adType, [type] {
            if (GameInfo* game = LevelMgr::GetGameInfo()) game->TryUseProp(type, true);
        });
        return;
    }
    info->TryUseProp(type, false);
}

void BtnPropView::UpdateFill() {
    // Runs every frame, so it leaves early unless the prop is in use; showing and hiding the bar
    // is left to Refresh.
    if (!imgFill || !LevelMgr::IsInUseProp(propType)) return;
    const LevelMgr& level = LevelMgr::Instance();
    switch (propType) {
    case PropType::SlowDown:
        imgFill->SetFillAmount(level.GetSlowDownProgress());
        break;
    case PropType::Invincible:
        imgFill->SetFillAmount(level.GetInvincibleProgress());
        break;
    case PropType::Missile:
        imgFill->SetFillAmount(level.GetMissileProgress());
        break;
    }
}
