// A run of the first two stages started from the stage select: the placer is among the run's
// tasks, and on the first scene frame the pools hold the stage's targets, as many as the stage
// needs, with the rest of the population around them.
#include <gtest/gtest.h>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "frontend/StageSelectFixture.h"
#include "stages/ControlEnemy.h"
#include "stages/ControlEnemyPartners.h"

namespace ControlEnemyRunTest_file {

namespace {

class ControlEnemyRunTest : public selecttest::StageSelectTest {
  protected:
    // Starts a run of `stage` and steps until the placement has run.
    void Run(int32_t stage, int32_t difficultyCode) {
        // The last run's tasks go and their room is given back, as the frames between two runs of
        // the game do: a large stage would not fit beside the last one.
        TaskEx* marker = CreateTask<TaskEx>(0.0f);
        KillOtherTasks(marker);
        DeleteTask(marker);
        CompactTaskArena();
        difficulty = difficultyCode;
        StageSelect* s = Make();
        s->stageId = stage;
        s->StartStage();
        for (int i = 0; i < 5 && sceneFrame < 2; ++i) {
            h.Step();
        }
    }
    static int32_t CountM(int32_t kind) {
        int32_t n = 0;
        for (int32_t i = 0; i < CountTasksOfGroup(TaskGroup::EnemyM); ++i) {
            n += FindTaskByGroup(TaskGroup::EnemyM, i)->kind == kind ? 1 : 0;
        }
        return n;
    }
    static int32_t CountH(int32_t kind) {
        const auto* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
        return pool == nullptr ? -1 : pool->CountKind(kind);
    }
    static int32_t CountL(int32_t kind) {
        const auto* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
        return pool == nullptr ? -1 : pool->CountKind(kind);
    }
};

TEST_F(ControlEnemyRunTest, EachStageStartsWithAsManyTargetsAsItNeeds) {
    struct Case {
        int32_t stage, difficulty, targetKind, targets;
    };
    for (const Case& c : {Case{0, 29, 302, 7}, Case{0, 2, 302, 10}, Case{0, 28, 302, 10}, Case{1, 29, 300, 7},
                          Case{1, 2, 300, 10}, Case{1, 28, 300, 10}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " difficulty " << c.difficulty);
        Run(c.stage, c.difficulty);
        const auto* placer = static_cast<const ControlEnemy*>(FindTaskByGroup(TaskGroup::ControlEnemy, 0));
        ASSERT_NE(placer, nullptr);
        EXPECT_EQ(placer->capturedStageId, c.stage);
        EXPECT_GE(sceneFrame, 2);
        EXPECT_EQ(CountL(c.targetKind), c.targets);
        EXPECT_EQ(targetsNeeded, c.targets);
        if (c.stage == 0) {
            EXPECT_EQ(CountL(101), 4 * c.targets) << "four guards each";
            EXPECT_EQ(CountL(502) + CountL(504), c.difficulty == 29 ? 7 : 15);
        } else {
            EXPECT_EQ(CountL(102), 34);
            EXPECT_EQ(CountL(201), CountL(200)) << "a turret on every hull";
        }
    }
}

// The later stages start with their populations in the real pools and objects, on every
// difficulty (the stand-in stage plays the stages not yet in the game).
TEST_F(ControlEnemyRunTest, TheLaterStagesStartWithTheirTargets) {
    struct Case {
        int32_t stage;
        bool large; // targets are large objects
        int32_t targetKind, easy, normal, hard;
    };
    const Case cases[] = {
        {2, false, 301, 7, 10, 10},  {3, false, 400, 7, 10, 10},  {6, false, 401, 7, 10, 10},
        {7, false, 405, 7, 10, 10},  {8, true, 0, 14, 20, 25},    {9, true, 200, 6, 9, 9},
        {10, false, 304, 7, 10, 10}, {11, false, 410, 7, 10, 10}, {12, true, 205, 7, 10, 10},
    };
    for (const Case& c : cases) {
        for (int32_t d : {29, 2, 28}) {
            SCOPED_TRACE(testing::Message() << "stage " << c.stage << " difficulty " << d);
            Run(c.stage, d);
            const auto* placer =
                static_cast<const ControlEnemy*>(FindTaskByGroup(TaskGroup::ControlEnemy, 0));
            ASSERT_NE(placer, nullptr);
            EXPECT_EQ(placer->capturedStageId, c.stage);
            EXPECT_GE(sceneFrame, 2);
            const int32_t want = d == 29 ? c.easy : d == 28 ? c.hard : c.normal;
            EXPECT_EQ(c.large ? CountM(c.targetKind) : CountL(c.targetKind), want);
        }
    }
}

// Stage 8's named fighters take the pool's first 120 entries (with their markers, the first 240) in
// the order of their serials: nothing before them takes an entry.
TEST_F(ControlEnemyRunTest, StageEightNamedFightersComeFirstInThePool) {
    Run(8, 2);
    const auto* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountKind(0), 120);
    int32_t lastSerial = -1;
    int fighters = 0;
    for (int32_t i = 0; i < 240; ++i) {
        const int32_t k = pool->e.kind[i];
        EXPECT_TRUE(k == 0 || k == 1 || (fighters == 120 && k == 25)) << "entry " << i << " kind " << k;
        if (k == 0) {
            EXPECT_GT(pool->e.serial[i], lastSerial) << "entry " << i;
            lastSerial = pool->e.serial[i];
            ++fighters;
        }
    }
    EXPECT_EQ(pool->e.kind[0], 0);
    EXPECT_EQ(fighters, 120);
}

// A full EnemyL pool turns every entry away, and each still takes its serial.
TEST_F(ControlEnemyRunTest, AFullPoolStillTakesTheSerials) {
    Run(7, 2);
    auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountKind(405), 10);
    while (pool->AddEntry(9, 0.0f, 0.0f, 0.0f, 0, 0, 0) >= 0) {
    }
    stageId = 7;
    auto* placer = CreateTask<ControlEnemy>(0.9f);
    ASSERT_NE(placer, nullptr);
    const int32_t serial = objectSerial;
    sceneFrame = 1;
    placer->Update();
    EXPECT_EQ(pool->CountKind(405), 10) << "nothing added";
    EXPECT_EQ(objectSerial, serial + 89);
}

} // namespace

} // namespace ControlEnemyRunTest_file
