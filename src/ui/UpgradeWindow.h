/*
 * Holds the upgrade window's state in three groups: nodes looked up once, the pool of cards, and
 * the turn of the preview. The overrides are the window framework's way in, while cards, pointer
 * and close button lead to the other methods. m_cards alone owns the cards; UpgradeItems and Cache
 * sort the same objects into listed and waiting.
 */
#pragma once

#include "core/Payload.h"
#include "engine/tween/Tween.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UpgradeCard.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <deque>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Node;
class ParticleSystem;
class PointerEventTrigger;
class RectTransform;
class ScrollRect;
class Text;
class UiImage;
class VerticalLayoutGroup;
struct PointerEventData;
} // namespace engine

// Diamonds buy permanent upgrades here: one card per upgradeable record, and a 3D preview of the
// selected one that turns by itself and by dragging, coasting after a fast release.
class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
    ENGINE_COMPONENT(UpgradeWindow)
public:
    static constexpr float SlideTime = 0.5f;
    static constexpr float CountUpTime = 0.8f;
    // Degrees a second, before the factor Spin applies for gold.
    static constexpr float IdleSpeed = 10.0f;

    ~UpgradeWindow() override;

    engine::RectTransform* rectTr = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Tween diamondTw;
    engine::Text* txtDiamond = nullptr;
    engine::UiImage* imgDiamond = nullptr;
    engine::Button* btnAddDiamond = nullptr;
    engine::RectTransform* sortRect = nullptr;
    engine::Node* upgradeCardPrefab = nullptr;
    std::vector<UpgradeCard*> UpgradeItems;
    // Hidden cards ready for reuse; a card is never here and in UpgradeItems at once.
    std::deque<UpgradeCard*> Cache;
    engine::PointerEventTrigger* etCtrl = nullptr;
    engine::Node* MoneyModelParent = nullptr;
    engine::Node* CarModelParent = nullptr;
    engine::Node* GunModelParent = nullptr;
    std::vector<engine::Node*> carModelList, gunModelList;
    engine::Text* txtLv = nullptr;
    engine::UiImage* imgAttrIcon = nullptr;
    engine::Text* txtAttr = nullptr;
    engine::ParticleSystem* upgradePS = nullptr;
    int preCarIndex = 0;
    bool isDrag = false;
    glm::vec3 startPos{0.0f};
    glm::vec3 startAngle{0.0f};
    // Degrees of turn per unit of pointer travel.
    float rotateScale = 0.3f;
    float velocitySpeed = 0.0f;
    bool isInertia = false;
    // Has to stay below 1, or a coast would never slow down and end.
    float dampingFactor = 0.2f;
    // Both the speed a release must exceed to start a coast and the speed below which the coast
    // ends.
    float minSpeed = 1.0f;
    glm::vec2 lastDragPosition{0.0f};
    float lastDragTime = 0.0f;
    UpgradeType selectType = UpgradeType::Gold;
    // Compared by address to tell a new selection from a repeat; the window doesn't own it.
    BaseInfo* selectInfo = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override;
    void Update() override;

    void RefreshDiamond(bool isDoNum);
    void RefreshModel(UpgradeType type, BaseInfo* info, bool isUpgrade);
    void OnBtnCloseClick();
    void OnPointerDown(const engine::PointerEventData& data);
    void OnDrag(const engine::PointerEventData& data);
    void OnPointerUp(const engine::PointerEventData& data);
    // The model parent of the selected kind.
    engine::Node* ShownParent() const;

private:
    UpgradeCard* GetUpgradeItem();
    void AddCard(BaseInfo* info, UpgradeType type);
    void ClearAllItems();
    void Spin(float speed, float deltaTime);
    void OnDiamondChange(const Payload& _objs);

    // Grows when Cache runs dry and never shrinks, so the plain pointers in the other two lists
    // stay valid as long as the window.
    std::vector<std::unique_ptr<UpgradeCard>> m_cards;
    engine::ScrollRect* m_scroll = nullptr;
    engine::VerticalLayoutGroup* m_layout = nullptr;
    engine::Tween m_slide;
    int m_closeListener = 0;
    int m_downListener = 0;
    int m_dragListener = 0;
    int m_upListener = 0;
    bool m_closing = false;
};
