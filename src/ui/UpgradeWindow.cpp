/*
 * Runs the diamond upgrade screen: it slides in, fills a column with reused cards, previews one
 * record as a 3D model and slides out. OnPreOpen deals the cards and selects the gold record;
 * after that a card's callback leads to RefreshModel, which sets selectType and selectInfo and
 * redraws the preview. The pointer handlers share isDrag, isInertia and velocitySpeed with Update,
 * which chooses each frame between coasting, idle turning and leaving the model to the finger.
 * InitCtrl has to come first, since the other methods work on the nodes it finds.
 */
#include "ui/UpgradeWindow.h"

#include "battle/GameViewMgr.h"
#include "core/NumberFormat.h"
#include "core/Send.h"
#include "engine/assets/Assets.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "logic/CarInfo.h"
#include "logic/CurrencyMgr.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/SoldierInfo.h"
#include "logic/ToolMgr.h"
#include "logic/Util.h"
#include "refdata/RefSoldier.h"

#include <cmath>

namespace {

// A missing parent gives an empty list, which ShowOnly then takes as nothing to switch.
std::vector<engine::Node*> ChildrenOf(engine::Node* parent) {
    std::vector<engine::Node*> list;
    if (parent)
        for (engine::Node* child : parent->Children()) list.push_back(child);
    return list;
}

// Shows only the model at `index`; an index past the list shows the last one.
void ShowOnly(const std::vector<engine::Node*>& models, int index) {
    if (models.empty()) return;
    // An index below 0 is lifted as well: a bus at step 0 asks for model -1 and gets model 0.
    const int shown = std::clamp(index, 0, static_cast<int>(models.size()) - 1);
    for (std::size_t i = 0; i < models.size(); ++i)
        Util::SetExpandActive(models[i], static_cast<int>(i) == shown);
}

} // namespace

// The slide's completion and the DiamondChange message both hold a plain pointer to this window,
// so neither may outlive it.
UpgradeWindow::~UpgradeWindow() {
    diamondTw.Kill();
    m_slide.Kill();
    Send::UnregisterMsg(SendType::DiamondChange, this, &UpgradeWindow::OnDiamondChange);
}

void UpgradeWindow::InitCtrl() {
    rectTr = GetNode()->GetComponent<engine::RectTransform>();
    btnClose = Control<engine::Button>("Root/BG/But_close");
    txtDiamond = Control<engine::Text>("Root/Currency/Diamond/Text");
    imgDiamond = Control<engine::UiImage>("Root/Currency/Diamond/icon");
    btnAddDiamond = Control<engine::Button>("Root/Currency/Diamond/add");
    // Diamonds are earned in runs and the city; there is no shop to send the "+" to.
    if (btnAddDiamond) Util::SetExpandActive(btnAddDiamond->GetNode(), false);
    sortRect = Control<engine::RectTransform>("Root/BG/Image/Sorting");
    m_layout = Control<engine::VerticalLayoutGroup>("Root/BG/Image/Sorting");
    m_scroll = Control<engine::ScrollRect>("Root/BG/Image");
    upgradeCardPrefab = ChildNode("Root/BG/Image/Sorting/Upgrade Project");
    // Only the pattern for the clones: it stays hidden, and AddCard switches on each copy.
    Util::SetExpandActive(upgradeCardPrefab, false);
    etCtrl = Control<engine::PointerEventTrigger>("Root/Exhibit");
    MoneyModelParent = ChildNode("Root/Exhibit/MoneyParent/Money");
    CarModelParent = ChildNode("Root/Exhibit/CarParent/Car");
    GunModelParent = ChildNode("Root/Exhibit/GunParent/Gun");
    // The child order matters, as RefreshModel picks a model by its position in these lists.
    carModelList = ChildrenOf(CarModelParent);
    gunModelList = ChildrenOf(GunModelParent);
    txtLv = Control<engine::Text>("Root/Exhibit/Image (2)/txtLv");
    imgAttrIcon = Control<engine::UiImage>("Root/Exhibit/Image (2)/Attr");
    txtAttr = Control<engine::Text>("Root/Exhibit/Image (2)/Attr/Text");
    upgradePS = Control<engine::ParticleSystem>("Root/Level_up 1");
}

