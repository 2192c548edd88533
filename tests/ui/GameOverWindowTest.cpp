/*
 * Takes runs to their end and follows what the player sees and is paid. A run ends by leaving
 * through the top bar, which settles the wave before the current one, or by the bus falling and
 * the revive offer being declined or running out, which settles the wave reached. In the cases
 * here a settled wave is worth 20 diamonds, and an advert doubles the sum. Tests start with
 * RunAt(), go on through Leave() or DestroyBus(), and finish with Collect() or an advert, letting
 * simulated time pass for slides, counting and flying icons. Rewards are checked at the balance as
 * well as on the label, to catch double payment.
 */
#include "RunEndFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "ui/BattleWindow.h"
#include "ui/ToastWindow.h"
#include "ui/TopDataWindow.h"

#include <string>

namespace {

class UiGameOverWindow : public RunEndFixture {
protected:
    // A run under way at `wave`.
    void RunAt(int wave, double diamonds = 0.0, AdMode ads = AdMode::Ready) {
        BootHome(diamonds, ads);
        Start();
        Tick();
        LevelMgr::SetWave(wave);
    }
    // The bus destroyed, and the revive offer up 2 s later.
    void DestroyBus() {
        // One point more than the bus has left, so the hit kills whatever its current hit points
        // are.
        Car().Hurt(Car().curHp + 1.0);
        // The state changes within the hit itself, before any frame runs, while the window follows
        // later; 2.1 s goes just past that delay.
        ASSERT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);
        Seconds(2.1f);
        ASSERT_TRUE(IsOpen("GameOverWindow"));
    }
    // The leave button, then the answer to its question.
    void Leave() {
        // The leave button only raises the question, and the answer counts only while the question
        // is up, so the two taps must come in this order.
        TopDataWindow::Instance()->btnOut->onClick.Invoke();
        TopDataWindow::Instance()->btnLeave->onClick.Invoke();
    }
    // The settlement's reward has counted up to its amount.
    void CountedUp() { Seconds(SettlementPanel::CountUpTime + 0.1f); }
    // Fetched through Over() on each call, so a test that plays several runs does not hold on to a
    // panel from an earlier one.
    static SettlementPanel& Settlement() { return Over().settlementPanel; }
    static GameOverPanel& Revive() { return Over().gameOverPanel; }
    // Collects and lets the icons fly home.
    void Collect() {
        Settlement().btnCollect->onClick.Invoke();
        Seconds(3.0f);
    }
};

TEST_F(UiGameOverWindow, LeavingARunSettlesTheWaveBeforeAndCollectingGoesHomeToTheUpgrades) {
    RunAt(5, 10.0);
    Leave();
    ASSERT_TRUE(IsOpen("GameOverWindow"));
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::GameOver);
    // The run was left during wave 5, so wave 4 is the last one finished: 4 x 20 gives the 80
    // below, and 10 + 80 the balance of 90 after collecting.
    EXPECT_EQ(Settlement().txtTitle->GetText(), "Wave Reached\n<size=100>4</size>");
    CountedUp();
    EXPECT_EQ(Settlement().txtReward->GetText(), "+80");
    EXPECT_TRUE(Settlement().ItemGo->ActiveSelf());
    EXPECT_EQ(Settlement().ItemGo->LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(Revive().ItemGo->ActiveSelf());

    Collect();
    EXPECT_DOUBLE_EQ(Diamond(), 90.0);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_TRUE(IsOpen("MainWindow"));
    EXPECT_TRUE(IsOpen("UpgradeWindow"));
    EXPECT_FALSE(IsOpen("GameOverWindow"));
    // Going home also ends the old run's progress, so the next start begins at the first wave.
    EXPECT_EQ(LevelMgr::Wave(), 1);
}

TEST_F(UiGameOverWindow, CollectingTwiceOrCollectingAndThenWatchingPaysOnce) {
    RunAt(5);
    Leave();
    Leave(); // the leave button's second tap, before it hides: the run is already over
    CountedUp();
    EXPECT_EQ(Settlement().txtReward->GetText(), "+80");
    Settlement().btnCollect->onClick.Invoke();
    Settlement().btnCollect->onClick.Invoke();
    // All three taps arrive before a frame passes, so the first one has to lock the panel at once.
    // The wait that follows covers a whole advert and the icons' flight, so a second payment would
    // have shown up in the balance.
    Settlement().btnAd->onClick.Invoke();
    Seconds(AdManager::ShowDuration + 3.0f);
    EXPECT_DOUBLE_EQ(Diamond(), 80.0);
}

