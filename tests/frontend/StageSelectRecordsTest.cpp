// The stage select's records: grades, map rank, what the screen reads and clears when it is made,
// what it stores when it goes, and the commit of a stage result.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "StageSelectFixture.h"
#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/Sdata.h"
#include "harness/DigestCoverage.h"
#include "hud/Score.h"

namespace StageSelectRecordsTest_file {

namespace {

using selecttest::StageSelectTest;

// Checks the stage select's save-data side: the static tables for grades and map rank, what Make
// reads from the per-difficulty globals and what it rewrites there, and what deleting the screen
// stores back. It also checks how CommitStageResult and CommitFinalStageResult fold a finished
// run's Score task and rankingPoints into the stage's record row. CommitTest makes a screen, marks
// it idle during a run of one stage and creates that run's Score task, so each commit test only
// has to set the record row and the points first. The tests that loop over cases kill every other
// task and zero the records at the start of each case, so no screen or Score task from an earlier
// case is left behind.
TEST(StageSelectGrades, GradesComeFromBestPointsOverFive) {
    struct Case {
        // Reading the cases: below 650 gives grade 0, 650 to 674 gives 1, 675 to 699 gives 2, and
        // 700 or more gives 3. Zero and negative points give 0.
        int32_t points, grade;
    } cases[] = {{649, 0}, {650, 1}, {674, 1},   {675, 2}, {690, 2},
                 {699, 2}, {700, 3}, {99999, 3}, {0, 0},   {-700, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(StageSelect::GradeOfPoints(c.points), c.grade) << c.points;
    }
}

TEST(StageSelectGrades, MapRankFollowsTheClearedCount) {
    // Rank for 0 to 13 cleared stages. For example, 2 cleared gives rank 1, 6 gives 3, and all 13
    // give 7.
    const int32_t ranks[14] = {0, 0, 1, 1, 1, 2, 3, 3, 4, 5, 5, 5, 6, 7};
    for (int32_t n = 0; n <= 13; ++n) {
        EXPECT_EQ(StageSelect::MapRankOfCleared(n), ranks[n]) << n;
    }
}

TEST_F(StageSelectTest, MakingTheScreenReadsTheDifficultysRecordsAndClearsTheLastRuns) {
    weaponFlagsHard[0] = 5;  // unlocked, not owned
    weaponFlagsHard[3] = 99; // locked
    weaponFlagsHard[9] = 0;
    itemPointsHard = 4321;
    // A stale easy count of 7 is recomputed from the all-zero easy records, which gives 0.
    clearedCountEasy = 7;
    // Six hard rows are marked cleared, and row 7's -1 is not counted. That gives clearedCountHard
    // 6, which the rank table turns into 3.
    for (int r : {0, 1, 2, 3, 4, 6}) {
        stageRecordsHard[r][StageSelect::kCleared] = 1;
    }
    stageRecordsHard[7][StageSelect::kCleared] = -1;
    stageRecordsHard[0][StageSelect::kBestPoints] = 700; // grade 3
    stageRecordsHard[1][StageSelect::kBestPoints] = 650; // grade 1
    stageRecordsHard[1][StageSelect::kGrade] = 3;        // stale: recomputed
    stageRecordsHard[2][StageSelect::kLastScore] = 999;
    stageRecordsHard[2][StageSelect::kLastPoints] = 888;
    // Scores are unsigned: 3000000000 and 1000 add up past the signed range.
    stageRecordsHard[3][StageSelect::kBestScore] = static_cast<int32_t>(3000000000u);
    stageRecordsHard[4][StageSelect::kBestScore] = 1000;
    stageRecordsNormal[5][StageSelect::kBestScore] = 77; // another difficulty: not counted
    // 28 selects the HARD arrays, just as the store test pairs 29 with the EASY ones and 2 with
    // the NORMAL ones.
    difficulty = 28;

    StageSelect* s = Make();
    EXPECT_EQ(s->state, StageSelect::kStateMap);
    EXPECT_EQ(replayPlayback, -1);
    // Flag 5 reads as 0 in the loadout, and the locked 99 and the 0 are kept as they are.
    EXPECT_EQ(s->loadout[0], 0);
    EXPECT_EQ(s->loadout[3], 99);
    EXPECT_EQ(s->loadout[9], 0);
    for (int n = 10; n < 20; ++n) {
        EXPECT_EQ(s->loadout[n], 0) << n;
    }
    EXPECT_EQ(s->itemPoints, 4321);
    // A fresh screen starts with 3 ships and 50 missiles.
    EXPECT_EQ(s->ships, 3);
    EXPECT_EQ(s->missiles, 50);
    // 3000000000 + 1000 as an unsigned sum. Normal's 77 is not part of it.
    EXPECT_EQ(s->totalScore, 3000001000u);
    // Only rows 0 and 1 have best points, giving grades 3 + 1 = 4. Every other row has 0 points
    // and grade 0.
    EXPECT_EQ(s->gradeSum, 4);
    EXPECT_EQ(clearedCountHard, 6);
    EXPECT_EQ(clearedCountEasy, 0);
    EXPECT_EQ(s->mapRank, 3);
    EXPECT_EQ(stageRecordsHard[1][StageSelect::kGrade], 1);
    EXPECT_EQ(stageRecordsHard[0][StageSelect::kGrade], 3);
    EXPECT_EQ(stageRecordsHard[2][StageSelect::kLastScore], 0);
    EXPECT_EQ(stageRecordsHard[2][StageSelect::kLastPoints], 0);
    EXPECT_EQ(stageId, 9998);
    EXPECT_EQ(gamePhase, 2);
    EXPECT_EQ(runState, kRunRunning); // every sheet was there
    // The screen's picture sheets are expected to be loaded into these six texture slots.
    for (int slot : {5, 6, 13, 14, 15, 16}) {
        EXPECT_NE(textureSlots[slot], nullptr) << slot;
    }
}

TEST_F(StageSelectTest, ADamagedDifficultyCodeIsReadAsNormal) {
    stageRecordsNormal[0][StageSelect::kBestScore] = 1234;
    stageRecordsNormal[0][StageSelect::kBestPoints] = 600;
    itemPointsNormal = 2222;
    difficulty = 77;
    StageSelect* s = Make();
    // The unknown code 77 is overwritten with 2, so the NORMAL records and points are the ones
    // read.
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(s->totalScore, 1234u);
    EXPECT_EQ(s->itemPoints, 2222);
    // The shown record of the cursor's stage refreshes, as for any known code.
    ReleaseAll();
    s->Update();
    EXPECT_EQ(s->shownBestScore, 1234);
    EXPECT_EQ(s->shownBestPoints, 600);
}

TEST_F(StageSelectTest, TheScreenStoresLoadoutAndItemPointsWithTheirFloorsWhenItGoes) {
    struct Case {
        int32_t difficulty, points, stored;
        int32_t* global;
        int32_t* flags;
    } cases[] = {
        {29, 12000, 50000, &itemPointsEasy, weaponFlagsEasy},
        {2, 9999, 10000, &itemPointsNormal, weaponFlagsNormal},
        {28, 20000, 20000, &itemPointsHard, weaponFlagsHard},
    };
    // Per case, the ITEM points below the floor are raised to it on deletion: 12000 becomes 50000
    // on EASY and 9999 becomes 10000 on NORMAL. HARD keeps 20000.
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        StageSelect* s = Make();
        s->itemPoints = c.points;
        s->loadout[2] = 4;
        // Index 12 lies beyond the weapon flags, and the checks only look at indexes 2 and 3.
        s->loadout[12] = 7; // not a weapon flag
        DeleteTask(s);
        EXPECT_EQ(*c.global, c.stored) << c.difficulty;
        EXPECT_EQ(c.flags[2], 4) << c.difficulty;
        // Flag 3 is not touched by the case, and it is stored back as 99.
        EXPECT_EQ(c.flags[3], 99) << c.difficulty;
    }
}

TEST_F(StageSelectTest, APlaybackScreenStoresNothing) {
    itemPointsEasy = 123;
    difficulty = 29;
    // A playback screen starts confirmed and sets replayPlayback to 1. Deleting it leaves the EASY
    // points and flags as they were.
    StageSelect* s = Make(StageSelect::kModePlayback);
    EXPECT_EQ(s->state, StageSelect::kStateConfirmed);
    EXPECT_EQ(replayPlayback, 1);
    s->loadout[0] = 3;
    DeleteTask(s);
    EXPECT_EQ(itemPointsEasy, 123);
    EXPECT_EQ(weaponFlagsEasy[0], 99);
}

// A screen idle during a run of `stage`, with the run's score task.
class CommitTest : public StageSelectTest {
  protected:
    StageSelect* RunOf(int32_t stage, uint32_t best, uint32_t score, int32_t points) {
        StageSelect* s = Make();
        s->stageId = stage;
        s->state = StageSelect::kStateIdle;
        ::stageId = stage;
        // The Score task starts with the screen's ITEM points. The commit reads stageBest and
        // score from it.
        Score* sc = CreateTask<Score>(0.995f, Score::kModeRun, s->itemPoints);
        sc->stageBest = best;
        sc->score = score;
        // rankingPoints is the run's point total as the commit reads it.
        rankingPoints = points;
        return s;
    }
};

// Reading the cases: best points keep the maximum, and the grade follows the best points. A run at
// 525 or more sets cleared to 1, even from -1. A run below 525 sets 0 to -1 but leaves an existing
// 1 alone.
TEST_F(CommitTest, TheRecordStepKeepsTheBestAndClearsAt525) {
    struct Case {
        int32_t bestPointsBefore, clearedBefore, p;
        int32_t bestPoints, cleared, grade;
    } cases[] = {
        {0, 0, 524, 524, -1, 0}, {0, 0, 525, 525, 1, 0},    {0, 1, 0, 0, 1, 0},
        {0, -1, 525, 525, 1, 0}, {700, 1, 600, 700, 1, 3},  {0, 0, 690, 690, 1, 2},
        {0, 0, 650, 650, 1, 1},  {649, 0, 100, 649, -1, 0}, {0, 0, 700, 700, 1, 3},
    };
    for (const Case& c : cases) {
        // Kills the previous case's screen and Score task, so RunOf's new ones are the only ones
        // left.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        std::memset(stageRecordsNormal, 0, sizeof stageRecordsNormal);
        stageRecordsNormal[4][StageSelect::kBestPoints] = c.bestPointsBefore;
        stageRecordsNormal[4][StageSelect::kCleared] = c.clearedBefore;
        StageSelect* s = RunOf(4, 5000, 4000, c.p);
        s->CommitStageResult();
        const int32_t* row = stageRecordsNormal[4];
        EXPECT_EQ(row[StageSelect::kBestScore], 5000) << c.p;
        EXPECT_EQ(row[StageSelect::kBestPoints], c.bestPoints) << c.p;
        EXPECT_EQ(row[StageSelect::kLastScore], 4000) << c.p;
        EXPECT_EQ(row[StageSelect::kLastPoints], c.p) << c.p;
        EXPECT_EQ(row[StageSelect::kCleared], c.cleared) << c.p;
        EXPECT_EQ(row[StageSelect::kGrade], c.grade) << c.p;
        EXPECT_EQ(s->sessionScore, 4000u);
        EXPECT_EQ(s->state, StageSelect::kStateMap);
        EXPECT_EQ(gamePhase, 2);
    }
}

// A result survives a kill right after it: what the next start reads has it.
TEST_F(CommitTest, ACommittedResultIsOnDiskAtOnce) {
    // Removing the file first means its existence afterwards proves the commit wrote it.
    std::remove("Sdata.dat");
    StageSelect* s = RunOf(4, 5000, 4000, 600);
    s->CommitStageResult();
    ASSERT_TRUE(std::filesystem::exists("Sdata.dat"));
    EXPECT_EQ(itemPointsNormal, 0) << "the session's own values are stored at exit as before";
    // What the session holds after the commit (the run's ITEM points and loadout) is what the file
    // holds; the ITEM points at least their floor, as at exit.
    const int32_t points = s->itemPoints < 10000 ? 10000 : s->itemPoints;
    const int32_t flag = s->loadout[2];
    // Wipes the records in memory and changes flag 2, so only LoadSdata can bring back the values
    // checked below.
    std::memset(stageRecordsNormal, 0, sizeof stageRecordsNormal);
    weaponFlagsNormal[2] = flag + 99;
    LoadSdata();
    EXPECT_EQ(stageRecordsNormal[4][StageSelect::kBestScore], 5000);
    EXPECT_EQ(stageRecordsNormal[4][StageSelect::kLastPoints], 600);
    EXPECT_EQ(itemPointsNormal, points);
    EXPECT_EQ(weaponFlagsNormal[2], flag);
    EXPECT_TRUE(h.System().Messages().empty()) << "a sound file";
}

TEST_F(CommitTest, StoryProgressRisesAtNineAndTwelveClearedStages) {
    struct Case {
        int32_t progressBefore, clearedAfter, progressAfter, rank;
    } cases[] = {
        {0, 8, 0, 4},  {0, 9, 1, 5},  {0, 10, 1, 5}, {0, 11, 1, 5}, {1, 11, 1, 5},
        {1, 12, 2, 6}, {0, 12, 0, 6}, {2, 9, 2, 5},  {2, 13, 2, 7},
    };
    for (const Case& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        std::memset(stageRecordsNormal, 0, sizeof stageRecordsNormal);
        // Stage 5 is left out because no cell holds it. The run is of the next stage in the list,
        // so its 600 points clear exactly one more.
        const int stages[13] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 0};
        for (int i = 0; i < c.clearedAfter - 1; ++i) {
            stageRecordsNormal[stages[i]][StageSelect::kCleared] = 1;
        }
        // Reading the cases: progress 0 rises to 1 at 9 cleared, and 1 rises to 2 at 12. Progress
        // 0 at 12 cleared stays 0, and 2 never changes.
        storyProgress = c.progressBefore;
        StageSelect* s = RunOf(stages[c.clearedAfter - 1], 100, 100, 600); // this run clears one more
        s->CommitStageResult();
        EXPECT_EQ(clearedCountNormal, c.clearedAfter) << c.clearedAfter;
        EXPECT_EQ(storyProgress, c.progressAfter) << c.progressBefore << " " << c.clearedAfter;
        EXPECT_EQ(s->mapRank, c.rank) << c.clearedAfter;
    }
}

TEST_F(CommitTest, AllGradesTopUnlocksTheTenthWeaponButKeepsOneAlreadyOwned) {
    struct Case {
        int32_t topStages, wordBefore, wordAfter;
    } cases[] = {{13, 99, 0}, {13, 3, 3}, {13, 0, 0}, {12, 99, 99}};
    const int stages[13] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};
    for (const Case& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        std::memset(stageRecordsNormal, 0, sizeof stageRecordsNormal);
        // Marks the first topStages stages at 700 points. The run of stage 0 at 700 keeps stage 0
        // among them, so 13 top stages total 39.
        for (int i = 0; i < c.topStages; ++i) {
            stageRecordsNormal[stages[i]][StageSelect::kBestPoints] = 700;
        }
        StageSelect* s = RunOf(0, 100, 100, 700);
        s->loadout[9] = c.wordBefore;
        s->CommitStageResult();
        EXPECT_EQ(gradeTotalNormal, 3 * c.topStages) << c.topStages;
        // Only the locked 99 turns to 0 when all 13 are top; an owned 3 or a 0 is kept. With 12
        // top stages, 99 stays.
        EXPECT_EQ(s->loadout[9], c.wordAfter) << c.topStages << " " << c.wordBefore;
    }
}

