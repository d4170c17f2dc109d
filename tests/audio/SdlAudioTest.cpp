// The SDL_mixer backend on SDL's dummy output: effects on their own channels, the soft limiter,
// and real Ogg tracks (made by the data tool) on two players at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "audio/AudioFixtures.h"
#include "harness/GameHarness.h"
#include "platform/SdlAudio.h"

namespace SdlAudioTest_file {

namespace {

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // setenv with overwrite set to 1 replaces any driver already named in the environment. It
        // has to run before Start, because SDL reads SDL_AUDIODRIVER when it opens the output.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A machine where even the dummy output cannot open skips each test of this fixture
        // instead of failing it.
        if (audio.Start() != platform::AudioStart::Ok) {
            GTEST_SKIP() << "SDL's dummy audio output could not be opened";
        }
    }
    platform::SdlAudio audio;
};

// LimitSample must pass samples straight through below the knee, never decrease as the input
// grows, and mirror itself for negative input. The loop samples 0 to 400000 in steps of 997, about
// 402 points; 400000 is roughly twelve times the int16 full scale of 32767.
TEST(SdlAudioLimiter, LoudSamplesBendTowardsFullScaleWithoutWrapping) {
    EXPECT_EQ(platform::LimitSample(0.0f), 0);
    EXPECT_EQ(platform::LimitSample(1000.0f), 1000) << "straight below the knee";
    EXPECT_EQ(platform::LimitSample(-20000.0f), -20000);
    int16_t last = 0;
    for (float x = 0.0f; x <= 400000.0f; x += 997.0f) {
        const int16_t y = platform::LimitSample(x);
        EXPECT_GE(y, last) << x;
        EXPECT_EQ(platform::LimitSample(-x), -y) << x;
        last = y;
    }
    EXPECT_GT(last, 32000) << "ten times full scale is still near full scale";
}

TEST_F(SdlAudioTest, AnEffectRestartsOnItsOwnChannelAndLeavesOthersSounding) {
    const std::vector<uint8_t> wav = audiotest::MakeWav(3000);
    ASSERT_TRUE(audio.LoadEffect(4, wav.data(), wav.size()));
    ASSERT_TRUE(audio.LoadEffect(9, wav.data(), wav.size()));
    // Eight bytes that start like a RIFF header but hold no wave data must be refused. Slot 10
    // then stays empty, so the PlayEffect(10) below sounds nothing.
    EXPECT_FALSE(audio.LoadEffect(10, reinterpret_cast<const uint8_t*>("RIFFjunk"), 8));
    audio.PlayEffect(4);
    audio.PlayEffect(9);
    // Playing 4 again while it still sounds must not take over 9's channel.
    audio.PlayEffect(4);
    EXPECT_TRUE(audio.EffectSounding(4));
    EXPECT_TRUE(audio.EffectSounding(9));
    audio.StopEffect(4);
    EXPECT_FALSE(audio.EffectSounding(4));
    EXPECT_TRUE(audio.EffectSounding(9));
    // A gain of 10 is accepted. The soft limiter, not wrapping, keeps the louder mix in range.
    EXPECT_TRUE(audio.SetEffectGain(10.0f));
    audio.PlayEffect(4);
    EXPECT_TRUE(audio.EffectSounding(4)) << "a louder effect still plays";
    audio.PlayEffect(10);
    EXPECT_FALSE(audio.EffectSounding(10));
}

TEST_F(SdlAudioTest, OggTracksPauseResumeAndPlayTogether) {
    const std::string tool = GameHarness::DataToolPath();
    if (tool.empty()) {
        GTEST_SKIP() << "no data tool built, so no Ogg file to decode";
    }
    char pattern[] = "/tmp/ostrevane-sdlaudio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Both paths are single-quoted so that spaces survive the shell. Output is discarded, and only
    // a zero exit status lets the test go on.
    ASSERT_EQ(std::system(("'" + tool + "' '" + dir + "' >/dev/null").c_str()), 0);

    // A player number of 0 means creation failed, so both are checked before use.
    const int stage = audio.CreateMusicPlayer();
    const int boss = audio.CreateMusicPlayer();
    ASSERT_NE(stage, 0);
    ASSERT_NE(boss, 0);
    EXPECT_TRUE(audio.MusicOpen(stage, dir + "/DATA/music/STAGE0-1.ogg"));
    EXPECT_TRUE(audio.MusicOpen(boss, dir + "/DATA/music/boss1.ogg"));
    // A fresh third player opening a file that does not exist must report failure.
    EXPECT_FALSE(audio.MusicOpen(audio.CreateMusicPlayer(), dir + "/DATA/music/none.ogg"));
    audio.MusicSetVolume(stage, 0.5f);
    audio.MusicPlay(stage);
    audio.MusicPlay(boss);
    EXPECT_TRUE(audio.MusicChannelSounding(stage));
    EXPECT_TRUE(audio.MusicChannelSounding(boss)) << "both players at once";

    audio.MusicPause(stage);
    EXPECT_FALSE(audio.MusicIsPlaying(stage));
    EXPECT_TRUE(audio.MusicChannelPaused(stage)) << "paused, not stopped: the position stays";
    audio.MusicPlay(stage);
    EXPECT_TRUE(audio.MusicIsPlaying(stage));
    EXPECT_FALSE(audio.MusicChannelPaused(stage));

    // The fade runs from 0.5 to 0 over 100 ms. Sleeping 150 ms leaves margin before Pump applies
    // the elapsed time, after which the volume sits at 0 while the track keeps playing.
    audio.MusicFade(stage, 0.5f, 0.0f, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    audio.Pump();
    EXPECT_EQ(audio.MusicGetVolume(stage), 0.0f);
    EXPECT_TRUE(audio.MusicIsPlaying(stage));
    audio.MusicStop(stage);
    EXPECT_FALSE(audio.MusicChannelSounding(stage));
    EXPECT_TRUE(audio.MusicChannelSounding(boss));
    audio.Shutdown();
    std::error_code ec;
    // Removal errors go into ec, so a leftover file cannot fail a test that has already passed.
    std::filesystem::remove_all(dir, ec);
}

} // namespace

} // namespace SdlAudioTest_file