void UpgradeWindow::OnPreOpen() {
    m_closing = false;
    RefreshDiamond(true);
    m_slide.Kill();
    const float width = rectTr ? rectTr->Size().x : 0.0f;
    GetNode()->SetLocalPosition({width, 0.0f, 0.0f});
    m_slide =
        engine::DoLocalMoveX(*GetNode(), 0.0f, SlideTime).SetEase(engine::Ease::Linear).BindTo(*GetNode());

    ClearAllItems();
    GameInfo* info = LevelMgr::GetGameInfo();
    if (info) {
        AddCard(info, UpgradeType::Gold);
        // The gold record may still be selected from the last opening; without this RefreshModel
        // would take it for a repeat and return early.
        selectInfo = nullptr;
        RefreshModel(UpgradeType::Gold, info, false);
        AddCard(info->CarInfo.get(), UpgradeType::Car);
        // The step at opening, which OnBtnCloseClick compares with the step at closing.
        preCarIndex = info->CarInfo->GetStepIndex();
        // Gun records are numbered from 1, so the count itself is the last valid number.
        for (int lv = 1; lv <= info->AllSoldierInfoCount(); ++lv)
            AddCard(info->GetSoldierInfo(lv), UpgradeType::Gun);
    }
    // The cards have just been added and reordered, so the column is laid out before the scroll
    // position is set.
    if (m_layout) m_layout->SetLayoutVertical();
    if (m_scroll) m_scroll->SetScroll(0.0f);
}

// The listener ids are kept because ClearMsg removes by id. A window without the exhibit trigger
// still gets its close button and diamond updates, so those are bound before the early return.
void UpgradeWindow::InitMsg() {
    Send::RegisterMsg(SendType::DiamondChange, this, &UpgradeWindow::OnDiamondChange);
    if (btnClose) m_closeListener = btnClose->onClick.AddListener([this] { OnBtnCloseClick(); });
    if (!etCtrl) return;
    using Kind = engine::PointerEventKind;
    m_downListener = etCtrl->AddListener(Kind::PointerDown, [this](const auto& d) { OnPointerDown(d); });
    m_dragListener = etCtrl->AddListener(Kind::Drag, [this](const auto& d) { OnDrag(d); });
    m_upListener = etCtrl->AddListener(Kind::PointerUp, [this](const auto& d) { OnPointerUp(d); });
}

void UpgradeWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::DiamondChange, this, &UpgradeWindow::OnDiamondChange);
    if (btnClose) btnClose->onClick.RemoveListener(m_closeListener);
    if (!etCtrl) return;
    using Kind = engine::PointerEventKind;
    etCtrl->RemoveListener(Kind::PointerDown, m_downListener);
    etCtrl->RemoveListener(Kind::Drag, m_dragListener);
    etCtrl->RemoveListener(Kind::PointerUp, m_upListener);
}

void UpgradeWindow::OnClose() {
    // If the release is missed because the window closes under a held finger, a leftover flag
    // would stop the idle turn at the next opening.
    isDrag = false;
    BaseWindow::OnClose();
    ClearAllItems();
}

// Takes the card that has waited longest in Cache and clones a new one only when none waits. The
// card returned is in neither Cache nor UpgradeItems until AddCard lists it; null means there is
// no pattern or the clone failed.
UpgradeCard* UpgradeWindow::GetUpgradeItem() {
    if (!Cache.empty()) {
        UpgradeCard* card = Cache.front();
        Cache.pop_front();
        return card;
    }
    if (!upgradeCardPrefab) return nullptr;
    engine::Node* copy = engine::Assets::Clone(*upgradeCardPrefab, upgradeCardPrefab->Parent());
    if (!copy) return nullptr;
    // Cards come back from the cache in the order they were made, so a card's number is its place in the
    // list (0 starting gold, 1 the bus, then the guns) and scripts can tap it by name.
    copy->SetName("Upgrade Project " + std::to_string(m_cards.size()));
    m_cards.push_back(std::make_unique<UpgradeCard>(*copy));
    return m_cards.back().get();
}

void UpgradeWindow::AddCard(BaseInfo* info, UpgradeType type) {
    if (!info) return;
    UpgradeCard* card = GetUpgradeItem();
    if (!card) return;
    Util::SetExpandActive(card->ItemGo, true);
    // A reused card still has its old place among the siblings; moving it last makes the node
    // order follow the order of the AddCard calls.
    card->ItemGo->SetAsLastSibling();
    card->SetData(info, type, [this](UpgradeType t, BaseInfo* i, bool up) { RefreshModel(t, i, up); });
    UpgradeItems.push_back(card);
}

