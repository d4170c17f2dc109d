// The attract demo's recording made by the data tool is a replay the game accepts, and its pilot
// actually flies and fires.
#include <gtest/gtest.h>

#include <vector>

#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "harness/GameHarness.h"

namespace AttractDemoFileTest_file {

TEST(AttractDemoFile, IsAValidStageZeroEasyRunWithSeedTwoThatSteersAndFires) {
    GameHarness h(HarnessBackend::Null, true);
    std::vector<uint32_t> keys(ReplayFile::kValues, 0u);
    std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    ASSERT_EQ(ReplayFile::Read(ReplayFile::kTitleDemoPath, keys.data(), xs.data(), ys.data()),
              ReplayFile::ReadResult::Ok);
    const ReplayTrailer t = ReplayTrailer::FromKeys(keys.data());
    EXPECT_EQ(t.stageId, 0);
    EXPECT_EQ(t.difficulty, 29);
    EXPECT_EQ(t.seed, 2);
    EXPECT_EQ(t.shipCount, 3);
    EXPECT_EQ(t.missileCount, 100);
    EXPECT_EQ(t.itemPointsIn, 100000);
    for (int32_t word : t.loadout) {
        EXPECT_EQ(word, 0);
    }
    int fire = 0, turns = 0, end = -1;
    for (int i = 0; i < ReplayTrailer::kFirstWord; ++i) {
        if (keys[i] == ReplayFile::kEndWord) {
            end = i;
            break;
        }
        fire += (keys[i] & 0x20) != 0;
        turns += (keys[i] & 0xC) != 0 && (keys[i] & 0x10) == 0;
        // The keyboard's analog values go with the held directions.
        ASSERT_EQ(xs[i], (keys[i] & 0x8) ? -1.0f : ((keys[i] & 0x4) ? 1.0f : 0.0f)) << i;
    }
    EXPECT_GT(end, 0);
    EXPECT_LE(end, ReplayFile::kLastFrameIndex);
    EXPECT_GT(fire, end / 2);
    EXPECT_GT(turns, 0);
}

} // namespace AttractDemoFileTest_file
