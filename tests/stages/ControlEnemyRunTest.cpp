// A run of the first two stages started from the stage select: the placer is among the run's
// tasks, and on the first scene frame the pools hold the stage's targets, as many as the stage
// needs, with the rest of the population around them.
#include <gtest/gtest.h>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyH.h"
#include "enemies/EnemyL.h"
#include "frontend/StageSelectFixture.h"
#include "stages/ControlEnemy.h"

namespace {

class ControlEnemyRunTest : public selecttest::StageSelectTest {
  protected:
    // Starts a run of `stage` and steps until the placement has run.
    void Run(int32_t stage, int32_t difficultyCode) {
        difficulty = difficultyCode;
        StageSelect* s = Make();
        s->stageId = stage;
        s->StartStage();
        for (int i = 0; i < 5 && sceneFrame < 2; ++i) {
            h.Step();
        }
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

} // namespace