TEST_F(UiGameOverWindow, TheNewRecordMarkShowsOnlyAboveTheBestWave) {
    struct Case {
        int best, wave;
        bool mark;
    };
    RunAt(5);
    Leave();
    ASSERT_TRUE(IsOpen("GameOverWindow"));
    // One open settlement is refilled for each case. Equalling the best wave, 7 against 7, earns
    // no mark; 8 against 7 does, and so does wave 1 when there is no best yet.
    for (const Case c : {Case{7, 7, false}, Case{7, 8, true}, Case{0, 1, true}, Case{9, 3, false}}) {
        // Has to be set before SetData, which decides the mark against the best wave known at that
        // moment.
        LevelMgr::SetBestWave(c.best);
        Settlement().SetData(c.wave);
        EXPECT_EQ(Settlement().newRecordTr->ActiveSelf(), c.mark) << c.best << " / " << c.wave;
    }
}

TEST_F(UiGameOverWindow, GivingUpAfterTheBusFallsSettlesTheWaveReachedAndAnAdvertDoublesIt) {
    RunAt(5);
    DestroyBus();
    EXPECT_TRUE(Revive().ItemGo->ActiveSelf());
    EXPECT_FALSE(Settlement().ItemGo->ActiveSelf());
    // Time for the revive panel to finish its slide; its resting place is the local origin.
    Seconds(0.6f);
    EXPECT_EQ(Revive().ItemGo->LocalPosition(), glm::vec3(0.0f));

    Revive().btnNext->onClick.Invoke();
    Revive().btnNext->onClick.Invoke(); // a double tap settles once
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::GameOver);
    CountedUp();
    EXPECT_EQ(Settlement().txtReward->GetText(), "+100");
    EXPECT_FLOAT_EQ(Settlement().ItemGo->LocalPosition().x, 0.0f);
    // The two panels change places: the settlement comes to rest at the centre while the revive
    // panel is well off to the left.
    EXPECT_LT(Revive().ItemGo->LocalPosition().x, -500.0f);

    Settlement().btnAd->onClick.Invoke();
    Seconds(AdManager::ShowDuration + 3.0f);
    // Wave 5 was reached, not left, so the base is 5 x 20 = 100 and the advert makes it 200.
    // Adding the advert's sum to a normal collect would give 300.
    EXPECT_DOUBLE_EQ(Diamond(), 200.0);
    EXPECT_TRUE(IsOpen("UpgradeWindow"));
}

TEST_F(UiGameOverWindow, AnAdvertClosedEarlyPaysNothingAndLeavesTheSettlementInPlace) {
    RunAt(3);
    Leave();
    Settlement().btnAd->onClick.Invoke();
    Seconds(1.0f);
    AdManager::Instance().CloseAD();
    // Time runs on after the advert is closed, so a payment that came late would still be caught.
    Seconds(6.0f);
    EXPECT_DOUBLE_EQ(Diamond(), 0.0);
    EXPECT_TRUE(IsOpen("GameOverWindow"));
    EXPECT_EQ(Settlement().ItemGo->LocalPosition(), glm::vec3(0.0f));
    // The abandoned advert must not use up the settlement: wave 2 is still worth its plain 2 x 20
    // = 40.
    Collect();
    EXPECT_DOUBLE_EQ(Diamond(), 40.0);
}

TEST_F(UiGameOverWindow, RevivingByAdvertContinuesTheRunWithFullHitPoints) {
    RunAt(4);
    DestroyBus();
    Revive().btnAd->onClick.Invoke();
    Revive().btnAd->onClick.Invoke(); // the second tap finds the advert already playing
    Seconds(AdManager::ShowDuration + 1.0f);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_FALSE(IsOpen("GameOverWindow"));
    // Revived means full hit points, on the same wave, with nothing settled and so no diamonds
    // paid.
    EXPECT_DOUBLE_EQ(Car().curHp, Car().MaxHp);
    EXPECT_EQ(LevelMgr::Wave(), 4);
    EXPECT_DOUBLE_EQ(Diamond(), 0.0);
}

