/*
 * Checks that battle events reach the audio and haptics layers. The tests trigger an event, let
 * some game time pass where it is needed, then ask how often a named clip was played and which
 * music clip is current. The play and pulse counts show that something happened the right number
 * of times, not just that it happened.
 */
#include "BattleFixture.h"

#include "core/SoundClips.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "logic/GameInfo.h"
#include "units/BaseZombieView.h"

#include <string>

namespace {

// A returning player's run with the wave timer held, so the test places the zombies itself.
class BattleSound : public BattleFixture {
protected:
    void SetUp() override {
        Boot();
        Start();
        LevelMgr::Instance().timerProxy.curTime = -1000.0f;
    }
    static int Played(std::string_view name) { return engine::Audio::PlayedCount(engine::Audio::Find(name)); }
    static std::string Music() { return engine::Audio::ClipName(engine::Audio::CurrentMusic()); }
};

TEST_F(BattleSound, ABossArrivingBringsItsMusicAndItsDeathTakesItAway) {
    Seconds(1.0f);
    EXPECT_EQ(Music(), Sounds::MusicBattle);
    View().TestSpawnZombie(5); // the brute, a boss
    ASSERT_FALSE(View().inUseZombieViews.empty());
    BaseZombieView* boss = View().inUseZombieViews.back();
    EXPECT_EQ(Played(Sounds::BossArrive), 1);
    Seconds(0.5f);
    EXPECT_EQ(Music(), Sounds::MusicBoss);

    // One more than the remaining hit points kills in a single blow. The three seconds that follow
    // leave time for the music to change back.
    boss->Hurt(boss->HP + 1.0, boss->GetNode()->Position(), 0.0f, false);
    Seconds(3.0f);
    EXPECT_EQ(Played(Sounds::ZombieDieBoss), 1);
    EXPECT_EQ(Music(), Sounds::MusicBattle);
    // The boss track was started once over the whole fight, not again while the boss lived.
    EXPECT_EQ(Played(Sounds::MusicBoss), 1);
}

TEST_F(BattleSound, AHitOnTheBusIsHeardAndFelt) {
    const int pulses = engine::Haptics::PulseCount();
    Car().Hurt(1.0);
    EXPECT_EQ(Played(Sounds::BusHit), 1);
    // Compared with the count read before the blow, so earlier pulses do not matter.
    EXPECT_EQ(engine::Haptics::PulseCount(), pulses + 1);
    Car().Hurt(Car().curHp + 1.0);
    EXPECT_EQ(Played(Sounds::BusDestroyed), 1);
}

TEST_F(BattleSound, EachPropSwitchedOnHasItsOwnSound) {
    struct Case {
        PropType type;
        const char* clip;
    };
    for (const Case c :
         {Case{PropType::SlowDown, Sounds::PropSlowDown}, Case{PropType::Invincible, Sounds::PropInvincible},
          Case{PropType::Missile, Sounds::PropMissile}}) {
        LevelMgr::GetGameInfo()->TryUseProp(c.type, true);
        EXPECT_EQ(Played(c.clip), 1) << c.clip;
    }
}

} // namespace