// Hides the cards and keeps them for the next opening instead of destroying them.
void UpgradeWindow::ClearAllItems() {
    for (UpgradeCard* card : UpgradeItems) {
        Util::SetExpandActive(card->ItemGo, false);
        Cache.push_back(card);
    }
    UpgradeItems.clear();
}

void UpgradeWindow::RefreshDiamond(bool isDoNum) {
    const CurrencyMgr& currency = CurrencyMgr::Instance();
    const std::string s = ToolMgr::CounterText(currency.Diamond());
    if (txtDiamond) {
        if (isDoNum) {
            // A count still running from the previous change would go on writing to the same
            // label.
            diamondTw.Kill();
            diamondTw = ToolMgr::DoCounter(txtDiamond, currency.LastDiamond, currency.Diamond(), CountUpTime,
                                           engine::Ease::Linear);
        } else {
            txtDiamond->SetText(s);
        }
        // Sized for the final text, not the counting one: 4 characters give a box of 80 by 35 from
        // the start of the count.
        if (auto* rect = txtDiamond->GetRectTransform())
            rect->SetSizeDelta({20.0f * static_cast<float>(s.size()), 35.0f});
    }
    for (UpgradeCard* card : UpgradeItems) card->RefreshCost();
}

engine::Node* UpgradeWindow::ShownParent() const {
    switch (selectType) {
    case UpgradeType::Gold:
        return MoneyModelParent;
    case UpgradeType::Car:
        return CarModelParent;
    case UpgradeType::Gun:
        return GunModelParent;
    }
    return nullptr;
}