TEST_F(UiGameOverWindow, WithNoAdvertTheReviveSaysSoAndThePanelStays) {
    RunAt(4, 0.0, AdMode::Never);
    DestroyBus();
    Seconds(0.6f);
    Revive().btnAd->onClick.Invoke();
    Seconds(1.0f);
    // Stops the test here when no tip was shown, since back() on an empty container is undefined.
    ASSERT_FALSE(ToastWindow::ShownTips().empty());
    EXPECT_EQ(ToastWindow::ShownTips().back(), MyAdManager::NotReadyTip);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);
    EXPECT_TRUE(IsOpen("GameOverWindow"));
    EXPECT_EQ(Revive().ItemGo->LocalPosition(), glm::vec3(0.0f));
}

TEST_F(UiGameOverWindow, PanelsSlideInFromJustOffTheScreenAtEverySize) {
    RunAt(2);
    struct Case {
        int width, height;
    };
    // The first two sizes share the 9:16 shape at different scales; 720x1600 is narrower for its
    // height and 1200x1600 wider, so a start offset fixed for one shape would miss on the others.
    for (const Case c : {Case{540, 960}, Case{1080, 1920}, Case{720, 1600}, Case{1200, 1600}}) {
        engine::Screen::SetSize(c.width, c.height);
        // The canvas needs a frame to lay itself out for the new size before positions are read.
        Tick();
        const engine::Canvas* canvas = Revive().Trans->GetCanvas();
        // Takes a point in the panel's own space through world space to screen pixels, where y
        // grows upwards: y equal to the height is the top edge.
        const auto screenOf = [canvas](const engine::RectTransform& rt, glm::vec2 local) {
            return canvas->WorldToScreenPoint(rt.GetNode()->TransformPoint(glm::vec3(local, 0.0f)));
        };
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The revive panel's bottom edge starts on the screen's top edge; the settlement's left edge on
        // the right edge.
        Revive().OnOpen();
        // Read straight after OnOpen, before a frame moves the panel, so this is the start of the
        // slide. Rect().min is the lower left corner, which has to reach 0 once the panel covers
        // the screen.
        EXPECT_NEAR(screenOf(*Revive().Trans, Revive().Trans->Rect().min).y, c.height, 1.0f) << size;
        Settlement().OnOpen(true);
        EXPECT_NEAR(screenOf(*Settlement().Trans, Settlement().Trans->Rect().min).x, c.width, 1.0f) << size;
        Seconds(0.6f);
        EXPECT_NEAR(screenOf(*Revive().Trans, Revive().Trans->Rect().min).y, 0.0f, 1.0f) << size;
        EXPECT_NEAR(screenOf(*Settlement().Trans, Settlement().Trans->Rect().min).x, 0.0f, 1.0f) << size;
    }
}

TEST_F(UiGameOverWindow, TheLeaveButtonAsksFirstAndOnlyLeaveEndsTheRun) {
    RunAt(5);
    TopDataWindow& top = *TopDataWindow::Instance();
    top.btnOut->onClick.Invoke();
    EXPECT_TRUE(top.ConfirmShown());
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_FALSE(IsOpen("GameOverWindow"));
    // Staying has to withdraw the question as well as keep the run, or the next tap on Leave would
    // still count.
    top.btnStay->onClick.Invoke();
    EXPECT_FALSE(top.ConfirmShown());
    top.btnLeave->onClick.Invoke(); // a stale tap on the hidden answer ends nothing
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);

    // The bus falls while the question is up: the question goes, the revive offer comes.
    top.btnOut->onClick.Invoke();
    ASSERT_TRUE(top.ConfirmShown());
    DestroyBus();
    EXPECT_FALSE(top.ConfirmShown());
    // The question was withdrawn by the bus falling, so its answer must not turn the revive offer
    // into a settlement.
    top.btnLeave->onClick.Invoke();
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);
    EXPECT_TRUE(Revive().ItemGo->ActiveSelf());
    EXPECT_FALSE(Settlement().ItemGo->ActiveSelf());
}

