// The second boss in the running game with its real partners: it glides in with its ring of parts,
// its arms launch missiles into the small-enemy pool, and its end takes the missiles with it and
// turns the stage's phase to 30.
#include <gtest/gtest.h>

#include <algorithm>

#include "BossFixture.h"
#include "BossOnScreen.h"
#include "bosses/Boss1.h"
#include "core/Gdat.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Efect4.h"
#include "effects/Shadow.h"
#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHMissiles.h"
#include "harness/GameHarness.h"
#include "hud/Score.h"
#include "player/Item2.h"
#include "shots/EnemyShot2.h"

namespace Boss1OnScreenTest_file {

namespace {

Boss1* FindKind(int32_t kind) {
    return boss_test::BossOfKind<Boss1>(kind);
}

EnemyH* Pool() {
    return static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
}

// Keeps the ship 300 px behind the core.
void Follow() {
    if (const Boss1* core = FindKind(Boss1::kCore)) {
        cameraX = core->worldX;
        cameraY = core->worldY + 300.0f;
    }
}

TEST(Boss1OnScreen, TheSecondBossEntersLaunchesMissilesAndEnds) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    boss_test::StartBossFight(1, {{"DATA/GDAT/a-boss1.gdat", 13}, {"DATA/GDAT/a-boss1-2.gdat", 15}});
    CreateTask<EnemyH>(0.675f);
    Boss1::Spawn();
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), 16);

    ASSERT_TRUE(h.Step(105));
    Boss1* core = FindKind(Boss1::kCore);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->state, Boss::kInPlay);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    Follow();
    ASSERT_TRUE(h.Step());
    // The body is drawn over the invisible core: its lit centre shows where the core is.
    core = FindKind(Boss1::kCore);
    const uint32_t p = h.Pixel(static_cast<int>(core->drawX), static_cast<int>(core->drawY));
    EXPECT_GT((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF), 300u) << std::hex << p;

    // In the slow-down of its patrol, with the ship in range, its arms launch missiles.
    core->counter2 = 420;
    core->speed = 0.5f;
    int most = 0;
    for (int i = 0; i < 170; ++i) {
        Follow();
        ASSERT_TRUE(h.Step());
        most = std::max(most, Pool()->CountKind(EnemyHMissiles::kHoming));
    }
    EXPECT_GE(most, 3) << "a launch cycle sends three";

    FindKind(Boss1::kCore)->hp = -70.0f;
    for (int i = 0; i < 4000 && gamePhase != 30; ++i) {
        Follow();
        ASSERT_TRUE(h.Step());
        EXPECT_EQ(Pool()->CountKind(EnemyHMissiles::kHoming), 0) << "the dying core cancels the missiles";
    }
    EXPECT_EQ(gamePhase, 30);
    h.Step();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
    EXPECT_GE(static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))->score, 10000u);
}

} // namespace

} // namespace Boss1OnScreenTest_file