// Selecting the shown record again does nothing, so its turn goes on undisturbed. An upgrade of it
// does pass, to redraw level, value and model, but keeps the angle.
void UpgradeWindow::RefreshModel(UpgradeType type, BaseInfo* info, bool isUpgrade) {
    if (!info) return;
    if (info == selectInfo && !isUpgrade) return;
    // A new record starts unturned and at idle speed; a coast begun on the previous model must not
    // carry over.
    if (info != selectInfo) {
        isInertia = false;
        velocitySpeed = 0.0f;
        // Set ahead of ShownParent, which reads it: the angle to reset is that of the new kind.
        selectType = type;
        if (engine::Node* parent = ShownParent()) parent->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    selectType = type;
    selectInfo = info;
    switch (type) {
    case UpgradeType::Gun: {
        const auto* gun = static_cast<const SoldierInfo*>(info);
        // Soldier ids count from 1 and models from 0, so id 3 shows model 2. A record without its
        // table row shows the first model.
        ShowOnly(gunModelList, gun->refSoldier ? gun->refSoldier->SoldierId - 1 : 0);
        Util::SetSprite(imgAttrIcon, "blades", "UI", false);
        Util::SetText(txtAttr, NumberFormat::Format(info->GetStrength(-1), "0%"));
        break;
    }
    case UpgradeType::Car: {
        const auto* car = static_cast<const CarInfo*>(info);
        ShowOnly(carModelList, car->GetStepIndex() - 1);
        Util::SetSprite(imgAttrIcon, "hp", "UI", false);
        Util::SetText(txtAttr, NumberFormat::Format(car->GetMaxHp(), "0"));
        break;
    }
    case UpgradeType::Gold:
        Util::SetSprite(imgAttrIcon, "coin_47", "UI", false);
        Util::SetText(txtAttr, NumberFormat::DoubleText(static_cast<const GameInfo*>(info)->GetStartCoin()));
        break;
    }
    Util::SetText(txtLv, "Level." + std::to_string(info->CurLevel()));
    // What is switched is the node above each model parent, and just one of the three stays on.
    Util::SetExpandActive(MoneyModelParent ? MoneyModelParent->Parent() : nullptr, type == UpgradeType::Gold);
    Util::SetExpandActive(CarModelParent ? CarModelParent->Parent() : nullptr, type == UpgradeType::Car);
    Util::SetExpandActive(GunModelParent ? GunModelParent->Parent() : nullptr, type == UpgradeType::Gun);
    if (isUpgrade && upgradePS) upgradePS->Play();
}

// m_closing stays set until the next OnPreOpen, so a second tap during the slide can't restart it.
void UpgradeWindow::OnBtnCloseClick() {
    if (m_closing) return;
    m_closing = true;
    if (const GameInfo* info = LevelMgr::GetGameInfo();
        info && info->CarInfo->GetStepIndex() != preCarIndex) {
        // The battle's bus is rebuilt only when its step has changed; levels bought within one
        // step leave it alone.
        preCarIndex = info->CarInfo->GetStepIndex();
        GameViewMgr::Instance().InitCar();
    }
    m_slide.Kill();
    // A tap during the entry slide puts the window in its full place first, so the exit covers the
    // whole width in SlideTime.
    GetNode()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    const float width = rectTr ? rectTr->Size().x : 0.0f;
    m_slide = engine::DoLocalMoveX(*GetNode(), width, SlideTime)
                  .SetEase(engine::Ease::Linear)
                  .BindTo(*GetNode())
                  .OnComplete([this] { CloseWindow(); });
}

// Stops any coast and takes the base of the drag: startPos and startAngle hold until the next
// press, while lastDragPosition and lastDragTime move on with each event and serve only the speed.
void UpgradeWindow::OnPointerDown(const engine::PointerEventData& data) {
    isInertia = false;
    isDrag = true;
    startPos = glm::vec3(data.position, 0.0f);
    lastDragPosition = data.position;
    lastDragTime = static_cast<float>(engine::Time::Now());
    velocitySpeed = 0.0f;
    if (engine::Node* parent = ShownParent()) startAngle = parent->LocalEulerAngles();
}

void UpgradeWindow::OnDrag(const engine::PointerEventData& data) {
    if (!isDrag) return;
    const float t = static_cast<float>(engine::Time::Now());
    // Two events at the same time would divide by zero, so the earlier speed is kept. A move of 10
    // units in 0.02 s gives 10 * 0.3 / 0.02 = 150 degrees a second.
    if (t - lastDragTime > 0.0f)
        velocitySpeed = (data.position.x - lastDragPosition.x) * rotateScale / (t - lastDragTime);
    lastDragPosition = data.position;
    lastDragTime = t;
    // Measured from the press, so rounding doesn't add up over a long drag. Moving 100 units right
    // gives -30 degrees.
    const float d = (startPos.x - data.position.x) * rotateScale;
    engine::Node* parent = ShownParent();
    if (!parent) return;
    const glm::vec3 turn =
        selectType == UpgradeType::Car ? glm::vec3(0.0f, 0.0f, d) : glm::vec3(0.0f, d, 0.0f);
    parent->SetLocalEulerAngles(startAngle + turn);
}

void UpgradeWindow::OnPointerUp(const engine::PointerEventData&) {
    isDrag = false;
    if (std::abs(velocitySpeed) > minSpeed) isInertia = true;
}

void UpgradeWindow::Spin(float speed, float deltaTime) {
    engine::Node* parent = ShownParent();
    if (!parent) return;
    // The same axes as in OnDrag, z for the bus and y for the others, or the model would change
    // its way of turning on release.
    const glm::vec3 axis =
        selectType == UpgradeType::Car ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // The minus matches OnDrag, where a move to the right has a positive speed and a negative
    // angle. Gold turns twice as fast, so an idle speed of 10 becomes 20 degrees a second.
    const float degrees = -speed * deltaTime * (selectType == UpgradeType::Gold ? 2.0f : 1.0f);
    parent->Rotate(axis, degrees, engine::Space::Self);
}

void UpgradeWindow::Update() {
    if (!hasOpen) return;
    const float dt = engine::Time::DeltaTime();
    if (isInertia) {
        Spin(velocitySpeed, dt);
        // dampingFactor is the share of speed left after one second, at any frame rate: 150 falls
        // to 30 after 1 s, to 6 after 2 s, and below minSpeed soon after 3 s.
        velocitySpeed *= std::pow(dampingFactor, dt);
        if (std::abs(velocitySpeed) < minSpeed) {
            velocitySpeed = 0.0f;
            isInertia = false;
        }
    } else if (!isDrag) {
        Spin(IdleSpeed, dt);
    }
}

void UpgradeWindow::OnDiamondChange(const Payload&) {
    RefreshDiamond(true);
}
