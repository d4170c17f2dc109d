// The first boss in the running game with its real partners: it glides in over the stand-in sheet,
// fires into the bullet pool, and its end turns the stage's phase to 30.
#include <gtest/gtest.h>

#include <algorithm>

#include "BossFixture.h"
#include "BossOnScreen.h"
#include "bosses/Boss0.h"
#include "core/Gdat.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Shadow.h"
#include "harness/GameHarness.h"
#include "hud/Score.h"
#include "player/Item2.h"
#include "shots/EnemyShot2.h"

namespace Boss0OnScreenTest_file {

namespace {

Boss0* FindKind(int32_t kind) {
    return boss_test::BossOfKind<Boss0>(kind);
}

TEST(Boss0OnScreen, TheFirstBossEntersFiresAndEnds) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    boss_test::StartBossFight(0, {{"DATA/GDAT/a-boss0.gdat", 13}});
    CreateTask<Efect3>(0.8f);
    Boss0::Spawn();

    ASSERT_TRUE(h.Step(110));
    // Tasks move when the arena is compacted: every pointer is looked up again after a frame.
    Boss0* core = FindKind(Boss0::kCore);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->state, Boss::kInPlay);
    // It glided up out of view: the camera follows it to 212 px below.
    cameraX = core->worldX;
    cameraY = core->worldY + 212.0f;
    ASSERT_TRUE(h.Step());
    core = FindKind(Boss0::kCore);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    // The cover plate lies over the core: its hatch shows where the core is drawn.
    const uint32_t p = h.Pixel(static_cast<int>(core->drawX), static_cast<int>(core->drawY));
    EXPECT_GT((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF), 200u) << std::hex << p;

    // Slow and close, the core, its arms and its satellites fire.
    core->speed = 1.0f;
    cameraY = core->worldY + 300.0f;
    core->moveMode = 552;
    int most = 0;
    for (int i = 0; i < 120 && h.Step(); ++i) {
        most =
            std::max(most, static_cast<EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0))->usedCount());
    }
    EXPECT_GT(most, 0);

    FindKind(Boss0::kCore)->hp = -80.0f;
    for (int i = 0; i < 4000 && gamePhase != 30; ++i) {
        ASSERT_TRUE(h.Step());
    }
    EXPECT_EQ(gamePhase, 30);
    h.Step();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
    EXPECT_GE(static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))->score, 10000u);
    EXPECT_EQ(playerHitState, 62);
}

} // namespace

} // namespace Boss0OnScreenTest_file
