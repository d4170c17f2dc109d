// The headless audio backend's call log stays bounded over a long run and keeps the latest calls.
#include "platform/HeadlessAudio.h"

#include <gtest/gtest.h>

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

} // namespace

} // namespace HeadlessAudioTest_file
