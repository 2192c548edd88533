/*
 * Drives the upgrade window through its own buttons and pointer handlers, then reads the result
 * from its cards, its preview models and the player's data. Tests reach the window from the home
 * screen with Open(), since the card list is filled while the window is open and emptied when it
 * closes. Levels live in the shared GameInfo and diamonds in CurrencyMgr; tests set both directly
 * to reach a price or a limit, then buy by invoking a card's button. The last tests stay on the
 * home screen, whose badges depend on the same levels and diamonds.
 */
#include "RunEndFixture.h"

#include "battle/CarView.h"
#include "core/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "logic/BuildInfo.h"
#include "logic/CarInfo.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/SoldierInfo.h"
#include "ui/MainWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class UiUpgradeWindow : public RunEndFixture {
protected:
    // Goes through the home screen's button, so the way into the window is tested too. It returns
    // void because ASSERT_TRUE can only be used in a function that does.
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
    // Index 0 is the starting gold, 1 the bus, and the guns follow from 2. at() throws for a card
    // that is not there, as after Close(), which leaves the list empty.
    static UpgradeCard& Card(std::size_t i) { return *Upgrade().UpgradeItems.at(i); }
    static GameInfo& Info() { return *LevelMgr::GetGameInfo(); }
    // The height is fixed, so two of these points differ by a horizontal move only.
    static engine::PointerEventData At(float x) {
        engine::PointerEventData d;
        d.position = {x, 300.0f};
        return d;
    }
    // Reads the parent that is shown at the time of the call, so it follows a change of selection.
    // A turn of -30 degrees may come back as 330, which is why the tests compare through
    // std::remainder with 360.
    static float Angle() { return Upgrade().ShownParent()->LocalEulerAngles().y; }
};

