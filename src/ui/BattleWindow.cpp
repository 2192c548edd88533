/*
 * Drives the battle overlay: InitCtrl binds the template's controls once, OnPreOpen brings prices
 * and icons up to date, and between InitMsg and ClearMsg taps and game messages keep them so.
 * Purchases leave as AddSoldier messages that carry the price, and GoldChange and UseProp messages
 * lead back to a refresh. CheckTutorial messages move one shared highlight frame, finger and
 * backdrop from step to step. A control missing from the template is null after InitCtrl, so many
 * methods test before use.
 */
#include "ui/BattleWindow.h"

#include "battle/CameraCtrl.h"
#include "battle/GameViewMgr.h"
#include "camera/CameraController.h"
#include "core/Send.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "engine/view/Camera.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/ToolMgr.h"
#include "logic/TutorialMgr.h"
#include "logic/Util.h"
#include "ui/UIRootTwoD.h"

#include <string>

namespace {

// These paths repeat the ones InitCtrl looks up, and "hurt" is the trigger HurtAnimTrigger sets,
// so a change in either place has to be made here too.
[[maybe_unused]] const engine::TemplateRequires& kChildren = engine::TemplateRequires::Register({
    .owner = "BattleWindow",
    .templates = {"ui/Win_BattleWindow"},
    .children = {"Root/Bottom/btnAdd/txtCost", "Root/Bottom/btnAdd/NoMoney", "Root/Bottom/btnAdd",
                 "Root/Bottom/btnAd/icon_Gun", "Root/Bottom/btnAd", "Root/Warning", "Root/Bottom/Skill Bar",
                 "Root/Guide", "Root/Guide/imgBg", "Root/Guide/txtGuide", "Root/Guide/imgMask",
                 "Root/Guide/Guide_Click", "Root/Banner", "Root/Banner/Plate", "Root/Banner/Title",
                 "Root/Banner/Sub", "Root/Banner/CountDisc", "Root/Banner/CountDisc/Count"},
    .animators = {{.path = "Root/Warning", .parameters = {"hurt"}}},
});

} // namespace

BattleWindow::~BattleWindow() {
    // Registration is by raw this, so it must not survive the window, even one destroyed while
    // open, without ClearMsg.
    Send::UnregisterMsg(SendType::GoldChange, this, &BattleWindow::OnGoldChange);
    Send::UnregisterMsg(SendType::UseProp, this, &BattleWindow::OnUseProp);
    Send::UnregisterMsg(SendType::CheckTutorial, this, &BattleWindow::OnCheckTutorial);
}

void BattleWindow::InitCtrl() {
    txtAddCost = Control<engine::Text>("Root/Bottom/btnAdd/txtCost");
    imgAddInactive = Control<engine::UiImage>("Root/Bottom/btnAdd/NoMoney");
    btnAddSoldier = Control<engine::Button>("Root/Bottom/btnAdd");
    imgSoldierAds = Control<engine::UiImage>("Root/Bottom/btnAd/icon_Gun");
    btnAddSoldierAds = Control<engine::Button>("Root/Bottom/btnAd");
    warningAnim = Control<engine::Animator>("Root/Warning");
    if (engine::Node* bar = ChildNode("Root/Bottom/Skill Bar")) {
        const std::vector<engine::Node*> buttons = bar->Children();
        // Buttons and prop types pair up by index, so the child order in the template decides
        // which button is which prop: child 0 is SlowDown, 1 Invincible, 2 Missile. The shorter
        // list ends the loop, so a fourth child would get no view.
        for (std::size_t k = 0; k < buttons.size() && k < propTypes.size(); ++k)
            btnProps.push_back(std::make_unique<BtnPropView>(buttons[k], propTypes[k]));
    }
    guideParentTr = ChildNode("Root/Guide");
    maskBg = Control<engine::UiImage>("Root/Guide/imgBg");
    txtGuide = Control<engine::Text>("Root/Guide/txtGuide");
    // This is the tutorial's highlight frame. Its name hides BaseWindow::mask inside this class,
    // while the base's code goes on using its own mask.
    mask = Control<engine::RectTransform>("Root/Guide/imgMask");
    finger = ChildNode("Root/Guide/Guide_Click");
    banner.root = ChildNode("Root/Banner");
    banner.plate = Control<engine::UiImage>("Root/Banner/Plate");
    banner.txtTitle = Control<engine::Text>("Root/Banner/Title");
    banner.txtSub = Control<engine::Text>("Root/Banner/Sub");
    banner.countDisc = ChildNode("Root/Banner/CountDisc");
    banner.txtCount = Control<engine::Text>("Root/Banner/CountDisc/Count");
    banner.Hide();
    ShowGuide(false);
}

