/*
 * Drives one upgrade card for a gun, the bus or the starting gold. The constructor finds the
 * card's parts and wires its two buttons, SetData binds it to an info object and a callback, and
 * Refresh fills in the icon, title and value before RefreshCost sets the price and the lock. A tap
 * on upgrade tries the purchase, redraws on success and reports the result through the callback.
 * Locked decides for all of them whether a gun is still unavailable.
 */
#include "ui/UpgradeCard.h"

#include "core/NumberFormat.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/assets/Parts.h"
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

#include <cmath>
#include <string>

namespace {

// The card that the window copies for each upgrade.
const engine::TemplateRequires& kParts =
    engine::TemplateRequires::Register({.owner = "UpgradeCard",
                                        .templates = {"ui/Win_UpgradeWindow"},
                                        .at = "Root/BG/Image/Sorting/Upgrade Project",
                                        .children = {"But_upgrade/No_Money", "Mask"},
                                        .components = {{"Tittle/Text", "Text"},
                                                       {"icon", "UiImage"},
                                                       {"But_upgrade/Text", "Text"},
                                                       {"txtStrength/Image", "UiImage"},
                                                       {"txtStrength", "Text"},
                                                       {"btnSelect", "Button"},
                                                       {"But_upgrade", "Button"}}});

} // namespace

// ItemGo and Trans are set even when the card lacks other parts.
UpgradeCard::UpgradeCard(engine::Node& itemGo) : ItemGo(&itemGo) {
    Trans = itemGo.GetComponent<engine::RectTransform>();
    // A card missing a part keeps none: it shows as authored and takes no tap.
    const engine::Parts parts(kParts, itemGo);
    // Returning here also skips the listeners; past this point the parts are used without null
    // checks.
    if (!parts.Complete()) return;
    txtTitle = parts.Get<engine::Text>("Tittle/Text");
    imgIcon = parts.Get<engine::UiImage>("icon");
    txtCost = parts.Get<engine::Text>("But_upgrade/Text");
    imgStrength = parts.Get<engine::UiImage>("txtStrength/Image");
    txtStrength = parts.Get<engine::Text>("txtStrength");
    unActiveTr = parts.Child("But_upgrade/No_Money");
    btnSelect = parts.Get<engine::Button>("btnSelect");
    btnUpgrade = parts.Get<engine::Button>("But_upgrade");
    lockMaskTr = parts.Child("Mask");
    // Both listeners capture this, so the card must stay at the same address for as long as its
    // buttons can fire.
    btnSelect->onClick.AddListener([this] { OnBtnSelectClick(); });
    btnUpgrade->onClick.AddListener([this] { OnBtnUpgradeClick(); });
}

// The type must match the real class of info, since Refresh casts on it unchecked: Gun needs a
// SoldierInfo, Car a CarInfo and Gold a GameInfo.
void UpgradeCard::SetData(BaseInfo* info, UpgradeType type, SelectAction action) {
    Info = info;
    upgradeType = type;
    selectAction = std::move(action);
    Refresh();
}

// Builds the value text from the current level and the one after it. Info must be set, which
// Refresh checks before calling. A cost that is not finite marks the last level.
std::string UpgradeCard::NowAndNext(const std::function<std::string(int lv)>& valueAt) const {
    const int level = Info->CurLevel();
    std::string now = valueAt(level);
    // A locked gun shows no promise; the last level has no next one to buy.
    if (Locked() || !std::isfinite(Info->GetUpgradeCost())) return now;
    // If level 3 gives 120 and level 4 gives 140, the text reads 120, an arrow, then 140.
    return now + " \u2192 " + valueAt(level + 1);
}

void UpgradeCard::Refresh() {
    if (!Info) return;
    switch (upgradeType) {
    case UpgradeType::Gun: {
        const auto* gun = static_cast<const SoldierInfo*>(Info);
        // A gun without its reference row falls back to id 0 for the icon and to question marks
        // for the title.
        const int id = gun->refSoldier ? gun->refSoldier->SoldierId : 0;
        Util::SetSprite(imgIcon, "Upgrade/gun_" + std::to_string(id), "UI", false);
        Util::SetText(txtTitle,
                      Info->CurLevel() <= 0 || !gun->refSoldier ? "?????" : gun->refSoldier->GunName);
        // The callback takes the level as an argument, so the same formatting serves the current
        // and the next value.
        Util::SetText(txtStrength,
                      NowAndNext([gun](int lv) { return NumberFormat::Format(gun->GetStrength(lv), "0%"); }));
        Util::SetSprite(imgStrength, "blades", "UI", false);
        break;
    }
    case UpgradeType::Car:
        Util::SetSprite(imgIcon, "Upgrade/Bus", "UI", false);
        Util::SetText(txtTitle, "Bus");
        Util::SetText(txtStrength, NowAndNext([car = static_cast<const CarInfo*>(Info)](int lv) {
                          return NumberFormat::Format(car->GetMaxHp(lv), "0");
                      }));
        Util::SetSprite(imgStrength, "hp", "UI", false);
        break;
    case UpgradeType::Gold:
        Util::SetSprite(imgIcon, "Upgrade/StartingGold", "UI", false);
        Util::SetText(txtTitle, "Starting Gold");
        Util::SetText(txtStrength, NowAndNext([game = static_cast<const GameInfo*>(Info)](int lv) {
                          return NumberFormat::DoubleText(game->GetStartCoin(lv));
                      }));
        Util::SetSprite(imgStrength, "coin_47", "UI", false);
        break;
    }
    // Comes last for every type, as it decides whether the strength text just written is visible
    // at all.
    RefreshCost();
}

void UpgradeCard::RefreshCost() {
    if (!Info) return;
    // A locked gun's card says how it unlocks where its strength would stand.
    if (txtStrength) Util::SetExpandActive(txtStrength->GetNode(), !Locked());
    // A locked gun gets the mask, a hidden price and the No_Money overlay, and returns before its
    // real cost is read.
    if (Locked()) {
        Util::SetExpandActive(lockMaskTr, true);
        Util::SetText(txtCost, "???");
        Util::SetExpandActive(unActiveTr, true);
        return;
    }
    // Lifts the mask once a gun reaches level 1. Car and Gold cards leave the mask as it stands.
    if (upgradeType == UpgradeType::Gun) Util::SetExpandActive(lockMaskTr, false);
    Util::SetText(txtCost, NumberFormat::Format(Info->GetUpgradeCost(), "0"));
    // The overlay is the inverse of CanUpgrade, so it needs refreshing whenever that answer may
    // have changed.
    Util::SetExpandActive(unActiveTr, !Info->CanUpgrade());
}

void UpgradeCard::OnBtnSelectClick() {
    // The last argument tells whether an upgrade was bought; a plain selection passes false.
    if (selectAction) selectAction(upgradeType, Info, false);
}

// Only guns can be locked, and only below level 1: a gun at level 0 is locked, a Car or Gold card
// at level 0 is not.
bool UpgradeCard::Locked() const {
    return upgradeType == UpgradeType::Gun && Info && Info->CurLevel() < 1;
}

void UpgradeCard::OnBtnUpgradeClick() {
    // A gun is unlocked by merging soldiers in a run, never bought.
    if (!Info || Locked()) return;
    // Everything depends on this result: a failed try redraws nothing and plays no sound.
    const bool ok = Info->TryUpgrade();
    if (ok) Refresh();
    if (ok) SoundMgr::Play(Sounds::Upgrade);
    // Runs after a failed try too, with ok false, so the receiver must check the flag. On success
    // the card has already been redrawn with its new level.
    if (selectAction) selectAction(upgradeType, Info, ok);
}
