// The sound-effect bank on the headless audio: loading, playing by number, the volume setting.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioFixtures.h"
#include "core/SoundBank.h"
#include "core/globals.h"
#include "harness/GameHarness.h"

namespace SoundBankTest_file {

namespace {

using audiotest::MakeWav;
using audiotest::WriteFile;

// Each test gets its own harness on the null backend, whose audio is the headless recorder. Effect
// files are written under DATA/wav relative to the working directory before the game starts.
class SoundBankTest : public ::testing::Test {
  protected:
    // Every effect file is there (10 ms each) but for a few that a test changes.
    void WriteEffects() {
        // Every id from 1 to kSoundEffectCount gets its own file, named by SoundEffectFile, with a
        // 10 ms tone, so every slot loads.
        for (int id = 1; id <= kSoundEffectCount; ++id) {
            WriteFile(std::string("DATA/wav/") + SoundEffectFile(id), MakeWav(10));
        }
        // These files overwrite the loop's 10 ms tones after it runs. The timing tests rely on
        // these lengths.
        WriteFile("DATA/wav/a-pause.wav", MakeWav(500));   // 4
        WriteFile("DATA/wav/a-Bomb02.wav", MakeWav(2000)); // 9
    }
    void StartGame() {
        ASSERT_TRUE(h.Start());
        // Clearing after start-up leaves only the test's own calls in the log, not the loading
        // done by the start.
        audio().ClearCalls();
    }
    platform::HeadlessAudio& audio() { return h.Audio(); }
    // Only an exact match of the whole text counts.
    bool Said(const std::string& text) {
        for (const auto& m : h.System().Messages()) {
            if (m.text == text) {
                return true;
            }
        }
        return false;
    }
    GameHarness h{HarnessBackend::Null, false};
};

TEST_F(SoundBankTest, StartUpLoadsTheHundredAndTenEffectsIntoTheirSlots) {
    WriteEffects();
    StartGame();
    // Slot 0 and slot 111 sit just outside the range 1 to kSoundEffectCount, and neither may be
    // filled.
    EXPECT_FALSE(audio().EffectLoaded(0));
    for (int id = 1; id <= kSoundEffectCount; ++id) {
        EXPECT_TRUE(audio().EffectLoaded(id)) << id;
    }
    EXPECT_FALSE(audio().EffectLoaded(111));
    EXPECT_FALSE(Said("ダイレクトオーディオの初期化に失敗しました"));
}

TEST_F(SoundBankTest, ARepeatRestartsTheEffectAndLeavesOthersSounding) {
    WriteEffects();
    StartGame();
    PlaySe(4);
    // Trace: 4 starts at 0 ms, then 9 and the restarted 4 both start at 300 ms. At 600 ms the
    // restart has run 300 of its 500 ms. At 850 ms it has run 550 ms and is over, while 9 has run
    // 550 of its 2000 ms.
    h.System().AdvanceMs(300); // the harness clock is the audio clock
    PlaySe(9);
    PlaySe(4); // 4 is still sounding: it starts over
    h.System().AdvanceMs(300);
    // 600 ms after the first play a 500 ms effect would be over; the restarted one is not.
    EXPECT_TRUE(audio().EffectSounding(4));
    EXPECT_TRUE(audio().EffectSounding(9));
    EXPECT_EQ(audio().EffectStarts(4), 2);
    h.System().AdvanceMs(250);
    EXPECT_FALSE(audio().EffectSounding(4));
    EXPECT_TRUE(audio().EffectSounding(9)) << "the other effect was not cut off";

    // Each play stops only its own effect first.
    std::vector<std::pair<std::string, int>> seen;
    // Calls holds every backend call since the last ClearCalls, in order, with its op name and id.
    for (const platform::AudioCall& c : audio().Calls()) {
        seen.emplace_back(c.op, c.id);
    }
    const std::vector<std::pair<std::string, int>> expected = {{"StopEffect", 4}, {"PlayEffect", 4},
                                                               {"StopEffect", 9}, {"PlayEffect", 9},
                                                               {"StopEffect", 4}, {"PlayEffect", 4}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SoundBankTest, StopSeSilencesOnlyThatEffect) {
    WriteEffects();
    StartGame();
    PlaySe(4);
    PlaySe(9);
    StopSe(4);
    EXPECT_FALSE(audio().EffectSounding(4));
    EXPECT_TRUE(audio().EffectSounding(9));
}

TEST_F(SoundBankTest, IdsOutsideTheLoadedEffectsDoNothing) {
    WriteEffects();
    StartGame();
    // The ids cover zero, values just past and far past the last slot, and negatives. Each must be
    // dropped before it reaches the backend, so the log stays empty after every id.
    for (int id : {0, 111, 150, 199, 200, 255, 100000, -1, -200}) {
        PlaySe(id);
        StopSe(id);
        UnloadSe(id);
        EXPECT_TRUE(audio().Calls().empty()) << "id " << id;
    }
    // Slots out of range refuse to load even when the file itself is valid.
    EXPECT_EQ(LoadSe(200, "DATA/wav/a-pause.wav"), 0);
    EXPECT_EQ(LoadSe(-1, "DATA/wav/a-pause.wav"), 0);
}

TEST_F(SoundBankTest, AMissingOrDamagedFileLeavesItsSlotSilentWithoutAMessage) {
    WriteEffects();
    // Three kinds of bad file: a missing file for 7, a RIFF/WAVE header followed by junk for 8,
    // and an empty file for 10.
    std::filesystem::remove("DATA/wav/a-yuudou2.wav");                 // 7
    WriteFile("DATA/wav/a-iget.wav", std::string("RIFF....WAVEjunk")); // 8
    WriteFile("DATA/wav/a-Get.wav", std::string());                    // 10, empty
    StartGame();
    for (int id : {7, 8, 10}) {
        EXPECT_FALSE(audio().EffectLoaded(id)) << id;
        PlaySe(id);
        EXPECT_FALSE(audio().EffectSounding(id)) << id;
    }
    EXPECT_TRUE(audio().CallsNamed("PlayEffect").empty());
    EXPECT_TRUE(audio().EffectLoaded(9)) << "its neighbours still load";
    // The bank's own failure report has an empty caption (see the failed-start test). An empty
    // caption here would therefore mean the bank reported the bad files.
    for (const auto& m : h.System().Messages()) {
        EXPECT_NE(m.caption, "") << "the sound bank said something: " << m.text;
    }
}

TEST_F(SoundBankTest, LoadingASlotAgainReplacesItsEffect) {
    WriteEffects();
    StartGame();
    WriteFile("DATA/wav/long.wav", MakeWav(3000));
    // The 3000 ms tone replaces the 500 ms one. At 2000 ms it still sounds, where the old tone
    // would have ended long before.
    ASSERT_EQ(LoadSe(4, "DATA/wav/long.wav"), 1);
    PlaySe(4);
    h.System().AdvanceMs(2000);
    EXPECT_TRUE(audio().EffectSounding(4));
    // A reload that fails returns 0 and empties the slot rather than keeping the previous tone.
    EXPECT_EQ(LoadSe(4, "DATA/wav/none.wav"), 0);
    PlaySe(4);
    EXPECT_FALSE(audio().EffectSounding(4)) << "a failed reload leaves the slot empty";
}

TEST_F(SoundBankTest, VolumeSettingFollowsTheDecibelFormula) {
    WriteEffects();
    StartGame();
    struct Case {
        int32_t volume, millibels;
    } cases[] = {{0, -10000}, {5, -1800}, {20, -1200}, {50, 0}, {100, 2000}};
    for (const Case& c : cases) {
        EXPECT_EQ(SeVolumeMillibels(c.volume), c.millibels) << c.volume;
        // ApplySeVolume reads the global soundVolume, so it is set before each call.
        soundVolume = c.volume;
        EXPECT_EQ(ApplySeVolume(), 1);
        const double expected = std::pow(10.0, c.millibels / 2000.0);
        // The tolerance is relative to the expected gain, so the tiny gain at -10000 is checked as
        // strictly as the gain of 10.
        EXPECT_NEAR(audio().EffectGain(), expected, expected * 1e-5) << c.volume;
    }
    EXPECT_FALSE(Said("VOLUME設定に失敗しました"));
}

TEST_F(SoundBankTest, StartUpAppliesTheSavedVolume) {
    WriteEffects();
    StartGame();
    // No save file: the default volume 20, -12 dB.
    EXPECT_EQ(soundVolume, 20);
    EXPECT_NEAR(h.Audio().EffectGain(), std::pow(10.0, -1200 / 2000.0), 1e-6);
}

TEST_F(SoundBankTest, AFailedSoundSystemSaysSoAndEndsTheProgram) {
    WriteEffects();
    // The start result must be set before Start for the bank to see the failure. Start's own
    // result is not checked, because the game is expected to fail.
    audio().SetStartResult(platform::AudioStart::Failed);
    h.Start();
    const auto& m = h.System().Messages();
    // Two messages must appear back to back: one with an empty caption, then one with the caption
    // checked below.
    auto at = std::find_if(m.begin(), m.end(),
                           [](const auto& x) { return x.text == "パフォーマンスの初期化に失敗"; });
    ASSERT_NE(at, m.end());
    EXPECT_EQ(at->caption, "");
    ASSERT_NE(at + 1, m.end());
    EXPECT_EQ((at + 1)->caption, "起動できません");
    EXPECT_EQ((at + 1)->text, "ダイレクトオーディオの初期化に失敗しました");
    EXPECT_FALSE(audio().EffectLoaded(4)) << "without the sound system no effect loads";
    // Step returns false once the program has ended.
    EXPECT_FALSE(h.Step(3)) << "the program ends";
}

TEST_F(SoundBankTest, WithoutASoundDeviceTheGameRunsSilentWithoutAMessageBox) {
    WriteEffects();
    // A Silent start counts as a successful start without a device. Volume setting then returns 0
    // without a message, PlaySe reaches no backend call, and frames keep running.
    audio().SetStartResult(platform::AudioStart::Silent);
    ASSERT_TRUE(h.Start());
    EXPECT_FALSE(Said("ダイレクトオーディオの初期化に失敗しました"));
    EXPECT_FALSE(Said("VOLUME設定に失敗しました"));
    EXPECT_EQ(ApplySeVolume(), 0) << "nothing to set without a device, and nothing said";
    EXPECT_FALSE(Said("VOLUME設定に失敗しました"));
    audio().ClearCalls();
    PlaySe(4);
    EXPECT_TRUE(audio().CallsNamed("PlayEffect").empty());
    EXPECT_TRUE(h.Step(5));
}

TEST_F(SoundBankTest, ShutdownStopsAndUnloadsEverything) {
    WriteEffects();
    StartGame();
    PlaySe(9);
    // Finish must stop the playing effect, unload every slot and shut the backend down; the
    // recorded Shutdown call shows the last step.
    h.Finish();
    EXPECT_FALSE(audio().EffectSounding(9));
    EXPECT_FALSE(audio().EffectLoaded(9));
    EXPECT_FALSE(audio().Started());
    EXPECT_FALSE(audio().CallsNamed("Shutdown").empty());
}

} // namespace

} // namespace SoundBankTest_file