void BattleWindow::OnPreOpen() {
    // Messages are not received while the window is closed, so changes made meanwhile are picked
    // up here.
    RefreshBtn();
    RefreshADSReward();
}

void BattleWindow::InitMsg() {
    if (btnAddSoldier) m_addListener = btnAddSoldier->onClick.AddListener([this] { OnBtnAddSoldierClick(); });
    if (btnAddSoldierAds) m_adsListener = btnAddSoldierAds->onClick.AddListener([this] { OnBtnAdsClick(); });
    Send::RegisterMsg(SendType::GoldChange, this, &BattleWindow::OnGoldChange);
    Send::RegisterMsg(SendType::UseProp, this, &BattleWindow::OnUseProp);
    Send::RegisterMsg(SendType::CheckTutorial, this, &BattleWindow::OnCheckTutorial);
}

void BattleWindow::ClearMsg() {
    if (btnAddSoldier) btnAddSoldier->onClick.RemoveListener(m_addListener);
    if (btnAddSoldierAds) btnAddSoldierAds->onClick.RemoveListener(m_adsListener);
    Send::UnregisterMsg(SendType::GoldChange, this, &BattleWindow::OnGoldChange);
    Send::UnregisterMsg(SendType::UseProp, this, &BattleWindow::OnUseProp);
    Send::UnregisterMsg(SendType::CheckTutorial, this, &BattleWindow::OnCheckTutorial);
}

void BattleWindow::Update() {
    banner.Update(engine::Time::UnscaledDeltaTime());
    for (auto it = btnProps.rbegin(); it != btnProps.rend(); ++it) (*it)->UpdateFill();
}

void BattleWindow::RefreshBtn() {
    // Cached because the click handler compares and sends this same value, so the price asked is
    // the price last shown.
    soldierCost = LevelMgr::Instance().GetSoldierCost();
    Util::SetText(txtAddCost, ToolMgr::ACNum(soldierCost, false, 3));
    // The overlay appears only when the cost exceeds the gold: at cost 120 it is hidden with 120
    // gold, where a tap still buys, and shown with 119.
    if (imgAddInactive)
        Util::SetExpandActive(imgAddInactive->GetNode(), soldierCost > CurrencyMgr::Instance().Gold());
    for (const auto& prop : btnProps) prop->Refresh();
}

void BattleWindow::RefreshADSReward() {
    // The nine gun icons repeat, with a remainder of 0 standing for the ninth: level 8 gives
    // gun_8, 9 gives gun_9, 10 gives gun_1 and 18 gives gun_9 again.
    int n = LevelMgr::UpSoldierLV() % 9;
    if (n == 0) n = 9;
    Util::SetSprite(imgSoldierAds, "Upgrade/gun_" + std::to_string(n), "UI", false);
}

void BattleWindow::HurtAnimTrigger() {
    if (warningAnim) warningAnim->SetTrigger("hurt");
}

void BattleWindow::OnBtnAddSoldierClick() {
    // Steps are compared by number, so every TutorialType value below BuySoldier blocks buying;
    // reordering that enum changes when the button works.
    const bool blocked = static_cast<int>(TutorialMgr::Instance().CurTutorialType) <
                             static_cast<int>(TutorialType::BuySoldier) ||
                         LevelMgr::InMoveSoldier() > 0 || GameViewMgr::Instance().IsOver();
    if (!blocked && soldierCost <= CurrencyMgr::Instance().Gold())
        Send::SendMsg(SendType::AddSoldier, Payload(soldierCost));
    RefreshBtn();
}

void BattleWindow::OnBtnAdsClick() {
    if (TutorialMgr::Instance().InTutorial() || LevelMgr::InMoveSoldier() > 0 ||
        GameViewMgr::Instance().IsOver() || !GameViewMgr::Instance().CanAddSoldier())
        return;
    // The reward sends the same message as a purchase, at price zero; 0.0 keeps the payload a
    // double like soldierCost. The callback captures nothing, so it does not depend on this window
    // still existing when the advert ends.
    MyAdManager::Instance().ShowRewardAD(AdType::AddSoldier,
                                         [] { Send::SendMsg(SendType::AddSoldier, Payload(0.0)); });
}