TEST_F(UiUpgradeWindow, ListsStartingGoldTheBusAndEveryGunWithLockedGunsCovered) {
    Open();
    // The two extra cards are the starting gold and the bus; locked guns are counted as well.
    ASSERT_EQ(Upgrade().UpgradeItems.size(), 2u + static_cast<std::size_t>(Info().AllSoldierInfoCount()));
    EXPECT_EQ(Card(0).txtTitle->GetText(), "Starting Gold");
    EXPECT_EQ(Card(1).txtTitle->GetText(), "Bus");
    EXPECT_EQ(Card(2).txtTitle->GetText(), "Pistol");
    EXPECT_EQ(Card(2).txtStrength->GetText(), "200% \u2192 300%") << "gun level 1 at 1 a level";
    // Guns of level 0 are merged into being in a run, not bought.
    UpgradeCard& locked = Card(4);
    // The third gun has to start out locked, or the checks below would look at an ordinary card.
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
    // Enough diamonds for the three purchases below, so that only the texts are under test.
    Open(100000);
    struct Case {
        std::size_t card;
        const char* before;
        const char* after;
    };
    const std::size_t gun = 2;
    const int gunLevel = Card(gun).Info->CurLevel();
    // The expected texts hold from level 1 only: gold gains 25 a level, the bus 20 and the gun 100
    // points of percentage.
    ASSERT_EQ(Card(1).Info->CurLevel(), 1);
    ASSERT_EQ(Card(0).Info->CurLevel(), 1);
    ASSERT_EQ(gunLevel, 1);
    for (const Case& c :
         {Case{0, "100 \u2192 125", "125 \u2192 150"}, Case{1, "200 \u2192 220", "220 \u2192 240"},
          Case{gun, "200% \u2192 300%", "300% \u2192 400%"}}) {
        EXPECT_EQ(Card(c.card).txtStrength->GetText(), c.before) << c.card;
        // The purchase moves the old right-hand value to the left: "100 → 125" becomes "125 →
        // 150". The text is read with no frame in between, so the card must redraw within the
        // click.
        Card(c.card).btnUpgrade->onClick.Invoke();
        EXPECT_EQ(Card(c.card).txtStrength->GetText(), c.after) << c.card;
    }
    // A locked gun promises nothing; past the last level that has a price, only the value stays.
    EXPECT_EQ(Card(4).txtStrength->GetText(), "100%");
    // The level is set directly, not bought, so the card is refreshed by hand before its text is
    // read. The cast below relies on card 1 being the bus.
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
    // Both materials must load: against a null one, the comparisons below would pass for any part
    // that has a material.
    ASSERT_TRUE(select && queue);
    ASSERT_FALSE(Upgrade().carModelList.empty());
    std::vector<engine::MeshRenderer*> parts;
    // Drawn whenever its model is shown: every node from the part up to the model is active.
    const auto drawn = [](const engine::Node* part, const engine::Node* model) {
        // Stops before the model itself, whose own flag only says whether its step is the one on
        // show. Thus the parts of hidden models are checked as they would look once shown.
        for (const engine::Node* n = part; n && n != model; n = n->Parent())
            if (!n->ActiveSelf()) return false;
        return true;
    };
    for (engine::Node* model : Upgrade().carModelList) {
        parts.clear();
        model->GetComponentsInChildren(parts, true);
        // A model without mesh parts would pass the loop below with nothing checked.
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
    // Keeps the nodes, not the cards, because closing empties UpgradeItems and moves its entries
    // to Cache.
    std::vector<engine::Node*> first;
    for (UpgradeCard* card : Upgrade().UpgradeItems) first.push_back(card->ItemGo);
    Close();
    EXPECT_TRUE(Upgrade().UpgradeItems.empty());
    EXPECT_EQ(Upgrade().Cache.size(), first.size());
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
    std::vector<engine::Node*> second;
    for (UpgradeCard* card : Upgrade().UpgradeItems) second.push_back(card->ItemGo);
    // Compares the order as well: each position gets back the very object it had before.
    EXPECT_EQ(second, first);
    EXPECT_EQ(Card(1).txtTitle->GetText(), "Bus");
}

TEST_F(UiUpgradeWindow, APurchaseTakesItsPriceAndOneDiamondShortBuysNothing) {
    Open();
    struct Case {
        std::size_t card;
        bool oneShort;
    };
    // A case that is one short leaves the level alone, so the next case for the same card meets
    // the same price. Diamonds are set anew each time, so no case lives on what another left.
    for (const Case c :
         {Case{0, true}, Case{0, false}, Case{1, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
        UpgradeCard& card = Card(c.card);
        const std::string at = "card " + std::to_string(c.card) + (c.oneShort ? ", one short" : "");
        // Diamonds are whole: the shown price is the one to have.
        const double price = card.Info->GetUpgradeCost();
        const double shown = std::stod(card.txtCost->GetText());
        EXPECT_DOUBLE_EQ(shown, std::round(price)) << at;
        // A price of 200 gives 200 diamonds to start with, or 199 when one short. Rounding up
        // keeps the sum sufficient if the price has a fraction.
        const double start = std::ceil(price) - (c.oneShort ? 1.0 : 0.0);
        const int level = card.Info->CurLevel();
        CurrencyMgr::Instance().SetDiamond(start);
        // No frame passes after SetDiamond, so the card's cover has to follow the change at once.
        EXPECT_EQ(card.unActiveTr->ActiveSelf(), c.oneShort) << at;
        card.btnUpgrade->onClick.Invoke();
        card.btnUpgrade->onClick.Invoke(); // the second tap of a double tap finds too few diamonds
        EXPECT_EQ(card.Info->CurLevel() - level, c.oneShort ? 0 : 1) << at;
        // The tolerance of half a diamond leaves room for a fraction in the price.
        EXPECT_NEAR(Diamond(), c.oneShort ? start : start - price, 0.5) << at;
        // Covered in both cases: either the diamonds were short from the start, or the purchase
        // left less than one.
        EXPECT_TRUE(card.unActiveTr->ActiveSelf()) << at;
    }
}

TEST_F(UiUpgradeWindow, ALockedGunCannotBeBoughtWhateverTheDiamonds) {
    // A million diamonds rules out the price as the reason for the refusal.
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

    // One level below the step, so that a single purchase reaches it and GetStepIndex() becomes 2.
    car.SetCurLevel(car.step - 1);
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
    Seconds(0.6f);
    CurrencyMgr::Instance().SetDiamond(std::ceil(car.GetUpgradeCost()));
    Card(1).btnUpgrade->onClick.Invoke();
    ASSERT_EQ(car.GetStepIndex(), 2);
    EXPECT_EQ(&Car(), before); // rebuilt on close, not at once
    // Two taps with no frame between them: the second meets a window that is already closing and
    // must not disturb the first.
    Upgrade().btnClose->onClick.Invoke();
    Upgrade().btnClose->onClick.Invoke();
    Seconds(0.6f);
    EXPECT_FALSE(IsOpen("UpgradeWindow"));
    // rfind from position 0 can match only at the start, so this is a prefix test and allows the
    // name to go on after "Car_2". The address is not compared here, since the old bus may be gone
    // by now.
    EXPECT_EQ(Car().GetNode()->Name().rfind("Car_2", 0), 0u) << Car().GetNode()->Name();
    // The preview shows the same step's model.
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
    Card(1).btnSelect->onClick.Invoke();
    // The list counts from 0 and the step index from 1, so step 2 shows entry 1.
    EXPECT_FALSE(Upgrade().carModelList.at(0)->ActiveSelf());
    EXPECT_TRUE(Upgrade().carModelList.at(1)->ActiveSelf());
}

TEST_F(UiUpgradeWindow, DraggingTurnsThePreviewAndAFastReleaseCoastsDownToAStop) {
    Open();
    Card(2).btnSelect->onClick.Invoke(); // a gun: turns about its up axis, one rotateScale per pixel
    EXPECT_FLOAT_EQ(Angle(), 0.0f);
    UpgradeWindow& w = Upgrade();
    w.OnPointerDown(At(100));
    // This frame passes while the pointer is down; the angle checked after the drag leaves no room
    // for idle turning in it.
    Tick();
    w.OnDrag(At(200));
    // 100 pixels to the right give -30 degrees, so one pixel turns the model 0.3. Adding 30 brings
    // both -30 and 330 to a whole turn, whose remainder is 0.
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
    // 100 falls to 20 in the first second, a fifth of what it was. At that rate it is about 1.1
    // after 2.8 s and 0.8 after 3 s, so the two checks below enclose the moment it stops.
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
    // The remainder is the signed distance to the nearest whole turn, so its absolute value works
    // for either direction.
    EXPECT_GT(std::abs(std::remainder(Angle(), 360.0f)), 5.0f);
    Card(3).btnSelect->onClick.Invoke();
    // Read in the same frame as the selection, before idle turning can add to it.
    EXPECT_NEAR(Angle(), 0.0f, 0.01f);
    // Guns start at card 2, so card 3 shows gun model 1.
    EXPECT_TRUE(w.gunModelList.at(1)->ActiveSelf());
    EXPECT_FALSE(w.gunModelList.at(0)->ActiveSelf());
    EXPECT_FALSE(w.MoneyModelParent->Parent()->ActiveSelf());
    EXPECT_TRUE(w.GunModelParent->Parent()->ActiveSelf());
}

TEST_F(UiUpgradeWindow, ClosingDuringADragLeavesNoDragBehind) {
    Open();
    // Pressed and never released. Were isDrag to outlive the close, the next opening would begin
    // in the middle of a drag.
    Upgrade().OnPointerDown(At(100));
    Close();
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
    EXPECT_FALSE(Upgrade().isDrag);
    Upgrade().OnDrag(At(400)); // a drag that was not pressed here turns nothing
    // A press left over from x = 100 would make this a drag of 300 pixels, a turn of -90 degrees.
    EXPECT_NEAR(std::remainder(Upgrade().ShownParent()->LocalEulerAngles().y, 360.0f), 0.0f, 0.01f);
}

TEST_F(UiUpgradeWindow, TheDiamondCounterFitsAndOffersNoDeadButton) {
    Open(1234567);
    // Seven digits are still written out in full.
    EXPECT_EQ(Upgrade().txtDiamond->GetText(), "1234567");
    // Diamonds are not sold: the "+" that would sell them is not shown.
    ASSERT_NE(Upgrade().btnAddDiamond, nullptr);
    EXPECT_FALSE(Upgrade().btnAddDiamond->GetNode()->ActiveInHierarchy());
    CurrencyMgr::Instance().SetDiamond(12345678);
    Seconds(0.9f);
    // Eight digits are shortened: 12345678 is 12.345678 million, rounded to two decimals.
    EXPECT_EQ(Upgrade().txtDiamond->GetText(), "12.35M");
}

// The world-space box of a UI node's rectangle.
engine::UiRect Box(const engine::Node& node) {
    // Only two opposite corners are transformed, which is exact as long as the node is not
    // rotated. Sorting them afterwards keeps the size positive when a scale mirrors an axis.
    const engine::UiRect local = node.GetComponent<engine::RectTransform>()->Rect();
    const glm::vec3 a = node.TransformPoint(glm::vec3(local.min, 0.0f));
    const glm::vec3 b = node.TransformPoint(glm::vec3(local.Max(), 0.0f));
    const glm::vec2 min(std::min(a.x, b.x), std::min(a.y, b.y));
    return {min, glm::vec2(std::max(a.x, b.x), std::max(a.y, b.y)) - min};
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    // The comparisons are strict, so boxes that merely touch do not overlap: with one ending at x
    // = 10 and the other starting there, 10 < 10 fails.
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

TEST_F(UiUpgradeWindow, ALockedCardSaysHowItUnlocksClearOfItsTitleAndPrice) {
    Open();
    UpgradeCard& locked = Card(4);
    ASSERT_EQ(locked.Info->CurLevel(), 0);
    const engine::Node* hint = locked.lockMaskTr->Find("Text");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<engine::Text>()->GetText(), "Merge soldiers to unlock");
    // It takes the strength's row; the title and the price keep theirs.
    EXPECT_FALSE(locked.txtStrength->GetNode()->ActiveSelf());
    EXPECT_TRUE(Card(2).txtStrength->GetNode()->ActiveSelf());
    // Boxes are compared in world space because these nodes need not share a parent.
    for (const engine::Node* other : {locked.txtTitle->GetNode(), locked.txtCost->GetNode(),
                                      locked.btnUpgrade->GetNode(), locked.imgIcon->GetNode()})
        EXPECT_FALSE(Overlap(Box(*hint), Box(*other))) << other->Path();
}

// The home screen's badges point at something the player can buy now.
class HomeBadges : public UiUpgradeWindow {
protected:
    // Both badges are read straight after SetDiamond, with no frame between, so they have to
    // follow the diamonds at once.
    static bool UpgradeBadge() { return MainWindow::Instance()->upgradeTip->ActiveSelf(); }
    static bool MapBadge() { return MainWindow::Instance()->mapTip->ActiveSelf(); }
};

TEST_F(HomeBadges, TheUpgradeBadgeCountsOnlyWhatTheWindowSells) {
    BootHome();
    // Every card on sale costs more than 160; the first locked gun, never sold, costs less.
    Info().SetCurLevel(30);
    Info().CarInfo->SetCurLevel(30);
    for (SoldierInfo& gun : Info().soldierInfos)
        if (gun.IsUnlock()) gun.SetCurLevel(30);
    // Relies on the starting state having at least one locked gun.
    const SoldierInfo& locked = *std::find_if(Info().soldierInfos.begin(), Info().soldierInfos.end(),
                                              [](const SoldierInfo& gun) { return !gun.IsUnlock(); });
    // 160 diamonds would pay for this gun, so the badge would light below if locked guns were
    // counted.
    ASSERT_LE(locked.GetUpgradeCost(), 160.0);
    CurrencyMgr::Instance().SetDiamond(160);
    EXPECT_FALSE(UpgradeBadge());
    CurrencyMgr::Instance().SetDiamond(std::ceil(Info().CarInfo->GetUpgradeCost()));
    EXPECT_TRUE(UpgradeBadge());
}

TEST_F(HomeBadges, TheMapBadgeShowsWhenTheDiamondsPayTheRestOfTheNextBuilding) {
    BootHome();
    BuildInfo& next = *LevelMgr::Instance().GetLockBuildInfo();
    // SetCost holds what has been paid so far, which leaves 6 to pay: 5 diamonds are too few and 6
    // are enough.
    next.SetCost(next.GetUnlockCost() - 6.0);
    CurrencyMgr::Instance().SetDiamond(5);
    EXPECT_FALSE(MapBadge());
    CurrencyMgr::Instance().SetDiamond(6);
    EXPECT_TRUE(MapBadge());
    // With nothing paid yet the whole price is due, and one diamond less than that must not light
    // the badge.
    next.SetCost(0.0);
    CurrencyMgr::Instance().SetDiamond(next.GetUnlockCost() - 1.0);
    EXPECT_FALSE(MapBadge());
}

} // namespace
