// Stage 10 played headless from its start through the ring fortress to the result board: the kill
// count is reached, the fortress is built and glides in, the player's damage brings the core down,
// the pieces go with it, and the stage shows its board and commits the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "bosses/Boss.h"
#include "bosses/Boss7.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelectFixture.h"
#include "harness/GameHarness.h"

namespace {

class Boss7RunTest : public selecttest::StageSelectTest, public ::testing::WithParamInterface<int32_t> {
  protected:
    // One frame; the ship is kept out of harm so the run turns on the fight alone.
    bool Frame() {
        playerHitState = 62;
        return h.Step();
    }
    ::testing::AssertionResult WaitFor(const char* what, int limit, bool (*done)()) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            if (!Frame()) {
                return ::testing::AssertionFailure() << "the program ended waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
    }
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

int64_t FixedClock() {
    return 1700000000;
}

// The stage-10 fight from one seed: every frame's digest from the start of the run until the
// fight is over, with the same steps at the same frames each time.
std::vector<uint64_t> FightDigests(int32_t d) {
    std::vector<uint64_t> digests;
    GameHarness h{HarnessBackend::Null, true};
    if (!h.Start()) {
        return digests;
    }
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    difficulty = d;
    runState = kRunRunning;
    int64_t (*const clock)() = StageSelect::wallClock;
    StageSelect::wallClock = FixedClock;
    StageSelect* s = CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
    s->stageId = 10;
    s->StartStage();
    for (int frame = 0; frame < 6000 && gamePhase != 31; ++frame) {
        playerHitState = 62;
        if (gamePhase == 2 && sceneFrame > 10) {
            targetsDestroyed = targetsNeeded; // the kill count reached
        }
        if (Boss* c = Boss::FindBossByKind(Boss7::kCore);
            c != nullptr && c->hp >= 0.0f && c->state == Boss::kInPlay) {
            DamageBoss(c, 8.0f);
        }
        if (!h.Step()) {
            break;
        }
        digests.push_back(h.Digest());
    }
    StageSelect::wallClock = clock;
    return digests;
}

TEST(Boss7RunDigest, TheFightFromOneSeedKeepsItsDigestEveryFrameOnEveryDifficulty) {
    if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
        GTEST_SKIP() << "no data tool";
    }
    for (const int32_t d : {29, 2, 28}) {
        SCOPED_TRACE(d);
        const std::vector<uint64_t> first = FightDigests(d);
        EXPECT_EQ(gamePhase, 31) << "the fight and its board were reached";
        const std::vector<uint64_t> second = FightDigests(d);
        ASSERT_EQ(first.size(), second.size());
        for (size_t f = 0; f < first.size(); ++f) {
            ASSERT_EQ(first[f], second[f]) << "first difference at frame " << f;
        }
    }
}

std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& info) {
    return info.param == 29 ? "Easy" : info.param == 28 ? "Hard" : "Normal";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Boss7RunTest, ::testing::Values(29, 2, 28), DifficultyName);

} // namespace
