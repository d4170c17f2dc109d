// Stage 10 played headless from its start through the ring fortress to the result board: the kill
// count is reached, the fortress is built and glides in, the player's damage brings the core down,
// the pieces go with it, and the stage shows its board and commits the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "BossRunFixture.h"
#include "bosses/Boss.h"
#include "bosses/Boss7.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "harness/StageRuns.h"

namespace Boss7RunTest_file {

namespace {

class Boss7RunTest : public bossrun::BossRunTest {
  protected:
};

TEST_P(Boss7RunTest, FromTheKillCountThroughTheRingFortressToTheBoard) {
    const int32_t d = GetParam();
    difficulty = d;
    StageSelect* s = Make();
    s->stageId = 10;
    s->StartStage();
    ASSERT_TRUE(WaitFor("the run", 300, [] { return FindTaskByGroup(TaskGroup::Stage, 0) != nullptr; }));
    ASSERT_TRUE(WaitFor("the play", 600, [] { return gamePhase == 2 && sceneFrame > 10; }));
    targetsDestroyed = targetsNeeded;
    ASSERT_TRUE(WaitFor("the fortress", 3000,
                        [] { return gamePhase == 13 && Boss::FindBossByKind(Boss7::kCore) != nullptr; }));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 14);
    const int32_t bars = CountTasksOfGroup(TaskGroup::LifeBar);
    ASSERT_TRUE(WaitFor("the core in the fight", 200, [] {
        const Boss* c = Boss::FindBossByKind(Boss7::kCore);
        return c != nullptr && c->state == Boss::kInPlay;
    }));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), bars + 1) << "the boss bar";

    // The player's shots on the core until the fight is over.
    bool down = false;
    for (int n = 0; n < 3000 && !down; ++n) {
        if (Boss* c = Boss::FindBossByKind(Boss7::kCore); c != nullptr && c->hp >= 0.0f) {
            if (c->state == Boss::kInPlay) {
                DamageBoss(c, 8.0f);
            }
        }
        ASSERT_TRUE(Frame());
        down = gamePhase == 30 || gamePhase == 31;
        ASSERT_TRUE(gamePhase == 13 || down) << "phase " << gamePhase;
    }
    ASSERT_TRUE(down) << "the fortress never fell";
    EXPECT_EQ(Boss::FindBossByKind(Boss7::kCore), nullptr);
    EXPECT_EQ(Boss::FindBossByKind(Boss7::kRing), nullptr);
    ASSERT_TRUE(WaitFor("the result board", 100, [] { return gamePhase == 31; }));
    ASSERT_TRUE(WaitFor("the stage select again", 4000, [] {
        const TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
        return select != nullptr && select->state == StageSelect::kStateMap &&
               FindTaskByGroup(TaskGroup::Stage, 0) == nullptr;
    }));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0) << "the wreckage leaves with the stage";
    EXPECT_GT(StageSelect::RecordsOf(d)[10][StageSelect::kBestScore], 0);
}

// The stage-10 fight from one seed: every frame's digest from the start of the run until the
// board, with the same steps at the same frames each time.
std::vector<uint64_t> FightDigests(int32_t d) {
    return stageruns::RunDigests(10, d, 6000, [](int) {
        if (gamePhase == 31) {
            return false;
        }
        playerHitState = 62;
        if (gamePhase == 2 && sceneFrame > 10) {
            targetsDestroyed = targetsNeeded; // the kill count reached
        }
        if (Boss* c = Boss::FindBossByKind(Boss7::kCore);
            c != nullptr && c->hp >= 0.0f && c->state == Boss::kInPlay) {
            DamageBoss(c, 8.0f);
        }
        return true;
    });
}

TEST(Boss7RunDigest, TheFightFromOneSeedKeepsItsDigestEveryFrameOnEveryDifficulty) {
    if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
        GTEST_SKIP() << "no data tool";
    }
    for (const int32_t d : {29, 2, 28}) {
        SCOPED_TRACE(d);
        const std::vector<uint64_t> first = FightDigests(d);
        EXPECT_EQ(gamePhase, 31) << "the fight and its board were reached";
        EXPECT_TRUE(stageruns::SameEveryFrame(first, FightDigests(d)));
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Boss7RunTest, ::testing::Values(29, 2, 28), bossrun::DifficultyName);

} // namespace

} // namespace Boss7RunTest_file
