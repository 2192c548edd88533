#include "RunEndFixture.h"

#include "battle/CarView.h"
#include "core/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "logic/CarInfo.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "ui/MainWindow.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class UiUpgradeWindow : public RunEndFixture {
protected:
    void Open(double diamonds = 0.0) {
        BootHome(diamonds);
        MainWindow::Instance()->btnUpgrade->onClick.Invoke();
        Seconds(0.6f);
        ASSERT_TRUE(IsOpen("UpgradeWindow"));
    }
    void Close() {
        Upgrade().btnClose->onClick.Invoke();
        Seconds(0.6f);
    }
    static UpgradeCard& Card(std::size_t i) { return *Upgrade().UpgradeItems.at(i); }
    static GameInfo& Info() { return *LevelMgr::GetGameInfo(); }
    static engine::PointerEventData At(float x) {
        engine::PointerEventData d;
        d.position = {x, 300.0f};
        return d;
    }
    static float Angle() { return Upgrade().ShownParent()->LocalEulerAngles().y; }
};

TEST_F(UiUpgradeWindow, ListsStartingGoldTheBusAndEveryGunWithLockedGunsCovered) {
    Open();
    ASSERT_EQ(Upgrade().UpgradeItems.size(), 2u + static_cast<std::size_t>(Info().AllSoldierInfoCount()));
    EXPECT_EQ(Card(0).txtTitle->GetText(), "Starting Gold");
    EXPECT_EQ(Card(1).txtTitle->GetText(), "Bus");
    EXPECT_EQ(Card(2).txtTitle->GetText(), "Pistol");
    EXPECT_EQ(Card(2).txtStrength->GetText(), "150% \u2192 200%") << "gun level 1 at 0.5 a level";
    // Guns of level 0 are merged into being in a run, not bought.
    UpgradeCard& locked = Card(4);
    ASSERT_EQ(locked.Info->CurLevel(), 0);
    EXPECT_EQ(locked.txtTitle->GetText(), "?????");
    EXPECT_EQ(locked.txtCost->GetText(), "???");
    EXPECT_TRUE(locked.lockMaskTr->ActiveSelf());
    EXPECT_TRUE(locked.unActiveTr->ActiveSelf());
    EXPECT_FALSE(Card(2).lockMaskTr->ActiveSelf());
    EXPECT_EQ(Upgrade().txtLv->GetText(), "Level." + std::to_string(Info().CurLevel()));
}

// What a purchase brings, before it is made: the value now and the value of the next level.
TEST_F(UiUpgradeWindow, CardsShowTheValueNowAndAfterTheNextLevel) {
    Open(100000);
    struct Case {
        std::size_t card;
        const char* before;
        const char* after;
    };
    const std::size_t gun = 2;
    const int gunLevel = Card(gun).Info->CurLevel();
    ASSERT_EQ(Card(1).Info->CurLevel(), 1);
    ASSERT_EQ(Card(0).Info->CurLevel(), 1);
    ASSERT_EQ(gunLevel, 1);
    for (const Case& c :
         {Case{0, "100 \u2192 125", "125 \u2192 150"}, Case{1, "200 \u2192 220", "220 \u2192 240"},
          Case{gun, "150% \u2192 200%", "200% \u2192 250%"}}) {
        EXPECT_EQ(Card(c.card).txtStrength->GetText(), c.before) << c.card;
        Card(c.card).btnUpgrade->onClick.Invoke();
        EXPECT_EQ(Card(c.card).txtStrength->GetText(), c.after) << c.card;
    }
    // A locked gun promises nothing; past the last level that has a price, only the value stays.
    EXPECT_EQ(Card(4).txtStrength->GetText(), "100%");
    Card(1).Info->SetCurLevel(BaseInfo::kMaxLevel + 1);
    Card(1).Refresh();
    EXPECT_EQ(Card(1).txtStrength->GetText(),
              NumberFormat::Format(static_cast<CarInfo*>(Card(1).Info)->GetMaxHp(), "0"));
}

