// Stages 8, 11 and 12 played headless from the stage select: every task of the run is made, the
// stage's targets fall through their own damage and destruction until the goal is met, the boss
// warning comes (stage 8 after its reinforcement event), and with the boss's part played by setting
// the phase it sets, the run goes on through stage 8's withdrawal and the result board to the commit
// and back to the map.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/l/EnemyL.h"
#include "enemies/x/EnemyX.h"
#include "frontend/RunManifest.h"
#include "frontend/StageSelectFixture.h"
#include "playthrough/PlaythroughFlow.h"
#include "stages/Stage11.h"
#include "stages/Stage12.h"
#include "stages/Stage8.h"
#include "text/message.h"

namespace GeneratedStagesRunTest_file {

namespace {

class GeneratedStagesRun : public selecttest::StageSelectTest {
  protected:
    ::testing::AssertionResult WaitFor(const char* what, int limit, const std::function<bool()>& done) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            if (!h.Step(1)) {
                return ::testing::AssertionFailure() << "the program ended waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
    }
    static bool MessageShown(const char* text) {
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            if (std::strcmp(static_cast<message*>(t)->text, text) == 0) {
                return true;
            }
        }
        return false;
    }
    void Start(int32_t stage) {
        difficulty = 2;
        StageSelect* s = Make();
        s->stageId = stage;
        s->StartStage();
        ASSERT_TRUE(WaitFor("the first scene frames", 10, [] { return sceneFrame >= 2; }));
        ASSERT_EQ(runState, kRunRunning);
    }
    // The large targets of a kind take the player's shots (on the target itself or on the parts
    // through which it is destroyed), one target after another, each counted once as it goes down;
    // `each` looks at the stage after every count.
    void DestroyLargeTargets(int32_t kind, const std::vector<int32_t>& shotKinds,
                             const std::function<void()>& each = nullptr) {
        ASSERT_EQ(static_cast<int32_t>(playthrough::LargeTargetsOf(kind).size()), targetsNeeded)
            << "the placer puts exactly the targets needed";
        ASSERT_EQ(targetsDestroyed, 0);
        for (int32_t k = 0; k < targetsNeeded; ++k) {
            const int32_t before = targetsDestroyed;
            ASSERT_TRUE(WaitFor("a large target down", 600,
                                [&] {
                                    return targetsDestroyed > before ||
                                           (playthrough::ShootNextLargeTarget(shotKinds), false);
                                }))
                << "target " << k;
            EXPECT_EQ(targetsDestroyed, before + 1) << "target " << k;
            if (each) {
                each();
            }
        }
    }
    // The boss's part (phase 30 once it is down) is played here.
    void BossDownAndBoard(int32_t stage) {
        ASSERT_TRUE(WaitFor("the boss warning", stage == 8 ? 1000 : 200,
                            [] { return CountTasksOfGroup(TaskGroup::Warning) > 0; }));
        ASSERT_TRUE(WaitFor("the boss request", 800, [] { return gamePhase == 12 || gamePhase == 13; }));
        gamePhase = 30;
        if (stage == 8) {
            ASSERT_TRUE(WaitFor("the withdrawal line", 120,
                                [] { return MessageShown("ENEMY'S POWER HAS BEGUN TO BE WITHDRAWN..."); }));
        }
        ASSERT_TRUE(WaitFor("the board", 300, [] { return gamePhase == 31; }));
        ASSERT_TRUE(WaitFor("the grade", 400, [] { return MessageShown("TOTAL RANK"); }));
        EXPECT_TRUE(MessageShown("STAGE CLEAR"));
        ASSERT_TRUE(WaitFor("the map again", 1500, [] {
            const TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
            return select != nullptr && FindTaskByGroup(TaskGroup::Stage, 0) == nullptr;
        }));
        EXPECT_GT(StageSelect::RecordsOf(2)[stage][StageSelect::kBestScore], 0);
    }
};

TEST_F(GeneratedStagesRun, Stage8FromTheSelectThroughTheEventAndWithdrawalToTheBoard) {
    ASSERT_NO_FATAL_FAILURE(Start(8));
    ASSERT_NE(dynamic_cast<Stage8*>(FindTaskByGroup(TaskGroup::Stage, 0)), nullptr);
    for (int32_t group : {TaskGroup::LowShot, TaskGroup::AEcount, TaskGroup::TimeCount, TaskGroup::Efect5,
                          TaskGroup::EnemyX, TaskGroup::EnemyL, TaskGroup::EnemyH, TaskGroup::ControlEnemy,
                          TaskGroup::Lader, TaskGroup::ControlMessage2, TaskGroup::Item}) {
        EXPECT_EQ(CountTasksOfGroup(group), 1) << "group " << group;
    }
    EXPECT_EQ(worldWidth, 19200.0f);
    // The targets fall; once ten are down the reinforcement event runs, the boss sequence after it.
    const auto* stage = static_cast<const Stage8*>(FindTaskByGroup(TaskGroup::Stage, 0));
    ASSERT_EQ(targetsNeeded, 20);
    bool eventBeforeThreshold = false;
    ASSERT_NO_FATAL_FAILURE(DestroyLargeTargets(0, {0}, [stage, &eventBeforeThreshold] {
        eventBeforeThreshold =
            eventBeforeThreshold || (targetsDestroyed < 10 && stage->counter != Stage8::kEventStart);
    }));
    EXPECT_FALSE(eventBeforeThreshold) << "the event started before ten targets were down";
    ASSERT_TRUE(WaitFor("the event", 20, [stage] { return stage->counter > Stage8::kEventStart; }));
    ASSERT_TRUE(WaitFor("the event's end", 800, [stage] { return stage->counter == Stage8::kEventOver; }));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Warning), 0) << "no warning during the event";
    ASSERT_NO_FATAL_FAILURE(BossDownAndBoard(8));
}

