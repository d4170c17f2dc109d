// The last stage as a run meets it, on each difficulty: the first section's fortress falls through
// the pool's own destruction, its barrier opens, the ship rides the elevator into section 1, the
// run goes on to the boss section, the trigger calls the boss, and once the core is down (set here
// as the boss would) the board, the closing texts and the road end the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyL.h"
#include "enemies/EnemyZ.h"
#include "frontend/ReplayRunner.h"
#include "harness/GameHarness.h"
#include "platform/HeadlessPlatform.h"
#include "stages/Stage13.h"

namespace {

namespace fs = std::filesystem;

class Stage13Playthrough : public ::testing::TestWithParam<int32_t> {
  protected:
    // Steps until `done` holds; the ship is kept shielded so the path is the stage's, not the fight's.
    ::testing::AssertionResult WaitFor(ReplayRunner& run, const char* what, int limit,
                                       const std::function<bool()>& done,
                                       const std::function<void()>& each = nullptr) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            playerHitState = playerHitState == 9998 ? 9998 : 62;
            if (each) {
                each();
            }
            if (!run.Step()) {
                return ::testing::AssertionFailure() << "the run ended waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
    }
};

Stage13* TheStage() {
    return dynamic_cast<Stage13*>(FindTaskByGroup(TaskGroup::Stage, 0));
}

TEST_P(Stage13Playthrough, DISABLED_FromTheFirstFortressToTheEnd) {
    GameHarness h(HarnessBackend::Null, true);
    if (!fs::exists("DATA/map/Stage13-1a.gmap")) {
        GTEST_SKIP() << "no data tool";
    }
    ResetProcessGlobals();
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    ASSERT_TRUE(run.Start());
    run.BeginRecord(13, GetParam(), 4242);
    ASSERT_TRUE(run.Step());
    Stage13* stage = TheStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->section, 0);

    // The fortress of section 0 falls; its rings go with it and the barrier opens.
    auto* enemyL = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    auto* zPool = static_cast<EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
    ASSERT_NE(enemyL, nullptr);
    ASSERT_NE(zPool, nullptr);
    ASSERT_TRUE(WaitFor(run, "the fortress", 30, [&] {
        for (int i = 0; i < enemyL->usedCount(); ++i) {
            if (enemyL->e.kind[i] == 430) {
                return true;
            }
        }
        return false;
    }));
    for (int i = 0; i < enemyL->usedCount(); ++i) {
        if (enemyL->e.kind[i] == 430) {
            enemyL->DestroyEntry(EntryIndex(i), 999999.0f);
        }
    }
    ASSERT_TRUE(WaitFor(run, "the count", 60, [&] { return targetsDestroyed >= 1; }));
    const int32_t gate = zPool->FindKind(Stage13::kGateKind);
    ASSERT_GT(gate, 0);
    ASSERT_TRUE(WaitFor(run, "the barrier's release", 5, [&] { return zPool->e.state[gate] == 45; }));

    // The ship on the elevator: the turn, the descent, the next section and its arrival.
    const int32_t exit = zPool->FindKind(Stage13::kExitKind);
    ASSERT_GT(exit, 0);
    const float ex = zPool->e.worldX[exit], ey = zPool->e.worldY[exit];
    ASSERT_TRUE(WaitFor(
        run, "the elevator", 600, [&] { return gamePhase == 101; },
        [&] {
            cameraX = ex;
            cameraY = ey;
        }));
    ASSERT_TRUE(WaitFor(run, "section 1", 1500, [&] { return TheStage()->section == 1; }));
    ASSERT_TRUE(WaitFor(run, "play in section 1", 1500, [&] { return gamePhase == 2; }));
    EXPECT_EQ(targetsDestroyed, 1);

    // On to the boss section as the last exit would.
    TheStage()->section = 7;
    gamePhase = 103;
    ASSERT_TRUE(WaitFor(run, "section 8", 1500, [&] { return TheStage()->section == 8; }));
    ASSERT_TRUE(WaitFor(run, "play in section 8", 1500, [&] { return gamePhase == 2; }));
    EXPECT_EQ(targetsDestroyed, 99);

    // The trigger ahead of the start.
    ASSERT_TRUE(WaitFor(
        run, "the trigger", 100, [&] { return gamePhase == 11; },
        [&] {
            cameraX = 104 * 32.0f + 16.0f;
            cameraY = 19 * 32.0f + 16.0f;
        }));
    ASSERT_TRUE(WaitFor(run, "the boss request", 900, [&] { return gamePhase == 12 || gamePhase == 13; }));
    // The core falls.
    gamePhase = 30;
    ASSERT_TRUE(WaitFor(run, "the closing texts", 2500, [&] { return gamePhase == 31; }));
    ASSERT_TRUE(WaitFor(run, "the road", 1200, [&] { return gamePhase == 1035; }));
    ASSERT_TRUE(WaitFor(run, "the end of the stage", 600, [&] { return TheStage() == nullptr; }));
    // No ending is in the game yet: every difficulty ends in the game-over screen.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 1);
    EXPECT_EQ(stageId, 9997);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage13Playthrough, ::testing::Values(29, 2, 28),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == 29  ? std::string("Easy")
                                    : info.param == 2 ? std::string("Normal")
                                                      : std::string("Hard");
                         });

} // namespace
