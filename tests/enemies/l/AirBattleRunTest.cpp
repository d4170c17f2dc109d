// The air battle in a whole run: stage 8 started as a recorded run has its unit shot pool, places
// 120 named and 120 enemy fighters, and over 3,000 frames the fighters shoot each other down (both
// sides of the ally and enemy panel fall); a second run of the same seed agrees every frame.
#include <gtest/gtest.h>

#include <vector>

#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/l/EnemyL.h"
#include "frontend/ReplayRunner.h"
#include "harness/GameHarness.h"
#include "harness/QuietReplayRunner.h"
#include "hud/AEcount.h"
#include "platform/HeadlessPlatform.h"
#include "shots/LowShot.h"

namespace AirBattleRunTest_file {

namespace {

constexpr int kFrames = 3000;

struct BattleTrace {
    std::vector<uint64_t> digests;
    int32_t allies0 = -1, enemies0 = -1, allies = -1, enemies = -1;
    int32_t named = -1, hostile = -1, markers = -1;
    int32_t shotsSeen = 0;
    bool hadPool = false;
};

BattleTrace RunBattle() {
    BattleTrace t;
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    run.BeginRecord(8, 2, 4711);
    for (int f = 0; f < kFrames; ++f) {
        if (!run.Step()) {
            ADD_FAILURE() << "the run ended at frame " << f + 1;
            break;
        }
        t.digests.push_back(StateDigest());
        const auto* low = static_cast<const LowShot*>(FindTaskByGroup(TaskGroup::LowShot, 0));
        t.hadPool = t.hadPool || low != nullptr;
        if (low != nullptr) {
            t.shotsSeen = std::max(t.shotsSeen, low->LiveEntryCount());
        }
        const auto* panel = static_cast<const AEcount*>(FindTaskByGroup(TaskGroup::AEcount, 0));
        if (panel != nullptr && t.allies0 < 0 && sceneFrame >= 2) {
            t.allies0 = panel->firstCount;
            t.enemies0 = panel->secondCount;
            const auto* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
            if (pool != nullptr) {
                t.named = pool->CountKind(0);
                t.markers = pool->CountKind(1);
                t.hostile = pool->CountKind(25);
            }
        }
        if (panel != nullptr) {
            t.allies = panel->firstCount;
            t.enemies = panel->secondCount;
        }
    }
    return t;
}

TEST(AirBattleRunTest, TheFightersShootEachOtherDownTheSameWayEveryRun) {
    // A game folder of its own (the harness makes it and goes there).
    GameHarness h(HarnessBackend::Null, true);
    const BattleTrace a = RunBattle();
    EXPECT_TRUE(a.hadPool);
    EXPECT_EQ(a.named, 120);
    EXPECT_EQ(a.markers, 120);
    EXPECT_EQ(a.hostile, 120);
    EXPECT_GT(a.shotsSeen, 10);
    EXPECT_LT(a.allies, a.allies0);
    EXPECT_LT(a.enemies, a.enemies0);
    const BattleTrace b = RunBattle();
    ASSERT_EQ(a.digests.size(), b.digests.size());
    for (size_t f = 0; f < a.digests.size(); ++f) {
        ASSERT_EQ(a.digests[f], b.digests[f]) << "first differing frame " << f + 1;
    }
}

} // namespace

} // namespace AirBattleRunTest_file