TEST_F(UiGameOverWindow, TheLeaveQuestionIsDrawnAndTappedOverTheBattleWindow) {
    RunAt(5);
    TopDataWindow& top = *TopDataWindow::Instance();
    BattleWindow& battle = *BattleWindow::Instance();
    // The battle window opened after the top bar: before the question, it is drawn over it.
    battle.GetNode()->SetAsLastSibling();
    top.btnOut->onClick.Invoke();
    Tick();
    const engine::Node* dim = top.GetNode()->Find("Root/Confirm/Dim");
    ASSERT_NE(dim, nullptr);
    const engine::Canvas* canvas = dim->GetComponent<engine::Graphic>()->GetCanvas();
    // Draw positions can be compared only within one canvas, so both windows must share it before
    // the count below means anything.
    ASSERT_EQ(canvas, battle.GetNode()
                          ->Find("Root/Bottom/Skill Bar/SlowDown")
                          ->GetComponent<engine::Graphic>()
                          ->GetCanvas());
    int order = 0, dimAt = -1, lastBattle = -1;
    // Numbers the graphics in drawing order. If the battle window's last graphic were number 40,
    // the dim would have to be 41 or later to cover all of them.
    canvas->VisitGraphics([&](const engine::Graphic& g, float) {
        if (g.GetNode() == dim) dimAt = order;
        if (g.GetNode()->IsChildOf(battle.GetNode())) lastBattle = order;
        ++order;
    });
    // Still -1 if the dim was never visited, which would mean it is not drawn at all.
    ASSERT_GE(dimAt, 0);
    EXPECT_GT(dimAt, lastBattle);

    // A tap on a prop button while the question is up lands on the question's dim.
    const engine::Node* prop = battle.GetNode()->Find("Root/Bottom/Skill Bar/SlowDown");
    ASSERT_NE(prop, nullptr);
    const glm::vec3 at = canvas->WorldToScreenPoint(prop->Position());
    engine::RaycastResult hit;
    // The ray goes through the prop button's own position, so without the question in front it
    // would be the battle window's to answer.
    ASSERT_TRUE(engine::EventSystem::Raycast({at.x, at.y}, hit));
    EXPECT_TRUE(hit.graphic->GetNode()->IsChildOf(top.GetNode())) << hit.graphic->GetNode()->Name();
}

TEST_F(UiGameOverWindow, TheReviveOfferRunsOutIntoGivingUpButNotWhileTheAdvertPlays) {
    RunAt(5);
    DestroyBus();
    ASSERT_TRUE(Revive().Counting());
    EXPECT_EQ(Revive().txtCountdown->GetText(), "9");
    Seconds(4.5f);
    // The ring shows the share of the time left. DestroyBus() has already run about 0.1 s into the
    // offer, which the tolerance absorbs.
    EXPECT_NEAR(Revive().countdownRing->FillAmount(),
                (GameOverPanel::ReviveTime - 4.5f) / GameOverPanel::ReviveTime, 0.02f);
    EXPECT_EQ(Revive().txtCountdown->GetText(), "5");
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);

    // An advert watched part-way and closed: its time does not count.
    const float before = Revive().TimeLeft();
    Revive().btnAd->onClick.Invoke();
    // Stops half a second before the advert would finish and earn the revival. That is long enough
    // for a countdown still running behind it to lose noticeable time.
    Seconds(AdManager::ShowDuration - 0.5f);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);
    AdManager::Instance().CloseAD();
    Tick();
    EXPECT_NEAR(Revive().TimeLeft(), before, 0.05f);

    // Uses up exactly what was left before the advert, plus a little, so the offer must end now if
    // the clock resumed where it paused.
    Seconds(before + 0.1f);
    EXPECT_FALSE(Revive().Counting());
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::GameOver);
    CountedUp();
    // What giving up settles: the wave reached.
    EXPECT_EQ(Settlement().txtReward->GetText(), "+100");
    EXPECT_FLOAT_EQ(Settlement().ItemGo->LocalPosition().x, 0.0f);
    Collect();
    EXPECT_DOUBLE_EQ(Diamond(), 100.0);
}

TEST_F(UiGameOverWindow, ARevivedBusStopsTheCountdown) {
    RunAt(4);
    DestroyBus();
    Revive().btnAd->onClick.Invoke();
    Seconds(AdManager::ShowDuration + 1.0f);
    ASSERT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_FALSE(Revive().Counting());
    // Longer than a whole offer, so a countdown that survived the revival would end the run within
    // this wait.
    Seconds(GameOverPanel::ReviveTime + 1.0f);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
}

TEST_F(UiGameOverWindow, TheSettlementCountsItsDiamondsUpAndACollectMidwayPaysThemAll) {
    RunAt(5);
    Leave();
    EXPECT_EQ(Settlement().txtReward->GetText(), "+0");
    Seconds(SettlementPanel::CountUpTime * 0.5f);
    // Drops the leading plus sign and reads the number shown; strictly between 0 and 80 proves
    // that it is counting rather than jumping.
    const int midway = std::stoi(Settlement().txtReward->GetText().substr(1));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 80);
    Settlement().btnCollect->onClick.Invoke();
    // No frame has passed since the tap, so collecting has to finish the count itself and show the
    // amount that it pays.
    EXPECT_EQ(Settlement().txtReward->GetText(), "+80");
    Seconds(3.0f);
    EXPECT_DOUBLE_EQ(Diamond(), 80.0);
}

