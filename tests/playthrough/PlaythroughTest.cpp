// The whole game as a player meets it: from the opening through the title and the stage select into
// stage 0 and then stage 1 on one difficulty, each run to its result board and back onto the map.
// The ship flies by the player's keys; the targets fall to the enemy pool's own destruction and the
// boss to the damage of the player's shots, so the flow runs through the game's own operations.
#include <gtest/gtest.h>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "playthrough/PlaythroughFlow.h"

namespace PlaythroughTest_file {

namespace {

using namespace playthrough;

class PlaythroughTest : public PlaythroughFlow {};

TEST_P(PlaythroughTest, FromTheTitleThroughStage0AndStage1BackToTheMap) {
    const int32_t d = GetParam();
    // A first start: no save file, only the first column of the map is open.
    ASSERT_TRUE(h.Start());
    ASSERT_NO_FATAL_FAILURE(ThroughOpeningAndTitle(d));
    ASSERT_NO_FATAL_FAILURE(PlayStage(FactsOf(0), d));
    ASSERT_NO_FATAL_FAILURE(PlayStage(FactsOf(1), d));
    // Both records stand side by side.
    EXPECT_GT(StageSelect::RecordsOf(d)[0][StageSelect::kBestScore], 0);
    EXPECT_GT(StageSelect::RecordsOf(d)[1][StageSelect::kBestScore], 0);
    EXPECT_EQ(runState, kRunRunning);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, PlaythroughTest, ::testing::Values(kEasy, kNormal, kHard),
                         DifficultyName);

} // namespace

} // namespace PlaythroughTest_file
