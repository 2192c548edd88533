/*
 * Looks up the parts of one prop button at construction, then keeps them in step with the run.
 * Refresh chooses what is visible from whether the prop is running and affordable, UpdateFill
 * moves the time bar, and a click passes the use on to GameInfo, either directly or after a reward
 * advert. Running state, cost and progress are read afresh from LevelMgr and GameInfo each time.
 */
#include "ui/BtnPropView.h"

#include "core/NumberFormat.h"
#include "engine/log/Log.h"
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

// A missing node and a missing component end the same way: one logged error and a null result,
// which the caller has to allow for.
template <class T>
T* Part(engine::Node* item, const char* path) {
    engine::Node* node = item->Find(path);
    T* part = node ? node->GetComponent<T>() : nullptr;
    if (!part)
        engine::Log::Error(std::string("BtnPropView: no ") + T::StaticTypeName() + " at " + path + " under " +
                           item->Path());
    return part;
}

engine::Node* PartNode(engine::Node* item, const char* path) {
    engine::Node* node = item->Find(path);
    if (!node) engine::Log::Error(std::string("BtnPropView: no ") + path + " under " + item->Path());
    return node;
}

} // namespace

// A value with no case of its own falls out of the switch to None.
AdType BtnPropView::AdTypeFor(PropType type) {
    switch (type) {
    case PropType::SlowDown:
        return AdType::SlowDownProp;
    case PropType::Invincible:
        return AdType::InvincibleProp;
    case PropType::Missile:
        return AdType::MissileProp;
    }
    return AdType::None;
}

BtnPropView::BtnPropView(engine::Node* _itemGo, PropType _propType)
    : ItemGo(_itemGo), Trans(_itemGo), propType(_propType), adType(AdTypeFor(_propType)) {
    imgActive = Part<engine::UiImage>(ItemGo, "ButMoney/NoMoney");
    imgFill = Part<engine::UiImage>(ItemGo, "Progress Bar BG/Progress Bar");
    txtCost = Part<engine::Text>(ItemGo, "ButMoney/Text");
    btnBuyTr = PartNode(ItemGo, "ButMoney");
    btnAds = PartNode(ItemGo, "ButAD");
    btnBuy = ItemGo->GetComponent<engine::Button>();
    if (btnBuy)
        m_listener = btnBuy->onClick.AddListener([this] { OnBtnBuyClick(); });
    else
        engine::Log::Error("BtnPropView: no Button on " + ItemGo->Path());
}

// The listener captures this, so it has to be removed before the view goes; the button must still
// exist at that point.
BtnPropView::~BtnPropView() {
    if (btnBuy) btnBuy->onClick.RemoveListener(m_listener);
}

void BtnPropView::Refresh() {
    adType = AdTypeFor(propType);
    const bool inUse = LevelMgr::IsInUseProp(propType);
    const GameInfo* info = LevelMgr::GetGameInfo();
    // Without a GameInfo the prop counts as unaffordable: an idle button then shows the advert
    // badge, and the price text keeps its last value.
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
    // The advert may finish after this view is gone, so its callback holds a copy of the type
    // rather than this, and asks for the GameInfo again.
    const PropType type = propType;
    // A running prop never leads to an advert, even when gold is short; TryUseProp decides what
    // the click does.
    if (!LevelMgr::IsInUseProp(type) && !info->CanUseProp(type)) {
        MyAdManager::Instance().ShowRewardAD(adType, [type] {
            if (GameInfo* game = LevelMgr::GetGameInfo()) game->TryUseProp(type, true);
        });
        return;
    }
    info->TryUseProp(type, false);
}

void BtnPropView::UpdateFill() {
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
