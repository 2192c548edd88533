/*
 * Plays a rewarded advert from request to end and checks what the window shows and how often the
 * reward callback runs. SetUp makes the advert manager open AdWindow as its screen and waits until
 * an advert is loaded. A test then asks MyAdManager for the advert and moves time on with Wait.
 * TearDown takes the screen handler away again.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/MyAdManager.h"
#include "logic/sdk/AdManager.h"
#include "ui/AdWindow.h"

namespace {

// The shipped advert screen over the local advert provider, which plays one for 5 s of unscaled time.
class UiAdWindow : public UiFixture {
protected:
    void SetUp() override {
        ASSERT_NE(AdWindow::Instance(), nullptr);
        AdManager::Instance().SetScreenHandler([] { WindowMgr::Instance().OpenWindow<AdWindow>(false); });
        AdManager::Instance().SetMode(AdMode::Ready);
        Wait(AdManager::LoadDelay + 0.1f);
        ASSERT_TRUE(AdManager::Instance().IsRewardADReady());
    }
    void TearDown() override { AdManager::Instance().SetScreenHandler(nullptr); }

    static AdWindow& Screen() { return *AdWindow::Instance(); }
    static bool IsOpen() { return WindowMgr::Instance().IsOpen("AdWindow"); }
};

TEST_F(UiAdWindow, CountsDownToTheRewardWhichComesOnceAndThenLeaves) {
    int rewards = 0;
    MyAdManager::Instance().ShowRewardAD(AdType::Relive, [&rewards] { ++rewards; });
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(Screen().GetNode()->Parent(), Panel("SystemPanel"));
    EXPECT_EQ(Screen().txtCountdown->GetText(), "Reward in 5");
    // The advert plays on unscaled time: a paused game does not hold it.
    engine::Time::SetTimeScale(0.0f);
    // 2.1 s of 5 s leave 2.9 s, which the text rounds up to 3, and fill the bar to 2.1 / 5 = 0.42.
    Wait(2.1f);
    EXPECT_EQ(Screen().txtCountdown->GetText(), "Reward in 3");
    EXPECT_NEAR(Screen().imgProgress->FillAmount(), 0.42f, 0.02f);
    // 5.3 s in total, just past the end of the advert.
    Wait(3.2f);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(rewards, 1);
    Wait(1.0f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(UiAdWindow, ClosedEarlyItPaysNothingAndLeaves) {
    int rewards = 0;
    MyAdManager::Instance().ShowRewardAD(AdType::DoubleCollect, [&rewards] { ++rewards; });
    Wait(1.0f);
    Screen().btnClose->onClick.Invoke();
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(AdManager::Instance().IsShowing());
    // Longer than a whole advert, so a reward still pending after the close would show up here.
    Wait(6.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(Screen().GetNode()->ActiveSelf());
}

} // namespace