TEST_F(GeneratedStagesRun, Stage11FromTheSelectToTheBoard) {
    ASSERT_NO_FATAL_FAILURE(Start(11));
    const auto* s = dynamic_cast<Stage11*>(FindTaskByGroup(TaskGroup::Stage, 0));
    ASSERT_NE(s, nullptr);
    // The first frame placed the ground objects of the square from the object layer.
    const auto* parts = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
    ASSERT_NE(parts, nullptr);
    EXPECT_GT(parts->LiveEntryCount(), 20);
    int raised = 0;
    for (const int32_t v : s->objectMap) {
        raised += v > 100 && v < 145 ? 1 : 0;
    }
    EXPECT_GT(raised, 20);
    // The targets fall to the pool's own destruction.
    auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    ASSERT_NE(pool, nullptr);
    for (int32_t i = 0; i < EnemyL::kEntries && gamePhase == 2; ++i) {
        if (pool->e.kind[i] == 410 && pool->e.state[i] != 45) {
            pool->DestroyEntry(EntryIndex(i), 99000.0f);
            h.Step(1);
        }
    }
    EXPECT_EQ(targetsDestroyed, targetsNeeded);
    ASSERT_NO_FATAL_FAILURE(BossDownAndBoard(11));
}

TEST_F(GeneratedStagesRun, Stage12FromTheSelectToTheBoard) {
    ASSERT_NO_FATAL_FAILURE(Start(12));
    ASSERT_NE(dynamic_cast<Stage12*>(FindTaskByGroup(TaskGroup::Stage, 0)), nullptr);
    EXPECT_EQ(worldWidth, 4000.0f);
    // A clamp goes down with either of its arms, which take the shots by turns.
    ASSERT_NO_FATAL_FAILURE(DestroyLargeTargets(205, {207, 208}));
    EXPECT_EQ(targetsDestroyed, targetsNeeded);
    ASSERT_NO_FATAL_FAILURE(BossDownAndBoard(12));
}

} // namespace

} // namespace GeneratedStagesRunTest_file
