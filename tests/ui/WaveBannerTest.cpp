/*
 * Plays a battle from a chosen wave and follows the banner through its beats: countdown, go or
 * boss, and cleared. Run() boots and starts the battle, UntilTheWave() ticks until the wave is
 * sent, and KillTheWave() ends it, in that order. What the banner shows is read through small
 * helpers, and most waits are built from WaveBanner's own durations.
 */
#include "battle/BattleFixture.h"

#include "camera/CameraController.h"
#include "engine/ui/Text.h"
#include "logic/LevelMgr.h"
#include "ui/BattleWindow.h"
#include "units/BaseZombieView.h"

#include <string>

namespace {

class WaveBeats : public BattleFixture {
protected:
    // SetWave() stands between Boot() and Start(), so the battle begins with the chosen wave. With
    // a gameCount of 0 the tutorial holds the waves back.
    void Run(int wave = 1, int gameCount = 3) {
        app::WireUi();
        Boot(gameCount);
        LevelMgr::SetWave(wave);
        Start();
        Tick();
    }
    static WaveBanner& Banner() { return BattleWindow::Instance()->banner; }
    static std::string Title() { return Banner().txtTitle->GetText(); }
    static std::string Sub() { return Banner().txtSub->GetText(); }
    static std::string Count() {
        const engine::Text* count = Banner().txtCount;
        // Gives an empty string while the count is hidden, so text left from an earlier beat is
        // not taken for one on show.
        return count->GetNode()->ActiveInHierarchy() ? count->GetText() : std::string();
    }
    // Until the wave timer sends the wave.
    void UntilTheWave() {
        // The limit of 600 frames turns a wave that never comes into a failure instead of an
        // endless loop.
        for (int frame = 0; frame < 600 && !LevelMgr::InBattle(); ++frame) Tick();
        ASSERT_TRUE(LevelMgr::InBattle());
    }
    void KillTheWave() {
        const glm::vec3 from = Car().GetNode()->Position();
        // A kill may take views out of this list, so it is walked from the back and the index is
        // checked again, in case one hit removed several.
        for (std::size_t k = View().inUseZombieViews.size(); k-- > 0;)
            if (k < View().inUseZombieViews.size())
                View().inUseZombieViews[k]->Hurt(1.0e12, from, 0.0f, false);
        for (int frame = 0; frame < 600 && LevelMgr::InBattle(); ++frame) Tick();
        ASSERT_FALSE(LevelMgr::InBattle());
    }
};

TEST_F(WaveBeats, ACountdownBeforeTheWaveThenGoThenTheClearedWaveWithItsReward) {
    Run(3);
    // A run starts 3 s before its first wave: the countdown is up at once.
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::Countdown);
    EXPECT_EQ(Title(), "WAVE 3");
    EXPECT_EQ(Sub(), "GET READY");
    EXPECT_EQ(Count(), "3");
    Seconds(1.05f);
    EXPECT_EQ(Count(), "2");

    UntilTheWave();
    Tick();
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::Go);
    EXPECT_EQ(Count(), "GO!");
    Seconds(WaveBanner::GoTime + 0.1f);
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::None);
    EXPECT_FALSE(Banner().root->ActiveSelf());

    KillTheWave();
    Tick();
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::Cleared);
    EXPECT_EQ(Title(), "WAVE 3 CLEARED");
    EXPECT_EQ(Sub(), "+" + std::to_string(LevelMgr::PerWaveReward) + " DIAMONDS");
    Seconds(WaveBanner::ClearedTime + 0.1f);
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::None);

    // The next wave's countdown, 3 s before the timer's 5 s run out.
    Seconds(LevelMgr::WaveTimerSplit - WaveBanner::CountdownTime - WaveBanner::ClearedTime - 0.5f);
    // By now about 1.6 s have passed since the clear, and the countdown is due at 5 - 3 = 2 s. The
    // 0.7 s that follow carry it past that mark.
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::None);
    Seconds(0.7f);
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::Countdown);
    EXPECT_EQ(Title(), "WAVE 4");
}

TEST_F(WaveBeats, ABossWaveIsAnnouncedNamedAndGivesTheCameraABeat) {
    Run(10);
    EXPECT_EQ(Title(), "WAVE 10");
    EXPECT_EQ(Sub(), "A BOSS IS COMING");
    CameraRig::CameraController& camera = *Director().game_camera;
    // Taken before the boss arrives, as the view to which the camera has to return.
    const float view = camera.OrSize();
    UntilTheWave();
    Tick();
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::Boss);
    EXPECT_EQ(Title(), "THE BRUTE");
    EXPECT_EQ(Sub(), "BOSS WAVE 10");
    Seconds(WaveBanner::BossTime * 0.5f);
    // Halfway through the beat the view is narrowed by the full BossBeatDegrees.
    EXPECT_NEAR(camera.OrSize(), view - WaveBanner::BossBeatDegrees, 0.3f);
    Seconds(WaveBanner::BossTime * 0.5f + 0.1f);
    EXPECT_FLOAT_EQ(camera.OrSize(), view);
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::None);
}

TEST_F(WaveBeats, TheBossNamedIsTheStrongestThatWalksInTheWave) {
    struct Case {
        int wave;
        const char* boss;
    };
    // Wave 13 has a boss and 19 has none, so the name cannot come from counting in tens.
    for (const Case c : {Case{1, ""}, Case{9, ""}, Case{10, "THE BRUTE"}, Case{13, "THE BRUTE"}, Case{19, ""},
                         Case{28, "THE GIANT"}}) {
        EXPECT_EQ(WaveBanner::BossName(c.wave), c.boss) << c.wave;
    }
}

TEST_F(WaveBeats, NoBeatWhileTheTutorialHoldsTheWaves) {
    Run(1, 0);
    Seconds(2.0f);
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::None);
    EXPECT_FALSE(Banner().root->ActiveSelf());
}

TEST_F(WaveBeats, ARevivedBusGetsNoSecondStartOfItsWave) {
    Run(2);
    UntilTheWave();
    Seconds(WaveBanner::GoTime + 0.1f);
    // One more than the health left, so a single hit destroys the bus.
    Car().Hurt(Car().curHp + 1.0);
    Tick();
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::None);
    // The wave was already under way, so starting the battle again must not bring back its "GO!".
    BattleMgr::Instance().StartBattle(BattleState::Game); // the revive
    Tick();
    EXPECT_EQ(Banner().kind(), WaveBanner::Kind::None);
}

} // namespace