// The preview is the battle's bus without what the battle shows on it now and then: the lanes'
// selection and queue overlays stay off.
TEST_F(UiUpgradeWindow, ThePreviewBusDrawsNoLaneOverlays) {
    Open();
    const auto select = engine::Material::Load("Materials/LaneSelect");
    const auto queue = engine::Material::Load("Materials/LaneQueue");
    ASSERT_TRUE(select && queue);
    ASSERT_FALSE(Upgrade().carMocelList.empty());
    std::vector<engine::MeshRenderer*> parts;
    // Drawn whenever its model is shown: every node from the part up to the model is active.
    const auto drawn = [](const engine::Node* part, const engine::Node* model) {
        for (const engine::Node* n = part; n && n != model; n = n->Parent())
            if (!n->ActiveSelf()) return false;
        return true;
    };
    for (engine::Node* model : Upgrade().carMocelList) {
        parts.clear();
        model->GetComponentsInChildren(parts, true);
        ASSERT_FALSE(parts.empty()) << model->Name();
        for (const engine::MeshRenderer* part : parts) {
            if (!drawn(part->GetNode(), model)) continue;
            EXPECT_NE(part->SharedMaterial(), select) << model->Name() << "/" << part->GetNode()->Name();
            EXPECT_NE(part->SharedMaterial(), queue) << model->Name() << "/" << part->GetNode()->Name();
        }
    }
}

TEST_F(UiUpgradeWindow, OpeningAgainShowsTheSameCardsReusingTheirObjects) {
    Open();
    std::vector<engine::Node*> first;
    for (UpgradeCard* card : Upgrade().UpgradeItems) first.push_back(card->ItemGo);
    Close();
    EXPECT_TRUE(Upgrade().UpgradeItems.empty());
    EXPECT_EQ(Upgrade().Cache.size(), first.size());
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
    std::vector<engine::Node*> second;
    for (UpgradeCard* card : Upgrade().UpgradeItems) second.push_back(card->ItemGo);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Card(1).txtTitle->GetText(), "Bus");
}

