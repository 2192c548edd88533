/*
 * Runs the sound manager against the engine's audio layer, which counts the plays of a clip and
 * names the current music. The tests set switches, game state and battle state directly, then let
 * a Tick() choose the music that fits. The first SoundMgr::Instance() loads the clips, so broken
 * assets have to be in place before that call.
 */
#include "CoreFixture.h"

#include "core/LocalSave.h"
#include "core/SettingsMgr.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"

namespace {

class SoundManager : public CoreFixture {
protected:
    static int Played(std::string_view name) { return engine::Audio::PlayedCount(engine::Audio::Find(name)); }
    static std::string Music() { return engine::Audio::ClipName(engine::Audio::CurrentMusic()); }
};

TEST_F(SoundManager, EveryClipOfTheGameLoads) {
    SoundMgr::Instance();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Equal counts tie the loaded clips to the list in Sounds, so an entry that did not load shows
    // up here too.
    EXPECT_EQ(engine::Audio::ClipCount(), static_cast<int>(Sounds::All().size()));
    for (int gun = 1; gun <= 9; ++gun) {
        ASSERT_NE(Sounds::GunShot(gun), nullptr) << gun;
        EXPECT_NE(Sounds::Find(Sounds::GunShot(gun)), nullptr) << gun;
    }
    // Guns are numbered 1 to 9, and both neighbours of that range give null instead of a clip
    // name.
    EXPECT_EQ(Sounds::GunShot(0), nullptr);
    EXPECT_EQ(Sounds::GunShot(10), nullptr);
    // Weapons sit under the merge and the rewards.
    for (int gun = 1; gun <= 9; ++gun)
        for (const char* reward : {Sounds::Merge, Sounds::Coin, Sounds::Diamond, Sounds::WaveClear})
            EXPECT_LT(Sounds::Find(Sounds::GunShot(gun))->gain, Sounds::Find(reward)->gain);
}

TEST_F(SoundManager, MergesRiseWithTheLevel) {
    for (int level = 2; level < 8; ++level)
        EXPECT_LT(Sounds::MergePitch(level), Sounds::MergePitch(level + 1));
    // The pitch climbs from level 2 to level 8, then starts over: level 9 sounds like level 2.
    EXPECT_EQ(Sounds::MergePitch(9), Sounds::MergePitch(2));
}

TEST_F(SoundManager, TheSwitchesApplyAtOnceAndStay) {
    SoundMgr& sound = SoundMgr::Instance();
    GameStateMgr::Instance().curState = GameState::Main;
    Tick();
    EXPECT_EQ(Music(), Sounds::MusicHome);

    SettingsMgr::Instance().SetOpenSound(false);
    EXPECT_FALSE(sound.PlaySound(Sounds::Merge));
    EXPECT_EQ(Played(Sounds::Merge), 0);
    SettingsMgr::Instance().SetOpenMusic(false);
    // No Tick() comes before this check, because the setter itself stops the music. The three
    // frames after it show that the per-frame choice does not start it again.
    EXPECT_EQ(engine::Audio::CurrentMusic(), engine::NoClip);
    Tick(3);
    EXPECT_EQ(engine::Audio::CurrentMusic(), engine::NoClip);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(LocalSave::GetInt("OpenSound", -1), 0);

    SettingsMgr::Instance().SetOpenSound(true);
    SettingsMgr::Instance().SetOpenMusic(true);
    EXPECT_TRUE(sound.PlaySound(Sounds::Merge));
    EXPECT_EQ(Music(), Sounds::MusicHome);
    // One play came from the first tick and one from switching the music back on, which starts the
    // clip again without waiting for a frame.
    EXPECT_EQ(Played(Sounds::MusicHome), 2);
}

TEST_F(SoundManager, TheMusicFollowsTheScreenAndIsNotRestarted) {
    SoundMgr::Instance();
    GameStateMgr::Instance().curState = GameState::Main;
    Tick(30);
    EXPECT_EQ(Played(Sounds::MusicHome), 1);
    GameStateMgr::Instance().curState = GameState::Battle;
    Tick();
    EXPECT_EQ(Music(), Sounds::MusicBattle);
    SoundMgr::BossIn(true);
    Tick();
    EXPECT_EQ(Music(), Sounds::MusicBoss);
    SoundMgr::BossIn(false);
    Tick();
    EXPECT_EQ(Music(), Sounds::MusicBattle);
    BattleMgr::Instance().state = BattleState::City;
    Tick();
    EXPECT_EQ(Music(), Sounds::MusicCity);
    // Battle music starts twice, on entering the battle and again when the boss leaves, because
    // the boss clip replaced it in between.
    EXPECT_EQ(Played(Sounds::MusicBattle), 2);
    EXPECT_EQ(Played(Sounds::MusicCity), 1);
}

TEST_F(SoundManager, VibrationFollowsItsSwitch) {
    SoundMgr::Vibrate(40);
    EXPECT_EQ(engine::Haptics::PulseCount(), 0); // before the boot made the component
    SoundMgr::Instance();
    SoundMgr::Vibrate(40);
    EXPECT_EQ(engine::Haptics::PulseCount(), 1);
    SettingsMgr::Instance().SetOpenVibrate(false);
    SoundMgr::Vibrate(40);
    EXPECT_EQ(engine::Haptics::PulseCount(), 1);
}

TEST_F(SoundManager, ABrokenClipIsNamedOnceAndTheRestPlays) {
    AssetsDir();
    WriteAsset("Sound/merge.ogg", "OggS, then nothing");
    SoundMgr& sound = SoundMgr::Instance();
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Error, "Failed Load_Music from Sound/merge: not an Ogg Vorbis file"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Failed Load_Music from Sound/coin"));
    // One error for each listed clip: merge has bad contents, and the test wrote no file for the
    // others.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), static_cast<int>(Sounds::All().size()));
    EXPECT_FALSE(sound.PlaySound(Sounds::Merge));
    // Playing a clip that failed to load returns false and logs nothing more, so repeated attempts
    // do not fill the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), static_cast<int>(Sounds::All().size()));
}

} // namespace
