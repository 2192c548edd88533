#pragma once

#include "ui/UpgradeType.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Node;
class RectTransform;
class Text;
class UiImage;
} // namespace engine

class BaseInfo;

// One card of the upgrade list: an upgradeable record with its level, key value and diamond price.
// Its two buttons are bound once, when the card object is made.
class UpgradeCard {
public:
    using SelectAction = std::function<void(UpgradeType, BaseInfo*, bool isUpgrade)>;

    engine::Node* ItemGo = nullptr;
    engine::RectTransform* Trans = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::UiImage* imgIcon = nullptr;
    engine::Text* txtCost = nullptr;
    engine::UiImage* imgStrength = nullptr;
    engine::Text* txtStrength = nullptr;
    engine::Node* unActiveTr = nullptr;
    engine::Button* btnSelect = nullptr;
    engine::Button* btnUpgrade = nullptr;
    engine::Node* lockMaskTr = nullptr;
    UpgradeType upgradeType = UpgradeType::Gold;
    BaseInfo* Info = nullptr;
    SelectAction selectAction;

    explicit UpgradeCard(engine::Node& itemGo);

    void SetData(BaseInfo* info, UpgradeType type, SelectAction action);
    void Refresh();
    void RefreshCost();
    void OnBtnSelectClick();
    // Buys one level when the diamonds allow it; the diamonds are taken by the record.
    void OnBtnUpgradeClick();
    // A gun of level 0: shown covered, with no price.
    bool Locked() const;

private:
    // The value at the current level, an arrow and the value the next level brings ("200 → 220"); the
    // value alone when there is nothing further to buy.
    std::string NowAndNext(const std::function<std::string(int lv)>& valueAt) const;
};
