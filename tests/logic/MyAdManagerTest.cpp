/*
 * Checks rewarded adverts from the game's request to its reward. MyAdManager takes the request and
 * either shows the advert through AdManager, the provider, or gives the player a tip when none is
 * ready. Loading, showing and the reward delay advance only while the engine ticks, so tests run
 * frames and then look at two counters, raised by the reward and failure callbacks. An advert has
 * to load for 3 seconds first, which is why many tests begin by running 3.1.
 */
#include "LogicFixture.h"

#include "engine/frame/Engine.h"
#include "logic/MyAdManager.h"
#include "logic/sdk/AdManager.h"

namespace {

class LogicMyAdManager : public LogicFixture {
protected:
    // Runs `seconds` of unscaled frame time in 1/60 s frames.
    void Run(float seconds) {
        // Adds up float frames, so the time run can differ from `seconds` by about a frame. Tests
        // leave a margin for this, such as 3.1 for a load of 3.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine.Tick(1.0f / 60.0f);
    }
    // Seconds of frames until `condition` holds; -1 when it does not within `limit`.
    template <class F>
    float Until(F condition, float limit) {
        float t = 0.0f;
        while (t < limit) {
            // Ticks before it tests the condition, so a condition that already holds still costs
            // one frame.
            engine.Tick(1.0f / 60.0f);
            t += 1.0f / 60.0f;
            if (condition()) return t;
        }
        return -1.0f;
    }
    // The callbacks only count, so a test can tell a reward, a failure and no answer at all apart.
    void Request(AdType type = AdType::Relive) {
        ads.ShowRewardAD(
            type, [this] { ++done; }, [this] { ++failed; });
    }

