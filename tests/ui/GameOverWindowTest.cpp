#include "RunEndFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "ui/KovaMsgTipWindow.h"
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
        Car().Hurt(Car().curHp + 1.0);
        ASSERT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);
        Seconds(2.1f);
        ASSERT_TRUE(IsOpen("GameOverWindow"));
    }
    void Leave() { TopDataWindow::Instance()->btnOut->onClick.Invoke(); }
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
    EXPECT_EQ(Settlement().txtTitle->GetText(), "Wave Reached\n<size=100>4</size>");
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
    EXPECT_EQ(LevelMgr::Wave(), 1);
}

TEST_F(UiGameOverWindow, CollectingTwiceOrCollectingAndThenWatchingPaysOnce) {
    RunAt(5);
    Leave();
    Leave(); // the leave button's second tap, before it hides: the run is already over
    EXPECT_EQ(Settlement().txtReward->GetText(), "+80");
    Settlement().btnCollect->onClick.Invoke();
    Settlement().btnCollect->onClick.Invoke();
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
    for (const Case c : {Case{7, 7, false}, Case{7, 8, true}, Case{0, 1, true}, Case{9, 3, false}}) {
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
    Seconds(0.6f);
    EXPECT_EQ(Revive().ItemGo->LocalPosition(), glm::vec3(0.0f));

    Revive().btnNext->onClick.Invoke();
    Revive().btnNext->onClick.Invoke(); // a double tap settles once
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::GameOver);
    EXPECT_EQ(Settlement().txtReward->GetText(), "+100");
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Settlement().ItemGo->LocalPosition().x, 0.0f);
    EXPECT_LT(Revive().ItemGo->LocalPosition().x, -500.0f);

    Settlement().btnAd->onClick.Invoke();
    Seconds(AdManager::ShowDuration + 3.0f);
    EXPECT_DOUBLE_EQ(Diamond(), 200.0);
    EXPECT_TRUE(IsOpen("UpgradeWindow"));
}

TEST_F(UiGameOverWindow, AnAdvertClosedEarlyPaysNothingAndLeavesTheSettlementInPlace) {
    RunAt(3);
    Leave();
    Settlement().btnAd->onClick.Invoke();
    Seconds(1.0f);
    AdManager::Instance().CloseAD();
    Seconds(6.0f);
    EXPECT_DOUBLE_EQ(Diamond(), 0.0);
    EXPECT_TRUE(IsOpen("GameOverWindow"));
    EXPECT_EQ(Settlement().ItemGo->LocalPosition(), glm::vec3(0.0f));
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
    ASSERT_FALSE(KovaMsgTipWindow::ShownTips().empty());
    EXPECT_EQ(KovaMsgTipWindow::ShownTips().back(), MyAdManager::NotReadyTip);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);
    EXPECT_TRUE(IsOpen("GameOverWindow"));
    EXPECT_EQ(Revive().ItemGo->LocalPosition(), glm::vec3(0.0f));
}

TEST_F(UiGameOverWindow, PanelsSlideInFromJustOffTheScreenAtEverySize) {
    RunAt(2);
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{540, 960}, Case{1080, 1920}, Case{720, 1600}, Case{1200, 1600}}) {
        engine::Screen::SetSize(c.width, c.height);
        Tick();
        const engine::Canvas* canvas = Revive().Trans->GetCanvas();
        const auto screenOf = [canvas](const engine::RectTransform& rt, glm::vec2 local) {
            return canvas->WorldToScreenPoint(rt.GetNode()->TransformPoint(glm::vec3(local, 0.0f)));
        };
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The revive panel's bottom edge starts on the screen's top edge; the settlement's left edge on
        // the right edge.
        Revive().OnOpen();
        EXPECT_NEAR(screenOf(*Revive().Trans, Revive().Trans->Rect().min).y, c.height, 1.0f) << size;
        Settlement().OnOpen(true);
        EXPECT_NEAR(screenOf(*Settlement().Trans, Settlement().Trans->Rect().min).x, c.width, 1.0f) << size;
        Seconds(0.6f);
        EXPECT_NEAR(screenOf(*Revive().Trans, Revive().Trans->Rect().min).y, 0.0f, 1.0f) << size;
        EXPECT_NEAR(screenOf(*Settlement().Trans, Settlement().Trans->Rect().min).x, 0.0f, 1.0f) << size;
    }
}

} // namespace