TEST_F(CommitTest, WithoutAScoreTaskNoRecordChanges) {
    stageRecordsNormal[4][StageSelect::kBestScore] = 300;
    stageRecordsNormal[4][StageSelect::kBestPoints] = 200;
    StageSelect* s = Make();
    s->stageId = 4;
    s->state = StageSelect::kStateIdle;
    rankingPoints = 600;
    // With no Score task, the row is untouched, but the screen still goes back to the map.
    s->CommitStageResult();
    EXPECT_EQ(stageRecordsNormal[4][StageSelect::kBestScore], 300);
    EXPECT_EQ(stageRecordsNormal[4][StageSelect::kBestPoints], 200);
    EXPECT_EQ(stageRecordsNormal[4][StageSelect::kCleared], 0);
    EXPECT_EQ(s->state, StageSelect::kStateMap);
}

TEST_F(CommitTest, TheRunsTasksGoAndTheScreenComesBack) {
    StageSelect* s = RunOf(0, 100, 100, 0);
    // The commit copies the LockOn task's counter2 into missiles before deleting the run's tasks.
    TaskEx* lockOn = CreateTask<TaskEx>(0.79f);
    lockOn->groupId = TaskGroup::LockOn;
    lockOn->counter2 = 77; // the missile maximum
    TaskEx* stage = CreateTask<TaskEx>(0.2f);
    stage->groupId = TaskGroup::Stage;
    s->counter = 13;
    s->introLevel = 255;
    s->buttonLatch = 0;
    s->CommitStageResult();
    EXPECT_EQ(s->missiles, 77);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Score), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LockOn), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Stage), 1); // the stage deletes itself
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::TimeCount), 1);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::TimeCount, 0)->kind, 1);
    // The commit resets the cursor to cell 0, restarts the intro and latches the button. The
    // screen position is then cell 0's.
    EXPECT_EQ(s->counter, 0);
    EXPECT_EQ(s->introLevel, 0);
    EXPECT_EQ(s->buttonLatch, 1);
    EXPECT_EQ(s->screenX, 144.0f);
    EXPECT_EQ(s->screenY, 192.0f);
    EXPECT_NE(textureSlots[25], nullptr);
}