void BattleWindow::OnGoldChange(const Payload&) {
    RefreshBtn();
}

void BattleWindow::OnUseProp(const Payload&) {
    for (const auto& prop : btnProps) prop->Refresh();
}

bool BattleWindow::GuideShown() const {
    return guideParentTr && guideParentTr->ActiveSelf();
}

void BattleWindow::ShowGuide(bool show) {
    Util::SetExpandActive(guideParentTr, show);
}

// Projects the target through the battle camera to a point local to the canvas, then turns that
// into a world position, which is what SetPosition on the guide nodes takes. Without the UI root,
// the canvas or the camera it falls back to the target's own position.
glm::vec3 BattleWindow::UiPoint(const engine::Node& target) const {
    if (!UIRootTwoD::HasInstance() || !CameraCtrl::HasInstance()) return target.Position();
    const UIRootTwoD& root = UIRootTwoD::Instance();
    const CameraCtrl& director = CameraCtrl::Instance();
    const engine::Camera* camera = director.game_camera ? director.game_camera->m_camera : nullptr;
    if (!root.normalCanvas || !camera) return target.Position();
    engine::Node* canvas = root.normalCanvas->GetNode();
    const auto* rect = canvas->GetComponent<engine::RectTransform>();
    return canvas->TransformPoint(
        ToolMgr::WorldPosToUI(target.Position(), *camera, rect ? rect->Size() : glm::vec2(0.0f)));
}

void BattleWindow::FadeInBackdrop() {
    if (!maskBg) return;
    // A fade still running from an earlier step would compete for the same alpha.
    m_fadeTw.Kill();
    m_fadeTw = engine::DoFade(*maskBg, GuideAlpha, 1.0f);
}

void BattleWindow::PutFingerOnMask() {
    if (finger && mask) finger->SetPosition(mask->GetNode()->Position());
}

void BattleWindow::OnCheckTutorial(const Payload& _objs) {
    const TutorialType step = TutorialMgr::Instance().CurTutorialType;
    // The step comes from TutorialMgr, not from the message; the payload only adds an optional
    // node to point at.
    engine::Node* target = _objs.Count() > 0 ? _objs.Get<engine::Node*>(0) : nullptr;
    switch (step) {
    case TutorialType::SelectLine1:
    case TutorialType::SelectLine2:
        Util::SetText(txtGuide, SelectHint);
        if (!target || !mask) {
            ShowGuide(false);
            return;
        }
        // An unfinished slide from a merge step would keep moving the frame away from the position
        // set below.
        m_maskTw.Kill();
        Util::SetAlpha(maskBg, 0.0f);
        mask->GetNode()->SetPosition(UiPoint(*target));
        ShowGuide(true);
        PutFingerOnMask();
        Util::SetExpandActive(finger, true);
        FadeInBackdrop();
        return;
    case TutorialType::MergeSoldier1:
    case TutorialType::MergeSoldier2:
        Util::SetText(txtGuide, MergeHint);
        if (!target || !mask) {
            ShowGuide(false);
            return;
        }
        // The finger stays hidden while the frame slides and is put on it at the end. The target's
        // position is read once, so later movement is not followed. The guide is not switched on
        // here, so this step relies on an earlier one having shown it.
        Util::SetExpandActive(finger, false);
        m_maskTw.Kill();
        m_maskTw = engine::DoMove(*mask->GetNode(), UiPoint(*target), 0.3f).OnComplete([this] {
            PutFingerOnMask();
            Util::SetExpandActive(finger, true);
        });
        return;
    case TutorialType::BuySoldier: {
        Util::SetText(txtGuide, BuyHint);
        if (!mask || !btnAddSoldier) return;
        m_maskTw.Kill();
        Util::SetAlpha(maskBg, 0.0f);
        // With a centred pivot the frame grows evenly around the button's position when it takes
        // the button's size. The button is already on the interface, so UiPoint is not needed.
        mask->SetPivot({0.5f, 0.5f});
        if (const auto* button = btnAddSoldier->GetNode()->GetComponent<engine::RectTransform>())
            mask->SetSizeDelta(button->Size());
        mask->GetNode()->SetPosition(btnAddSoldier->GetNode()->Position());
        PutFingerOnMask();
        Util::SetExpandActive(finger, true);
        ShowGuide(true);
        FadeInBackdrop();
        return;
    }
    case TutorialType::None:
        ShowGuide(false);
        return;
    }
}
