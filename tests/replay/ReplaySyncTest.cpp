// A recorded run played back from its saved file must reproduce the run's state in every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/StateDigest.h"
#include "frontend/ReplayRunner.h"
#include "harness/GameHarness.h"

namespace fs = std::filesystem;

namespace {

struct Held {
    int frame;
    uint32_t bits;
    bool stick;
    int32_t x, y;
};

// Launch, fly up and fire, turn both ways, strafe in LOCK-ON MODE, a stick in the middle, brake.
const Held kScript[] = {
    {0, 0, false, 0, 0},
    {130, KeyBit::Up | KeyBit::MainWeapon, false, 0, 0},
    {200, KeyBit::Up | KeyBit::Left, false, 0, 0},
    {240, KeyBit::LockOnMode | KeyBit::Right | KeyBit::SubWeapon, false, 0, 0},
    {270, 0, true, 640, -900},
    {300, KeyBit::Down, false, 0, 0},
    {330, KeyBit::Up | KeyBit::Down | KeyBit::MainWeapon, false, 0, 0},
};
constexpr int kFrames = 360;

std::vector<std::vector<StateField>> RecordRun(const std::string& gameDir, const std::string& out) {
    std::vector<std::vector<StateField>> states;
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    EXPECT_TRUE(run.Start());
    run.BeginRecord(0, 29, 20240601);
    size_t next = 0;
    for (int f = 0; f < kFrames; ++f) {
        while (next < std::size(kScript) && kScript[next].frame <= f) {
            run.SetInput(kScript[next].bits, kScript[next].stick, kScript[next].x, kScript[next].y);
            ++next;
        }
        EXPECT_TRUE(run.Step()) << "frame " << f + 1;
        states.push_back(CollectState());
    }
    EXPECT_TRUE(run.SaveRecording(out));
    (void)gameDir;
    return states;
}

std::vector<std::vector<StateField>> PlayRun(const std::string& file) {
    std::vector<std::vector<StateField>> states;
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    EXPECT_TRUE(run.Start());
    std::string error;
    EXPECT_TRUE(run.BeginPlay(file, error)) << error;
    while (run.Step()) {
        states.push_back(CollectState());
    }
    return states;
}

TEST(ReplaySync, PlaybackOfTheSavedFileMatchesTheRecordingFrameByFrame) {
    // A game folder of its own (the harness makes it and goes there).
    GameHarness h(HarnessBackend::Null, true);
    if (!fs::exists("DATA/Replay")) {
        GTEST_SKIP() << "no data tool";
    }
    const std::string file = h.GameDir() + "/sync.dat";
    const auto recorded = RecordRun(h.GameDir(), file);
    const auto played = PlayRun(file);

    ASSERT_EQ(played.size(), recorded.size()) << "the playback must end right after the last recorded frame";
    for (size_t f = 0; f < recorded.size(); ++f) {
        const std::string field = FirstDifference(recorded[f], played[f]);
        ASSERT_EQ(field, "") << "frame " << f + 1 << " first differs in " << field;
    }
    // The run went somewhere: the camera moved and the heading turned.
    const auto valueOf = [](const std::vector<StateField>& s, const char* name) {
        for (const StateField& v : s) {
            if (v.name == name) {
                return v.bits;
            }
        }
        return uint64_t{0};
    };
    EXPECT_NE(valueOf(recorded.back(), "cameraY"), valueOf(recorded.front(), "cameraY"));
    EXPECT_NE(valueOf(recorded.back(), "viewAngle"), valueOf(recorded.front(), "viewAngle"));
}

TEST(ReplaySync, ADamagedFileIsRefusedBeforeTheRun) {
    GameHarness h(HarnessBackend::Null, true);
    std::vector<char> junk(ReplayFile::kBytes, 0x7f);
    const std::string file = h.GameDir() + "/junk.dat";
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    ASSERT_TRUE(run.Start());
    std::string error;
    EXPECT_FALSE(run.BeginPlay(file, error));
    EXPECT_NE(error.find("not a replay file"), std::string::npos) << error;
}

} // namespace