TEST_F(UiUpgradeWindow, APurchaseTakesItsPriceAndOneDiamondShortBuysNothing) {
    Open();
    struct Case {
        std::size_t card;
        bool oneShort;
    };
    for (const Case c :
         {Case{0, true}, Case{0, false}, Case{1, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
        UpgradeCard& card = Card(c.card);
        const std::string at = "card " + std::to_string(c.card) + (c.oneShort ? ", one short" : "");
        // Diamonds are whole: the shown price is the one to have.
        const double price = card.Info->GetUpgradeCost();
        const double shown = std::stod(card.txtCost->GetText());
        EXPECT_DOUBLE_EQ(shown, std::round(price)) << at;
        const double start = std::ceil(price) - (c.oneShort ? 1.0 : 0.0);
        const int level = card.Info->CurLevel();
        CurrencyMgr::Instance().SetDiamond(start);
        EXPECT_EQ(card.unActiveTr->ActiveSelf(), c.oneShort) << at;
        card.btnUpgrade->onClick.Invoke();
        card.btnUpgrade->onClick.Invoke(); // the second tap of a double tap finds too few diamonds
        EXPECT_EQ(card.Info->CurLevel() - level, c.oneShort ? 0 : 1) << at;
        EXPECT_NEAR(Diamond(), c.oneShort ? start : start - price, 0.5) << at;
        EXPECT_TRUE(card.unActiveTr->ActiveSelf()) << at;
    }
}

TEST_F(UiUpgradeWindow, ALockedGunCannotBeBoughtWhateverTheDiamonds) {
    Open(1e6);
    UpgradeCard& locked = Card(4);
    locked.btnUpgrade->onClick.Invoke();
    EXPECT_EQ(locked.Info->CurLevel(), 0);
    EXPECT_DOUBLE_EQ(Diamond(), 1e6);
}

TEST_F(UiUpgradeWindow, ABusUpgradeAcrossAModelStepRebuildsTheBusOnceOnClose) {
    Open();
    CarInfo& car = *Info().CarInfo;
    const CarView* before = &Car();
    Close(); // nothing bought: the same bus
    EXPECT_EQ(&Car(), before);

    car.SetCurLevel(car.step - 1);
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
    Seconds(0.6f);
    CurrencyMgr::Instance().SetDiamond(std::ceil(car.GetUpgradeCost()));
    Card(1).btnUpgrade->onClick.Invoke();
    ASSERT_EQ(car.GetStepIndex(), 2);
    EXPECT_EQ(&Car(), before); // rebuilt on close, not at once
    Upgrade().btnClose->onClick.Invoke();
    Upgrade().btnClose->onClick.Invoke();
    Seconds(0.6f);
    EXPECT_FALSE(IsOpen("UpgradeWindow"));
    EXPECT_EQ(Car().GetNode()->Name().rfind("Car_2", 0), 0u) << Car().GetNode()->Name();
    // The preview shows the same step's model.
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
    Card(1).btnSelect->onClick.Invoke();
    EXPECT_FALSE(Upgrade().carMocelList.at(0)->ActiveSelf());
    EXPECT_TRUE(Upgrade().carMocelList.at(1)->ActiveSelf());
}

TEST_F(UiUpgradeWindow, DraggingTurnsThePreviewAndAFastReleaseCoastsDownToAStop) {
    Open();
    Card(2).btnSelect->onClick.Invoke(); // a gun: turns about its up axis, one rotateScale per pixel
    EXPECT_FLOAT_EQ(Angle(), 0.0f);
    UpgradeWindow& w = Upgrade();
    w.OnPointerDown(At(100));
    Tick();
    w.OnDrag(At(200));
    EXPECT_NEAR(std::remainder(Angle() + 30.0f, 360.0f), 0.0f,
                0.01f); // dragging right turns it the negative way
    // The last drag's speed decides the release: exactly minSpeed does not coast.
    w.velocitySpeed = w.minSpeed;
    w.OnPointerUp(At(200));
    EXPECT_FALSE(w.isInertia);

    w.OnPointerDown(At(200));
    w.velocitySpeed = 100.0f;
    w.OnPointerUp(At(200));
    ASSERT_TRUE(w.isInertia);
    Seconds(1.0f);
    EXPECT_NEAR(w.velocitySpeed, 20.0f, 0.5f);
    Seconds(1.8f);
    EXPECT_TRUE(w.isInertia);
    Seconds(0.2f);
    EXPECT_FALSE(w.isInertia);
    EXPECT_FLOAT_EQ(w.velocitySpeed, 0.0f);
}

TEST_F(UiUpgradeWindow, SelectingAnotherItemStartsItsPreviewFromAngleZero) {
    Open();
    UpgradeWindow& w = Upgrade();
    Card(2).btnSelect->onClick.Invoke();
    Seconds(1.0f); // idle turning
    EXPECT_GT(std::abs(std::remainder(Angle(), 360.0f)), 5.0f);
    Card(3).btnSelect->onClick.Invoke();
    EXPECT_NEAR(Angle(), 0.0f, 0.01f);
    EXPECT_TRUE(w.gunModelList.at(1)->ActiveSelf());
    EXPECT_FALSE(w.gunModelList.at(0)->ActiveSelf());
    EXPECT_FALSE(w.MoneyModelParent->Parent()->ActiveSelf());
    EXPECT_TRUE(w.GunModelParent->Parent()->ActiveSelf());
}

TEST_F(UiUpgradeWindow, ClosingDuringADragLeavesNoDragBehind) {
    Open();
    Upgrade().OnPointerDown(At(100));
    Close();
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
    EXPECT_FALSE(Upgrade().isDrag);
    Upgrade().OnDrag(At(400)); // a drag that was not pressed here turns nothing
    EXPECT_NEAR(std::remainder(Upgrade().ShownParent()->LocalEulerAngles().y, 360.0f), 0.0f, 0.01f);
}

} // namespace