TEST_F(StageSelectTest, TheReplaySavedAtTheEndOfAStageCarriesTheRunsScore) {
    StageSelect* s = Make();
    s->stageId = 0;
    // A fixed seed of 4242 must come back in the replay trailer.
    s->StartStageSeeded(4242);
    ASSERT_NE(FindTaskByGroup(TaskGroup::KeyGet, 0), nullptr);
    Score* sc = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0));
    ASSERT_NE(sc, nullptr);
    sc->score = 31337;
    sc->stageBest = 31337;
    sceneFrame = 120;
    rankingPoints = 100;
    // The commit is called on the screen as Select() finds it after the run has started.
    Select()->CommitStageResult();
    // Reads back slot 0's replay, which is stage 0's. The trailer is taken from the tail of the
    // keys array.
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    ASSERT_EQ(ReplayFile::Read(ReplayFile::SlotPath(0), keys.data(), xs.data(), ys.data()),
              ReplayFile::ReadResult::Ok);
    const ReplayTrailer t = ReplayTrailer::FromKeys(keys.data());
    EXPECT_EQ(t.score, 31337);
    EXPECT_EQ(t.seed, 4242);
    EXPECT_EQ(t.stageId, 0);
    EXPECT_EQ(stageRecordsNormal[0][StageSelect::kBestScore], 31337);
    EXPECT_EQ(stageRecordsNormal[0][StageSelect::kLastScore], 31337);
}

