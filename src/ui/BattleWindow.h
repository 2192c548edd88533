#pragma once

#include "core/Payload.h"
#include "engine/tween/Tween.h"
#include "logic/PropType.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/BtnPropView.h"
#include "ui/WaveBanner.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Button;
class Node;
class RectTransform;
class Text;
class UiImage;
} // namespace engine

// The in-run overlay: the gold and advert add-soldier buttons, the three prop buttons, the hurt flash,
// the wave banner and the tutorial's backdrop, highlight frame, finger and hint.
class BattleWindow : public BaseWindowWrapper<BattleWindow> {
    ENGINE_COMPONENT(BattleWindow)
public:
    static constexpr const char* SelectHint = "Tap To Select";
    static constexpr const char* MergeHint = "Tap To Merge";
    static constexpr const char* BuyHint = "Tap To ADD Soldier";
    static constexpr float GuideAlpha = 0.55f;

    ~BattleWindow() override;

    double soldierCost = 0.0;
    engine::Text* txtAddCost = nullptr;
    engine::UiImage* imgAddInactive = nullptr;
    engine::Button* btnAddSoldier = nullptr;
    engine::UiImage* imgSoldierAds = nullptr;
    engine::Button* btnAddSoldierAds = nullptr;
    engine::Animator* warningAnim = nullptr;
    std::vector<PropType> propTypes{PropType::SlowDown, PropType::Invincible, PropType::Missile};
    std::vector<std::unique_ptr<BtnPropView>> btnProps;
    engine::Node* guideParentTr = nullptr;
    engine::UiImage* maskBg = nullptr;
    engine::Text* txtGuide = nullptr;
    engine::RectTransform* mask = nullptr;
    engine::Node* finger = nullptr;
    WaveBanner banner;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    void RefreshBtn();
    // The advert soldier's gun: the model of the run's highest level.
    void RefreshADSReward();
    void HurtAnimTrigger();
    void OnBtnAddSoldierClick();
    void OnBtnAdsClick();
    void OnGoldChange(const Payload& _objs);
    void OnUseProp(const Payload& _objs);
    void OnCheckTutorial(const Payload& _objs);
    bool GuideShown() const;

private:
    // The point on the normal canvas where the battle camera shows `target`.
    glm::vec3 UiPoint(const engine::Node& target) const;
    void ShowGuide(bool show);
    void FadeInBackdrop();
    void PutFingerOnMask();

    engine::Tween m_fadeTw;
    engine::Tween m_maskTw;
    int m_addListener = 0;
    int m_adsListener = 0;
};