// What a run's end shows and pays agrees with itself, and nothing of it reaches the next run.
class RunEnd : public UiGameOverWindow {};

TEST_F(RunEnd, AZeroRewardOffersNoDoubling) {
    // Leaving in wave 1 settles wave 0, the case in which there is nothing to double.
    RunAt(1);
    Leave();
    EXPECT_EQ(Settlement().txtTitle->GetText(), "Wave Reached\n<size=100>0</size>");
    EXPECT_EQ(Settlement().txtReward->GetText(), "+0");
    EXPECT_FALSE(Settlement().btnAd->GetNode()->ActiveSelf());
    EXPECT_TRUE(Settlement().btnCollect->GetNode()->ActiveSelf());
    Settlement().btnAd->onClick.Invoke(); // a tap in the frame it hides asks for no advert
    Seconds(AdManager::ShowDuration + 1.0f);
    // The wait covers a full advert, so one started by the hidden button would have been counted
    // by now.
    EXPECT_EQ(MyAdManager::Instance().RewardCount(), 0);
    EXPECT_TRUE(IsOpen("GameOverWindow"));
    // The next settlement with something to double offers it again.
    Settlement().SetData(2);
    // Refilling the same panel must bring the button back, or one empty settlement would hide it
    // for later runs.
    EXPECT_TRUE(Settlement().btnAd->GetNode()->ActiveSelf());
}

TEST_F(RunEnd, TheRecordMarkAndTheBestWaveNameOneNumber) {
    struct Step {
        int wave;
        bool leave; // else the bus falls and the player gives up
        bool mark;
        int best;
    };
    // Leaving in wave 6 settles wave 5; falling in wave 6 settles wave 6.
    const Step steps[] = {{6, true, true, 5}, {6, true, false, 5}, {6, false, true, 6}, {3, true, false, 6}};
    // Booted once, outside the loop, because the best wave has to carry over from one run to the
    // next.
    BootHome();
    for (const Step& step : steps) {
        Start();
        Tick();
        LevelMgr::SetWave(step.wave);
        if (step.leave) {
            Leave();
        } else {
            DestroyBus();
            Revive().btnNext->onClick.Invoke();
        }
        EXPECT_EQ(Settlement().newRecordTr->ActiveSelf(), step.mark) << step.wave;
        EXPECT_EQ(LevelMgr::BestWave(), step.best) << step.wave;
        // Returns to the main screen, from which the next round of the loop can start a run.
        Collect();
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    }
    // The next run's banner names the same number.
    Start();
    Tick();
    TopDataWindow::Instance()->RefreshWave(LevelMgr::Wave());
    EXPECT_EQ(TopDataWindow::Instance()->txtBestWave->GetText(), "best wave 6");
}

TEST_F(RunEnd, CoinsStillFlyingWhenARunEndsAreDropped) {
    RunAt(3);
    // Next to the counter: the icons take their 0.7 s out and are home soon after.
    const glm::vec3 from = TopDataWindow::Instance()->txtCurrency->GetNode()->Position();
    const double start = CurrencyMgr::Instance().Gold();
    CurrencyMgr::Instance().AddFlyCash(from, 14.0, 2, CurrencyType::Cash, 1.0f);
    // Gold rises when the icons land, not when they are sent. Had they landed already, there would
    // be nothing in flight to drop.
    ASSERT_EQ(CurrencyMgr::Instance().Gold(), start) << "the coins must still be flying for this test";
    Leave();
    // Read again once the run is over, as the baseline: the amount in `start` belongs to the run
    // that was left.
    const double startingGold = CurrencyMgr::Instance().Gold();
    Collect();
    // Collect() lets 3 s pass, longer than these icons need to land, so the 14 coins would have
    // arrived by now if they had been kept.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), startingGold);
    Start();
    Seconds(0.5f);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), startingGold);
    // Coins of the run under way still land.
    CurrencyMgr::Instance().AddFlyCash(from, 14.0, 2, CurrencyType::Cash, 1.0f);
    Seconds(3.0f);
    // The same call as before adds its 14 when the run goes on, which shows that the earlier coins
    // were lost to the run's end and not to the call.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), startingGold + 14.0);
}

} // namespace
