#include "ui/UpgradeCard.h"

#include "core/NumberFormat.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/CarInfo.h"
#include "logic/GameInfo.h"
#include "logic/SoldierInfo.h"
#include "logic/Util.h"
#include "refdata/RefSoldier.h"

#include <string>

namespace {

// The card template's parts, checked by check-data since the cards are made only when the window opens.
[[maybe_unused]] const bool kCardParts = engine::TemplateRequires::Register(
    {.owner = "UpgradeCard",
     .templatePath = "ui/Win_UpgradeWindow",
     .children = {
         "Root/BG/Image/Sorting/Upgrade Project/Tittle/Text", "Root/BG/Image/Sorting/Upgrade Project/icon",
         "Root/BG/Image/Sorting/Upgrade Project/But_upgrade/Text",
         "Root/BG/Image/Sorting/Upgrade Project/txtStrength/Image",
         "Root/BG/Image/Sorting/Upgrade Project/txtStrength",
         "Root/BG/Image/Sorting/Upgrade Project/But_upgrade/No_Money",
         "Root/BG/Image/Sorting/Upgrade Project/btnSelect", "Root/BG/Image/Sorting/Upgrade Project/Mask"}});

template <class T>
T* Part(engine::Node& root, const char* path) {
    engine::Node* n = root.Find(path);
    T* c = n ? n->GetComponent<T>() : nullptr;
    if (!c) engine::Log::Error(std::string("UpgradeCard: no ") + T::StaticTypeName() + " at " + path);
    return c;
}

} // namespace

UpgradeCard::UpgradeCard(engine::Node& itemGo) : ItemGo(&itemGo) {
    Trans = itemGo.GetComponent<engine::RectTransform>();
    txtTitle = Part<engine::Text>(itemGo, "Tittle/Text");
    imgIcon = Part<engine::UiImage>(itemGo, "icon");
    txtCost = Part<engine::Text>(itemGo, "But_upgrade/Text");
    imgStrength = Part<engine::UiImage>(itemGo, "txtStrength/Image");
    txtStrength = Part<engine::Text>(itemGo, "txtStrength");
    unActiveTr = itemGo.Find("But_upgrade/No_Money");
    btnSelect = Part<engine::Button>(itemGo, "btnSelect");
    btnUpgrade = Part<engine::Button>(itemGo, "But_upgrade");
    lockMaskTr = itemGo.Find("Mask");
    if (btnSelect) btnSelect->onClick.AddListener([this] { OnBtnSelectClick(); });
    if (btnUpgrade) btnUpgrade->onClick.AddListener([this] { OnBtnUpgradeClick(); });
}

void UpgradeCard::SetData(BaseInfo* info, UpgradeType type, SelectAction action) {
    Info = info;
    upgradeType = type;
    selectAction = std::move(action);
    Refresh();
}

void UpgradeCard::Refresh() {
    if (!Info) return;
    switch (upgradeType) {
    case UpgradeType::Gun: {
        const auto* gun = static_cast<const SoldierInfo*>(Info);
        const int id = gun->refSoldier ? gun->refSoldier->SoldierId : 0;
        Util::SetSprite(imgIcon, "Upgrade/gun_" + std::to_string(id), "UI", false);
        Util::SetText(txtTitle,
                      Info->CurLevel() <= 0 || !gun->refSoldier ? "?????" : gun->refSoldier->GunName);
        Util::SetText(txtStrength, NumberFormat::Format(Info->GetStrength(-1), "0%"));
        Util::SetSprite(imgStrength, "blades", "UI", false);
        break;
    }
    case UpgradeType::Car:
        Util::SetSprite(imgIcon, "Upgrade/Bus", "UI", false);
        Util::SetText(txtTitle, "Bus");
        Util::SetText(txtStrength, NumberFormat::Format(static_cast<const CarInfo*>(Info)->GetMaxHp(), "0"));
        Util::SetSprite(imgStrength, "hp", "UI", false);
        break;
    case UpgradeType::Gold:
        Util::SetSprite(imgIcon, "Upgrade/StartingGold", "UI", false);
        Util::SetText(txtTitle, "Starting Gold");
        Util::SetText(txtStrength,
                      NumberFormat::DoubleText(static_cast<const GameInfo*>(Info)->GetStartCoin()));
        Util::SetSprite(imgStrength, "coin_47", "UI", false);
        break;
    }
    RefreshCost();
}

void UpgradeCard::RefreshCost() {
    if (!Info) return;
    if (Locked()) {
        Util::SetExpandActive(lockMaskTr, true);
        Util::SetText(txtCost, "???");
        Util::SetExpandActive(unActiveTr, true);
        return;
    }
    if (upgradeType == UpgradeType::Gun) Util::SetExpandActive(lockMaskTr, false);
    Util::SetText(txtCost, NumberFormat::Format(Info->GetUpgradeCost(), "0"));
    Util::SetExpandActive(unActiveTr, !Info->CanUpgrade());
}

void UpgradeCard::OnBtnSelectClick() {
    if (selectAction) selectAction(upgradeType, Info, false);
}

bool UpgradeCard::Locked() const {
    return upgradeType == UpgradeType::Gun && Info && Info->CurLevel() < 1;
}

void UpgradeCard::OnBtnUpgradeClick() {
    // A gun is unlocked by merging soldiers in a run, never bought.
    if (!Info || Locked()) return;
    const bool ok = Info->TryUpgrade();
    if (ok) Refresh();
    if (ok) SoundMgr::Play(Sounds::Upgrade);
    if (selectAction) selectAction(upgradeType, Info, ok);
}
