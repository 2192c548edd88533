/*
 * Exercises the city map window: holding its unlock button pours diamonds into the current
 * building, finished buildings hand over to the next, rewards fly in, and closing returns home.
 * Tests boot the city with a chosen balance, press or release through the window's own handlers,
 * and let seconds of frames pass. They then compare three places that must agree: the balance, the
 * cash each building has taken, and the texts shown. Payment and unlocking are separate moments,
 * so several checks sit on either side of a wait.
 */
#include "city/CityFixture.h"
#include "core/BattleMgr.h"
#include "logic/ToolMgr.h"

#include <gtest/gtest.h>

namespace {

class UiMapWindow : public CityFixture {
protected:
    engine::Node* Button() { return Map().GetNode()->Find("Root/btn_Unlock"); }
};

TEST_F(UiMapWindow, APressWithoutDiamondsDoesNothing) {
    BootCity();
    const glm::vec3 camera = CameraCtrl::Instance().city_camera->GetNode()->Position();
    Map().OnBtnDown();
    EXPECT_FALSE(Map().IsPouring());
    EXPECT_EQ(Button()->LocalScale(), glm::vec3(1.0f));
    // The button is still held during this second, so the check covers a camera move that would
    // start late as well as one at the press.
    Seconds(1);
    EXPECT_EQ(CameraCtrl::Instance().city_camera->GetNode()->Position(), camera);
    Map().OnBtnUp();
    EXPECT_EQ(Record(0).Cost(), 0);
}

TEST_F(UiMapWindow, AHoldPoursUntilPaidThenTurnsToTheNextBuilding) {
    BootCity(2000);
    Map().OnBtnDown();
    EXPECT_EQ(Button()->LocalScale(), glm::vec3(0.9f));
    EXPECT_EQ(Map().curBuild, &Build(0));
    // Building 0's 20 diamonds in steps of 1 (a fiftieth of the cost, at least one), one each 0.05 s.
    const double cost = Record(0).GetUnlockCost();
    ASSERT_EQ(cost, 20);
    // Twenty steps of 0.05 s take about 1 s, so 3.5 s also covers the turn to building 1. The
    // press is never released in between: pouring has to stop by itself once the cost is met.
    Seconds(3.5f);
    EXPECT_FALSE(Map().IsPouring());
    EXPECT_EQ(Build(0).CurCash, cost);
    EXPECT_EQ(Map().curBuild, &Build(1));
    EXPECT_TRUE(Shown(Button()));
    Map().OnBtnUp();
    EXPECT_EQ(Button()->LocalScale(), glm::vec3(1.0f));
    Seconds(3);
    EXPECT_TRUE(Record(0).IsUnlock());
    EXPECT_EQ(Diamonds(), 2000 - cost);
    EXPECT_EQ(Map().txtDiamond->GetText(), ToolMgr::ACNum(2000 - cost, false, 3));
}

TEST_F(UiMapWindow, APressWhileThePaidBuildingsDiamondsFlyWaitsForThemToLand) {
    BootCity(2000);
    // Repeats until Pour returns 0. Building 0 then has its full cost but is still locked, the
    // in-between state this test needs.
    while (Pour(0) > 0) {
    }
    Map().OnPreOpen();
    ASSERT_EQ(Map().curBuild, &Build(1));
    ASSERT_FALSE(Record(0).IsUnlock());
    Map().OnBtnDown();
    Tick(3);
    EXPECT_TRUE(Map().IsPouring());
    // The press is accepted, yet building 1 receives nothing until building 0 has unlocked.
    EXPECT_EQ(Build(1).CurCash, 0);
    Seconds(3);
    EXPECT_TRUE(Record(0).IsUnlock());
    EXPECT_GT(Build(1).CurCash, 0);
    Map().OnBtnUp();
    // How much building 1 took depends on timing, so the test checks the sum instead: each diamond
    // is either in the balance or in one of the two buildings.
    EXPECT_EQ(Diamonds() + Build(0).CurCash + Build(1).CurCash, 2000);
}

TEST_F(UiMapWindow, WithEveryBuildingUnlockedTheButtonHidesAndPressesAreIgnored) {
    // The levels are saved before the boot, so the city comes up with every building already
    // unlocked.
    for (int k = 0; k < 8; ++k) {
        LocalSave::SetInt("BUILD_CUR_LEVEL_" + std::to_string(k), 1);
        LocalSave::SetDateTime("CollectTimeKey_" + std::to_string(k), DateTime::Now());
    }
    BootCity(500);
    EXPECT_TRUE(Map().isAllUnlock);
    EXPECT_FALSE(Shown(Button()));
    Map().OnBtnDown();
    EXPECT_FALSE(Map().IsPouring());
    EXPECT_EQ(Diamonds(), 500);
}

TEST_F(UiMapWindow, CollectedRewardsArriveInWholeDiamondsThatAddUpToTheReward) {
    BootCity(10);
    // 75 and 7 are not multiples of the 10 passed along with them, so a loss from rounding would
    // show in the total.
    for (const double price : {30.0, 75.0, 100.0, 7.0}) {
        const double before = Diamonds();
        Map().AddFlyDiamond(Button()->TransformPoint(glm::vec3(0, 600, 0)), price, 10);
        // The call itself leaves the balance alone; the reward counts only once the diamonds have
        // had time to land.
        EXPECT_EQ(Diamonds(), before) << price;
        Seconds(3);
        EXPECT_EQ(Diamonds(), before + price) << price;
    }
}

// The balance lives in its own counter; the button tells what the building being funded still needs.
TEST_F(UiMapWindow, TheBalanceAndTheNextCostShowApart) {
    BootCity(250);
    const double first = Record(0).GetUnlockCost();
    const double second = Record(1).GetUnlockCost();
    ASSERT_LT(first + second, 250.0) << "the balance pays the first building and part of the second";
    EXPECT_EQ(Map().txtDiamond->GetText(), "250");
    EXPECT_EQ(Map().txtCost->GetText(), ToolMgr::ACNum(first, false, 3));
    // A short hold leaves building 0 partly paid. Both texts follow from the poured amount: 3
    // poured of a cost of 20 would leave 247 as the balance and 17 on the button.
    Hold(0.1f);
    const double poured = Build(0).CurCash;
    ASSERT_GT(poured, 0);
    ASSERT_LT(poured, first);
    EXPECT_EQ(Map().txtDiamond->GetText(), ToolMgr::ACNum(250 - poured, false, 3));
    EXPECT_EQ(Map().txtCost->GetText(), ToolMgr::ACNum(first - poured, false, 3));
    // Building 0 paid in full: the button names what building 1 still needs while the balance goes down.
    Hold(3.5f);
    ASSERT_TRUE(Record(0).IsUnlock());
    // Read back rather than fixed, because it depends on how long the hold kept pouring after
    // building 0 was done.
    const double intoNext = Build(1).CurCash;
    EXPECT_EQ(Map().txtCost->GetText(), ToolMgr::ACNum(second - intoNext, false, 3));
    EXPECT_EQ(Map().txtDiamond->GetText(), ToolMgr::ACNum(250 - first - intoNext, false, 3));
    EXPECT_EQ(Diamonds(), 250 - first - intoNext);
}

TEST_F(UiMapWindow, WithEveryBuildingOpenACollectStillLandsOnTheShownBalance) {
    for (int k = 0; k < 8; ++k) {
        LocalSave::SetInt("BUILD_CUR_LEVEL_" + std::to_string(k), 1);
        LocalSave::SetDateTime("CollectTimeKey_" + std::to_string(k), DateTime::Now());
    }
    BootCity(500);
    engine::Node* counter = Map().GetNode()->Find("Root/Currency/Diamond");
    ASSERT_FALSE(Shown(Button()));
    EXPECT_TRUE(Shown(counter));
    Map().AddFlyDiamond(counter->TransformPoint(glm::vec3(0, -900, 0)), 100, 10);
    // The text still shows the old balance while the diamonds are in flight.
    EXPECT_EQ(Map().txtDiamond->GetText(), "500");
    Seconds(3);
    EXPECT_EQ(Diamonds(), 600);
    EXPECT_EQ(Map().txtDiamond->GetText(), "600");
}

TEST_F(UiMapWindow, CloseGoesHomeThroughTheBlindsOnce) {
    BootCity();
    Map().OnBtnCloseClick();
    // The second click comes before any frame has run and must not start another change. After 0.7
    // s the windows are swapped; the change flag is checked a second later.
    Map().OnBtnCloseClick();
    Seconds(0.7f);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MapWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("TopDataWindow"));
    EXPECT_FALSE(City().ItemGo->ActiveSelf());
    Seconds(1);
    EXPECT_FALSE(Map().inChangeWindow);
}

} // namespace