    // Must stay above `provider`: members are initialised in the order they are declared, and the
    // engine has to exist when AdManager::Instance() is called.
    engine::Engine engine;
    // Created with the engine, as the boot does: its first advert starts loading now.
    AdManager& provider = AdManager::Instance();
    MyAdManager& ads = MyAdManager::Instance();
    int done = 0;
    int failed = 0;
};

constexpr float kFrame = 1.0f / 60.0f;

TEST_F(LogicMyAdManager, AnAdvertIsReadyThreeSecondsAfterStart) {
    EXPECT_FALSE(ads.IsRewardADReady());
    EXPECT_NEAR(Until([this] { return ads.IsRewardADReady(); }, 10.0f), 3.0f, 1.5f * kFrame);
}

TEST_F(LogicMyAdManager, WithoutAnAdvertThePlayerIsToldToWaitAndNothingHappens) {
    Request();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Not AD Ready,Please Wait!"));
    // Long enough to load an advert (3 s) and show it (5 s). A request that had been kept waiting
    // would be rewarded by now, so the zeros show that it was dropped.
    Run(12.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(provider.IsShowing());
}

TEST_F(LogicMyAdManager, TheTipWindowReceivesTheTipInsteadOfTheLog) {
    std::vector<std::string> tips;
    ads.SetTipHandler([&](const std::string& text) { tips.push_back(text); });
    Request();
    EXPECT_EQ(tips, (std::vector<std::string>{"Not AD Ready,Please Wait!"}));
    // The handler replaces the log line; the text must not go to both.
    EXPECT_FALSE(log.Has(engine::LogLevel::Info, "Not AD Ready,Please Wait!"));
}

TEST_F(LogicMyAdManager, AWatchedAdvertRewardsOnceShortlyAfterItsEnd) {
    Run(3.1f);
    Request(AdType::DoubleCollect);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "AdManager: showing the rewarded advert DoubleCollect"));
    EXPECT_TRUE(provider.IsShowing());
    // The advert on screen is used up, so no other can be requested while it shows.
    EXPECT_FALSE(ads.IsRewardADReady());
    const float t = Until([this] { return done > 0; }, 10.0f);
    // Two waits follow each other, the showing and the delay before the reward, and each can end
    // only on a frame, hence the wider tolerance.
    EXPECT_NEAR(t, AdManager::ShowDuration + AdManager::RewardDelay, 2.5f * kFrame);
    // Keeps running well past the reward, so that a second call would be noticed.
    Run(10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(LogicMyAdManager, TheNextAdvertLoadsAfterEachShowing) {
    Run(3.1f);
    Request();
    Until([this] { return done > 0; }, 10.0f);
    EXPECT_FALSE(ads.IsRewardADReady());
    // Counted from the frame of the reward, and the next load still takes its whole 3 seconds.
    EXPECT_NEAR(Until([this] { return ads.IsRewardADReady(); }, 10.0f), 3.0f, 1.5f * kFrame);
    Request();
    Run(6.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(LogicMyAdManager, AnAdvertClosedEarlyRewardsNothing) {
    Run(3.1f);
    Request();
    Run(2.0f);
    // A showing lasts 5 seconds, so 3 are left after 2.
    EXPECT_NEAR(provider.ShowTimeLeft(), 3.0f, 2.0f * kFrame);
    provider.CloseAD();
    EXPECT_FALSE(provider.IsShowing());
    // Just short of a load counted from the moment of closing, so the next advert must not be
    // ready yet.
    Run(2.9f);
    EXPECT_FALSE(ads.IsRewardADReady());
    // Passes the moment at which the closed advert would have paid. Closing early calls neither
    // callback: it is no reward, but no failure either.
    Run(8.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(ads.IsRewardADReady());
}

TEST_F(LogicMyAdManager, AdvertsRunOnUnscaledTime) {
    // At scale 0 the game's scaled time stands still, yet loading, showing and the reward delay
    // must all go on.
    engine::Time::SetTimeScale(0.0f);
    Run(3.1f);
    Request();
    Run(5.3f);
    // The scale is shared by the whole process, so it is put back to normal here.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(LogicMyAdManager, ARewardThatAsksForTheNextAdvertGetsTheTip) {
    Run(3.1f);
    ads.ShowRewardAD(AdType::AddSoldier, [this] {
        ++done;
        // Asks again from inside the reward callback. The next advert has not loaded at that
        // moment, so the request ends in the tip.
        Request();
    });
    Run(6.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Not AD Ready,Please Wait!"));
}

TEST_F(LogicMyAdManager, ARequestWithoutCallbacksIsHarmless) {
    Run(3.1f);
    // The reward is null and the failure callback is left out. The frames that follow take the
    // advert past its end, where the reward would be called.
    ads.ShowRewardAD(AdType::Relive, nullptr);
    Run(6.0f);
    EXPECT_FALSE(provider.IsShowing());
}

TEST_F(LogicMyAdManager, NeverModeHasNoAdvert) {
    provider.SetMode(AdMode::Never);
    // Ten times the usual load time, so the advert is not merely late.
    Run(30.0f);
    EXPECT_FALSE(ads.IsRewardADReady());
    Request();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Not AD Ready,Please Wait!"));
    Run(6.0f);
    EXPECT_EQ(done + failed, 0);
}

TEST_F(LogicMyAdManager, FailModeIsReadyButEveryShowingFails) {
    provider.SetMode(AdMode::Fail);
    Run(3.1f);
    ASSERT_TRUE(ads.IsRewardADReady());
    Request();
    // Counted without a frame in between: the failure callback runs inside the request itself.
    EXPECT_EQ(failed, 1);
    // Follows at once and fails as well instead of giving the tip, so a failed showing does not
    // use up the readiness.
    Request();
    Run(6.0f);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "AdManager: the rewarded advert Relive failed to show"));
    // No failure action given: the game's own requests.
    ads.ShowRewardAD(AdType::Relive, [this] { ++done; });
    EXPECT_EQ(done, 0);
}

TEST_F(LogicMyAdManager, TheModesAreNamedAsOnTheCommandLine) {
    EXPECT_EQ(AdManager::ParseMode("ready"), AdMode::Ready);
    EXPECT_EQ(AdManager::ParseMode("never"), AdMode::Never);
    EXPECT_EQ(AdManager::ParseMode("fail"), AdMode::Fail);
    // Names are matched by case, and an unknown one gives no mode instead of a default.
    EXPECT_EQ(AdManager::ParseMode("Ready"), std::nullopt);
}

TEST_F(LogicMyAdManager, PlacementsAreNamedAfterTheReason) {
    // These names also appear in the provider's log lines, such as the ones checked above for
    // DoubleCollect and Relive.
    const std::pair<AdType, const char*> cases[] = {{AdType::None, "None"},
                                                    {AdType::AddSoldier, "AddSoldier"},
                                                    {AdType::SlowDownProp, "SlowDownProp"},
                                                    {AdType::InvincibleProp, "InvincibleProp"},
                                                    {AdType::MissileProp, "MissileProp"},
                                                    {AdType::Relive, "Relive"},
                                                    {AdType::FreeCollect, "FreeCollect"},
                                                    {AdType::DoubleCollect, "DoubleCollect"}};
    for (const auto& [type, name] : cases) EXPECT_EQ(Name(type), name);
}

} // namespace
