#pragma once

#include "logic/AdType.h"
#include "logic/PropType.h"

namespace engine {
class Button;
class Node;
class Text;
class UiImage;
} // namespace engine

// One prop button of the battle window: its gold price, the advert badge when gold is short, and the
// time bar while the prop runs.
class BtnPropView {
public:
    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    PropType propType = PropType::SlowDown;
    AdType adType = AdType::SlowDownProp;
    engine::UiImage* imgActive = nullptr;
    engine::UiImage* imgFill = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Button* btnBuy = nullptr;
    engine::Node* btnBuyTr = nullptr;
    engine::Node* btnAds = nullptr;

    // Finds the button's parts (a missing one is logged) and listens to its click once.
    BtnPropView(engine::Node* _itemGo, PropType _propType);
    BtnPropView(const BtnPropView&) = delete;
    BtnPropView& operator=(const BtnPropView&) = delete;
    ~BtnPropView();

    void Refresh();
    // Gold when affordable or running; an advert for a free use when neither.
    void OnBtnBuyClick();
    // The running prop's remaining share on the time bar.
    void UpdateFill();

    static AdType AdTypeFor(PropType type);

private:
    int m_listener = 0;
};
