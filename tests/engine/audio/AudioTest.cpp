/*
 * Checks the decoding of Ogg clips and the playing of sounds and music through the engine's static
 * audio interface. Clips are loaded under a name and then referred to by id; tests start voices,
 * advance time by calling the update with seconds, and read back counts of voices and plays. Most
 * of this runs on the silent backend, which needs no device. Two stub backends at the end cover a
 * device that takes over after clips were loaded and one that fails to open.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/OggClip.h"
#include "engine/audio/SilentBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kTone = LANEFIRE_SOURCE_DIR "/tests/engine/audio/tone.ogg"; // 0.25 s, mono

// The fixture shares its name with the engine's class, so the tests write the engine's one with
// its namespace.
class Audio : public ::testing::Test {
protected:
    // Clips, voices and play counts sit behind static calls and would carry over from one test to
    // the next without a reset on both sides.
    void SetUp() override { engine::Audio::Reset(); }
    void TearDown() override { engine::Audio::Reset(); }

    // Each name loads the same tone, so clips made here differ by id and not by length. The check
    // is an EXPECT because a fatal gtest assertion cannot be used in a function that returns a
    // value.
    static engine::ClipId Load(const std::string& name) {
        std::string error;
        const engine::ClipId id = engine::Audio::Load(name, kTone, error);
        EXPECT_NE(id, engine::NoClip) << error;
        return id;
    }
};

TEST_F(Audio, DecodesOggAndRejectsWhatIsNotOne) {
    engine::Pcm pcm;
    std::string error;
    ASSERT_TRUE(engine::DecodeOggFile(kTone, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_NEAR(pcm.Seconds(), 0.25, 0.01);

    const struct {
        const char* bytes;
        const char* why;
    } bad[] = {{"", "empty file"},
               {"OggS not really", "not an Ogg Vorbis file"},
               {"RIFF....WAVE", "not an Ogg Vorbis file"}};
    // Full decoding and the length-only read must refuse the same bytes with the same reason.
    for (const auto& c : bad) {
        engine::Pcm out;
        EXPECT_FALSE(engine::DecodeOgg(c.bytes, out, error)) << c.bytes;
        EXPECT_EQ(error, c.why);
        EXPECT_FALSE(engine::ReadOggLength(c.bytes, out, error)) << c.bytes;
        EXPECT_EQ(error, c.why);
    }
    // Found by fuzzing: a header the decoder gives up on halfway (its memory was not all freed), and a
    // comment header whose lengths run past its packet (the decoder wrote out of bounds).
    for (const char* file : {"broken_header.ogg", "comment_past_packet.ogg"}) {
        EXPECT_FALSE(
            engine::DecodeOggFile(std::string(LANEFIRE_SOURCE_DIR "/tests/engine/audio/") + file, pcm, error))
            << file;
        EXPECT_EQ(error, "not an Ogg Vorbis file") << file;
    }
    EXPECT_FALSE(engine::DecodeOggFile("/nonexistent/clip.ogg", pcm, error));
    EXPECT_EQ(error, "cannot read the file");
    EXPECT_EQ(engine::Audio::Load("missing", "/nonexistent/clip.ogg", error), engine::NoClip);
    // A failed load leaves no entry behind under its name.
    EXPECT_EQ(engine::Audio::Find("missing"), engine::NoClip);
}

// A silent run times its voices from the length read without decoding: it must be the decoded one, to
// the sample, or headless runs would hear clips end at other times than a device does.
TEST_F(Audio, TheLengthReadWithoutDecodingIsTheDecodedOne) {
    std::vector<std::string> files = {kTone};
    for (const auto& entry : std::filesystem::directory_iterator(LANEFIRE_SOURCE_DIR "/assets/Sound"))
        if (entry.path().extension() == ".ogg") files.push_back(entry.path().string());
    // The tone itself counts as one, so a nearly empty sound folder cannot let the loop below pass
    // with little compared.
    ASSERT_GT(files.size(), 10u);
    for (const std::string& file : files) {
        engine::Pcm decoded, measured;
        std::string error;
        ASSERT_TRUE(engine::DecodeOggFile(file, decoded, error)) << file << ": " << error;
        ASSERT_TRUE(engine::ReadOggLengthFile(file, measured, error)) << file << ": " << error;
        EXPECT_EQ(measured.frames, decoded.frames) << file;
        // Frames are counted per channel and samples over all channels: 1000 stereo frames mean
        // 2000 samples.
        EXPECT_EQ(decoded.frames * decoded.channels, static_cast<std::int64_t>(decoded.samples.size()))
            << file;
        EXPECT_EQ(measured.channels, decoded.channels) << file;
        EXPECT_EQ(measured.rate, decoded.rate) << file;
        // The length-only read fills in frames, channels and rate but hands back no samples.
        EXPECT_TRUE(measured.samples.empty()) << file;
    }
}

TEST_F(Audio, CountsWhatPlaysAndNothingWhenMuted) {
    const engine::ClipId shot = Load("shot");
    // Loading a name a second time returns the id it already has.
    EXPECT_EQ(Load("shot"), shot);
    EXPECT_STREQ(engine::Audio::Backend().Name(), "silent");
    EXPECT_TRUE(engine::Audio::Play(shot, 0.5f, 1.1f));
    EXPECT_TRUE(engine::Audio::Play(shot, 0.5f, 0.9f));
    EXPECT_EQ(engine::Audio::PlayedCount(shot), 2);
    EXPECT_EQ(engine::Audio::VoicesPlaying(), 2);

    engine::Audio::SetSoundsOn(false);
    // Turning sounds off ends the voices at once, without waiting for an update.
    EXPECT_EQ(engine::Audio::VoicesPlaying(), 0);
    EXPECT_FALSE(engine::Audio::Play(shot, 0.5f, 1.0f));
    // The count keeps the two earlier plays, and the refused one adds nothing.
    EXPECT_EQ(engine::Audio::PlayedCount(shot), 2);
    EXPECT_FALSE(engine::Audio::Play(engine::NoClip, 1.0f, 1.0f));
}

TEST_F(Audio, AVoiceEndsWithItsClipAtItsPitch) {
    const engine::ClipId shot = Load("shot");
    engine::Audio::Play(shot, 1.0f, 2.0f); // twice as fast: 0.125 s
    engine::Audio::Play(shot, 1.0f, 1.0f);
    // After 0.15 s the fast voice is past its 0.125 s, while the normal one has about 0.1 s left;
    // the second step brings it to 0.3 s, beyond its 0.25 s.
    engine::Audio::Update(0.15f);
    EXPECT_EQ(engine::Audio::VoicesPlaying(), 1);
    engine::Audio::Update(0.15f);
    EXPECT_EQ(engine::Audio::VoicesPlaying(), 0);
}

TEST_F(Audio, WhenEveryVoiceIsBusyTheQuietestGivesWay) {
    const engine::ClipId shot = Load("shot");
    const engine::ClipId merge = Load("merge");
    // Fills every voice, with the one at index 5 the quietest at 0.2; this needs at least six
    // voices.
    for (int v = 0; v < engine::Audio::SoundVoices; ++v)
        ASSERT_TRUE(engine::Audio::Play(shot, v == 5 ? 0.2f : 0.4f, 1.0f));
    // Quieter than or as loud as the quietest: dropped.
    EXPECT_FALSE(engine::Audio::Play(shot, 0.2f, 1.0f));
    // Louder than the 0.2 voice, so it takes that one's place and the number of voices stays the
    // same.
    EXPECT_TRUE(engine::Audio::Play(merge, 0.9f, 1.0f));
    EXPECT_EQ(engine::Audio::VoicesPlaying(), engine::Audio::SoundVoices);
    // The 0.2 voice is gone; the next loud one takes a 0.4 voice, a 0.3 one finds none quieter.
    EXPECT_FALSE(engine::Audio::Play(shot, 0.3f, 1.0f));
    EXPECT_TRUE(engine::Audio::Play(merge, 0.9f, 1.0f));
    EXPECT_EQ(engine::Audio::PlayedCount(merge), 2);
    // Plays are counted when they start: the two shots that lost their voices still count, and the
    // refused ones do not.
    EXPECT_EQ(engine::Audio::PlayedCount(shot), engine::Audio::SoundVoices);
}

TEST_F(Audio, MusicCrossFadesAndTheSameTrackGoesOn) {
    const engine::ClipId home = Load("home");
    const engine::ClipId battle = Load("battle");
    engine::Audio::PlayMusic(home, 0.6f, 0.5f);
    EXPECT_EQ(engine::Audio::CurrentMusic(), home);
    // Asking for the track that is already current does not start it again, so its count stays at
    // 1.
    engine::Audio::PlayMusic(home, 0.6f, 0.5f);
    EXPECT_EQ(engine::Audio::PlayedCount(home), 1);

    engine::Audio::PlayMusic(battle, 0.6f, 0.5f);
    EXPECT_EQ(engine::Audio::CurrentMusic(), battle);
    EXPECT_EQ(engine::Audio::VoicesPlaying(), 2); // the home track fading out under the battle one
    // A step of 0.6 s outlasts the 0.5 s fade, which leaves only the battle track.
    engine::Audio::Update(0.6f);
    EXPECT_EQ(engine::Audio::VoicesPlaying(), 1);

    engine::Audio::SetMusicOn(false);
    EXPECT_EQ(engine::Audio::CurrentMusic(), engine::NoClip);
    // A request made while music is off is dropped: no track becomes current and no play is
    // counted.
    engine::Audio::PlayMusic(home, 0.6f, 0.5f);
    EXPECT_EQ(engine::Audio::CurrentMusic(), engine::NoClip);
    engine::Audio::Update(1.0f);
    EXPECT_EQ(engine::Audio::VoicesPlaying(), 0);
    engine::Audio::SetMusicOn(true);
    engine::Audio::PlayMusic(home, 0.6f, 0.0f);
    EXPECT_EQ(engine::Audio::CurrentMusic(), home);
    // The first start and this last one make 2; neither the repeated request nor the one made
    // while music was off counts.
    EXPECT_EQ(engine::Audio::PlayedCount(home), 2);
}

// A backend that cannot open (no device) leaves the silent one in place, with the clips.
class NoDevice final : public engine::AudioBackend {
public:
    const char* Name() const override { return "none"; }
    bool Open(int) override { return false; }
    // Claims to be running, so the failed Open is what must cause the fallback.
    bool Running() const override { return true; }
    void Upload(int, const engine::Pcm&) override {}
    void Start(int, int, float, float, bool) override {}
    void SetGain(int, float) override {}
    void Stop(int) override {}
    bool Playing(int) const override { return false; }
};

// A device that takes over from the silent backend gets every clip loaded before, decoded.
class Recording final : public engine::AudioBackend {
public:
    // Points at a vector owned by the test, because the backend itself is given away to the
    // engine; the vector must live for as long as uploads can come.
    std::vector<std::size_t>* uploaded;
    explicit Recording(std::vector<std::size_t>* into) : uploaded(into) {}
    const char* Name() const override { return "recording"; }
    bool Open(int) override { return true; }
    bool Running() const override { return true; }
    // Only the number of samples is noted, which is enough to tell a decoded clip from one whose
    // length alone was read: that would give 0.
    void Upload(int, const engine::Pcm& pcm) override { uploaded->push_back(pcm.samples.size()); }
    void Start(int, int, float, float, bool) override {}
    void SetGain(int, float) override {}
    void Stop(int) override {}
    bool Playing(int) const override { return false; }
};

TEST_F(Audio, ADeviceTakingOverGetsTheSamplesOfEarlierClips) {
    Load("shot");
    Load("hit");
    std::vector<std::size_t> uploaded;
    engine::Audio::UseBackend(std::make_unique<Recording>(&uploaded));
    engine::Pcm tone;
    std::string error;
    ASSERT_TRUE(engine::DecodeOggFile(kTone, tone, error)) << error;
    // One entry for each of the two clips loaded before the takeover, both as long as the tone
    // decoded directly.
    EXPECT_EQ(uploaded, (std::vector<std::size_t>{tone.samples.size(), tone.samples.size()}));
    Load("later");
    EXPECT_EQ(uploaded.back(), tone.samples.size());
}

TEST_F(Audio, NoDeviceFallsBackToSilent) {
    const engine::ClipId shot = Load("shot");
    engine::Audio::UseBackend(std::make_unique<NoDevice>());
    EXPECT_STREQ(engine::Audio::Backend().Name(), "silent");
    // The id was handed out before the failed switch and must still play after it.
    EXPECT_TRUE(engine::Audio::Play(shot, 1.0f, 1.0f));
    EXPECT_EQ(engine::Audio::VoicesPlaying(), 1);
}

} // namespace
