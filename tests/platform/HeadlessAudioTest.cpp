// The headless audio backend's call log stays bounded over a long run and keeps the latest calls,
// and keeps none while it is turned off.
#include "platform/HeadlessAudio.h"

#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"

namespace HeadlessAudioTest_file {

namespace {

TEST(HeadlessAudioLog, ALongRunKeepsOnlyTheLatestCallsWithinItsBound) {
    platform::HeadlessAudio audio;
    const int total = static_cast<int>(platform::HeadlessAudio::kCallLogLimit) * 3 + 17;
    size_t most = 0;
    for (int n = 0; n < total; ++n) {
        audio.PlayEffect(n);
        most = audio.Calls().size() > most ? audio.Calls().size() : most;
    }
    EXPECT_LT(most, platform::HeadlessAudio::kCallLogLimit);
    ASSERT_GE(audio.Calls().size(), platform::HeadlessAudio::kCallLogKeep);
    // The latest calls, in order, the last one last.
    const auto& calls = audio.Calls();
    for (size_t k = 0; k < calls.size(); ++k) {
        ASSERT_EQ(calls[k].id, total - static_cast<int>(calls.size()) + static_cast<int>(k)) << k;
    }
    audio.ClearCalls();
    audio.PlayEffect(5);
    ASSERT_EQ(audio.Calls().size(), 1u);
    EXPECT_EQ(audio.Calls()[0].op, "PlayEffect");
}

// A benchmark turns the log off: nothing is kept from then on, while the sounds themselves still
// load and play; turned on again, it keeps calls as before.
TEST(HeadlessAudioLog, WithTheLogOffNoCallIsKeptAndTheSoundsStillPlay) {
    platform::HeadlessAudio audio;
    const std::vector<uint8_t> wav = audiotest::MakeWav(100);
    audio.PlayEffect(1);
    audio.SetCallLog(false);
    ASSERT_TRUE(audio.LoadEffect(2, wav.data(), wav.size()));
    audio.PlayEffect(2);
    audio.PlayEffect(2);
    audio.MusicSetFloatParam(0, 0.5f);
    ASSERT_EQ(audio.Calls().size(), 1u);
    EXPECT_EQ(audio.Calls()[0].id, 1);
    EXPECT_EQ(audio.EffectStarts(2), 2);
    audio.SetCallLog(true);
    audio.PlayEffect(3);
    ASSERT_EQ(audio.Calls().size(), 2u);
    EXPECT_EQ(audio.Calls()[1].id, 3);
}

} // namespace

} // namespace HeadlessAudioTest_file