TEST_F(StageSelectTest, TheFinalCommitRecordsButLeavesTheScreenAndTheStoryAlone) {
    for (int r : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}) {
        stageRecordsNormal[r][StageSelect::kCleared] = 1;
    }
    storyProgress = 1;
    StageSelect* s = Make();
    s->stageId = 13;
    s->state = StageSelect::kStateIdle;
    s->loadout[8] = 0;
    Score* sc = CreateTask<Score>(0.995f, Score::kModeRun, 0);
    sc->stageBest = 900;
    sc->score = 900;
    rankingPoints = 700;
    // Even after the final commit, the screen stays idle and the Score task stays. Storyprogress
    // stays 1 with 13 cleared.
    s->CommitFinalStageResult();
    EXPECT_EQ(stageRecordsNormal[13][StageSelect::kCleared], 1);
    EXPECT_EQ(stageRecordsNormal[13][StageSelect::kGrade], 3);
    EXPECT_EQ(clearedCountNormal, 13);
    EXPECT_EQ(s->mapRank, 7);
    EXPECT_EQ(storyProgress, 1);
    EXPECT_EQ(s->state, StageSelect::kStateIdle);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Score), 1);
    EXPECT_EQ(weaponFlagsNormal[8], 0);
}

TEST_F(StageSelectTest, DigestCoversTheRunsFieldsAndLeavesTheRecordsOut) {
    StageSelect* s = Make();
    // Totals, the shown row, the grade sum, the cleared word and the map rank come from the save file;
    // the mode tells a run from its playback.
    ExpectDigestCoversFields(*s, 10 * 4);
}

} // namespace

} // namespace StageSelectRecordsTest_file
