// The shot pool's update: states, napalm bursts, flames, the laser's life, homing and the turn step,
// boss missiles, the bomb, leaving the screen and shadows.
#include <cmath>

#include "MyShot2Fixture.h"
#include "stages/StageBase.h"

namespace myshottest {
namespace MyShot2MotionTest_file {
namespace {

// Float pi; the turn-step expectations below are built from it.
constexpr float kPi = 3.14159274f;
constexpr float kHalfPi = 1.5707963705062866f;

// While the run is paused, Update leaves a new shot in state New and at its added screen height.
TEST_F(MyShot2Test, PausedGameMovesNothing) {
    const int32_t i = AddAt(0, 400, 300, -8.0f, 0, kHalfPi);
    runState = kRunPaused;
    pool->Update();
    EXPECT_EQ(pool->e.shotState[i], ShotState::New);
    EXPECT_NEAR(pool->e.screenY[i], 300.0f, 1e-3f);
}

// At speed -24 along pi/2 the shot climbs 24 px per update: 100, then 76, then four more updates
// reach -20.
TEST_F(MyShot2Test, GunShotFliesAndLeavesTheScreen) {
    const int32_t i = AddAt(0, 400, 100, -24.0f, 0, kHalfPi);
    pool->Update();
    EXPECT_EQ(pool->e.shotState[i], ShotState::Flying);
    EXPECT_NEAR(pool->e.screenY[i], 76.0f, 1e-3f);
    for (int k = 0; k < 4; ++k) {
        pool->Update();
    }
    EXPECT_NEAR(pool->e.screenY[i], -20.0f, 1e-3f); // still inside the 32 px margin
    // The next step puts it at -44, past the 32 px margin, so the entry is freed and the used
    // count falls back to 0.
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
    EXPECT_EQ(pool->usedCount(), 0);
}

// A gun shot in state Hit shows nine spark pictures in the row at y 208, each 16 px wider to the
// right, with alpha falling by 16. For example, picture 8 has left 112 and alpha 127. The update
// after that frees the entry and resets its animation frame.
TEST_F(MyShot2Test, SpentGunShotPlaysEightSparkPictures) {
    const int32_t i = AddAt(0, 400, 300);
    pool->e.shotState[i] = ShotState::Hit;
    pool->e.animFrame[i] = 0;
    pool->Update(); // hit -> spent, first spark picture
    for (int f = 1; f <= 8; ++f) {
        ASSERT_EQ(pool->e.shotType[i], 0) << f;
        EXPECT_EQ(pool->e.srcLeft[i], 16.0f * (f - 1));
        EXPECT_EQ(pool->e.srcTop[i], 208.0f);
        EXPECT_EQ(pool->e.alpha[i], 255 - 16 * f);
        pool->Update();
    }
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
    EXPECT_EQ(pool->e.animFrame[i], 0);
}

// A Consumed shot and a Hit tail shot (type 4) are both freed in one update, with no spark
// sequence.
TEST_F(MyShot2Test, ConsumedAndSpentShotsAreFreedAtTheNextUpdates) {
    const int32_t w = AddAt(1, 400, 300);
    const int32_t t = AddAt(4, 420, 300);
    pool->e.shotState[w] = ShotState::Consumed;
    pool->e.shotState[t] = ShotState::Hit;
    pool->Update();
    EXPECT_EQ(pool->e.shotType[w], ShotType::Free);
    EXPECT_EQ(pool->e.shotType[t], ShotType::Free);
}

// When a napalm shell strikes, it turns Hit and spawns five flames into the next free entries. The
// first flame stands still; the other four get a random scale, angle and speed.
TEST_F(MyShot2Test, NapalmBurstLeavesFiveFlamesOneStandingStill) {
    TaskEx* poolH = Stand(TaskGroup::EnemyH);
    (void)poolH;
    fake.hShot = 12; // the shell strikes an EnemyH entry
    const int32_t shell = AddAt(6, 400, 300, 0.0f, 0, kHalfPi, 0.5f);
    const float x = pool->e.worldX[shell], y = pool->e.worldY[shell];
    // The draws: the spark's sound needs none; the first flame's scale, then scale, angle and speed of
    // each of the other four.
    GameSrand(99);
    // Thirteen draws: one scale for the standing flame, then three draws for each of the other
    // four flames.
    int32_t draws[13];
    for (int32_t& d : draws) {
        d = GameRand();
    }
    GameSrand(99);
    pool->Update();
    EXPECT_EQ(pool->e.shotState[shell], ShotState::Hit);
    EXPECT_EQ(pool->e.scale[shell], 0.6f); // still grows in the burst update
    // The flames took the next entries and flew their first update in the same pass.
    EXPECT_EQ(pool->usedCount(), 6);
    for (int k = 0; k < 5; ++k) {
        const int32_t f = shell + 1 + k;
        ASSERT_EQ(pool->e.shotType[f], ShotType::Flame);
        // Flame k takes its scale from draws[0] when k is 0, otherwise from draws[1 + 3(k-1)]. The
        // scale lies in 0.1 to 0.299, and the flame's first update adds 0.2 to it.
        const float sc = 0.1f + static_cast<float>(draws[k == 0 ? 0 : 1 + 3 * (k - 1)] % 200) / 1000.0f;
        EXPECT_FLOAT_EQ(pool->e.scale[f], sc + 0.2f) << k;
        if (k == 0) {
            EXPECT_EQ(pool->e.speed[f], 0.0f);
        } else {
            // The angle lies in 0 to 6.242 rad and the picture is turned by -pi/2 from it. The
            // speed lies in 0 to 11.999, less the 0.5 the first update takes off.
            const float a = static_cast<float>(draws[2 + 3 * (k - 1)] % 6243) / 1000.0f;
            const float sp = static_cast<float>(draws[3 + 3 * (k - 1)] % 12000) / 1000.0f;
            EXPECT_FLOAT_EQ(pool->e.drawAngle[f], a - kHalfPi) << k;
            EXPECT_FLOAT_EQ(pool->e.speed[f], sp > 0.0f ? sp - 0.5f : 0.0f) << k;
        }
    }
    // The standing flame sits exactly on the shell's world point.
    EXPECT_EQ(pool->e.worldX[shell + 1], x);
    EXPECT_EQ(pool->e.worldY[shell + 1], y);
    // Once the fake stops reporting a strike, the Hit shell is freed at the next update.
    fake.hShot = -1;
    pool->Update();
    EXPECT_EQ(pool->e.shotType[shell], ShotType::Free);
}

// A flame added at scale 0.2 reaches 0.4 after one update, so its hit half-width is 12 and its
// alpha 124. It is still a flame after 32 updates and is freed on the 33rd.
TEST_F(MyShot2Test, FlameGrowsFadesAndEndsInItsThirtyThirdUpdate) {
    const int32_t i = AddAt(7, 400, 300, 0.0f, 0, kHalfPi, 0.2f);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.hitHalfW[i], 12.0f); // 30 x 0.4
    EXPECT_EQ(pool->e.alpha[i], 124);
    for (int k = 2; k <= 32; ++k) {
        pool->Update();
        ASSERT_EQ(pool->e.shotType[i], ShotType::Flame) << k;
    }
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
}

// Speed 3 drops by 0.5. The picture angle is the launch angle minus pi/2, which is 0 here, so the
// whole velocity lies in velX.
TEST_F(MyShot2Test, FlameSlowsAlongItsPictureAngle) {
    const int32_t i = AddAt(7, 400, 300, 3.0f, 0, kHalfPi, 0.2f);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.speed[i], 2.5f);
    EXPECT_FLOAT_EQ(pool->e.velX[i], 2.5f); // along drawAngle = pi/2 - pi/2 = 0
    EXPECT_NEAR(pool->e.velY[i], 0.0f, 1e-6f);
}

// Each of the laser's two updates clears enemy bullets in a rectangle 6 px either side of x 400
// (its hit half-width), from y 0 to 512. The second update also frees the laser.
TEST_F(MyShot2Test, LaserLivesTwoUpdatesAndErasesBullets) {
    TaskEx* bullets = Stand(TaskGroup::EnemyShot2);
    const int32_t i = AddAt(10, 400, 256, 30.0f, 0, kHalfPi);
    pool->Update();
    ASSERT_EQ(pool->e.shotType[i], ShotType::Laser);
    ASSERT_EQ(fake.Count("S.ClearShotsInRect"), 1);
    const Call& c = *fake.Find("S.ClearShotsInRect");
    EXPECT_EQ(c.task, bullets);
    EXPECT_EQ(c.args, (std::vector<float>{1, 394, 0, 406, 512}));
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
    EXPECT_EQ(fake.Count("S.ClearShotsInRect"), 2);
}

// SteerHoming returns the turn step and applies it. A target straight below gives 0. A target
// straight up gives the bearing -pi times pi/60, about -0.1645 rad; the velocity is rotated by
// that step and worldX advances by the new velX.
TEST_F(MyShot2Test, TurnStepFollowsTheBearing) {
    // Straight below on screen: no turn at all, the missile keeps its heading.
    const int32_t i = AddAt(20, 400, 300, 2.0f, 0, 0.0f);
    EXPECT_FLOAT_EQ(pool->SteerHoming(i, pool->e.worldX[i], pool->e.worldY[i] + 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(pool->e.velX[i], 2.0f);
    EXPECT_NEAR(pool->e.velY[i], 0.0f, 1e-6f);
    // Straight up on screen: bearing -pi, step pi x pi / 60 at scale 1.
    const int32_t j = AddAt(20, 400, 300, 2.0f, 0, 0.0f);
    const float x0 = pool->e.worldX[j];
    const float t = pool->SteerHoming(j, pool->e.worldX[j], pool->e.worldY[j] - 100.0f);
    EXPECT_FLOAT_EQ(t, -kPi * kPi / 60.0f);
    // Heading +x, the target up: both turns are equally far off, and the tie takes R(t).
    EXPECT_FLOAT_EQ(pool->e.velX[j], 2.0f * std::cos(t));
    EXPECT_FLOAT_EQ(pool->e.velY[j], 2.0f * std::sin(t));
    EXPECT_FLOAT_EQ(pool->e.worldX[j], x0 + pool->e.velX[j]);
}

// At scale 0.5 the factor is pi/30 instead of pi/60, so a bearing of -pi/2 turns twice as far per
// update as it would at scale 1.
TEST_F(MyShot2Test, SmallerMissilesTurnFaster) {
    const int32_t i = AddAt(20, 400, 300, 2.0f, 0, 0.0f);
    pool->e.scale[i] = 0.5f;
    const float t = pool->SteerHoming(i, pool->e.worldX[i] + 100.0f, pool->e.worldY[i]);
    EXPECT_FLOAT_EQ(t, -kHalfPi * kPi / 30.0f);
}

// Each update toward a live EnemyL entry adds 0.01 to the speed (2 to 2.01) and shrinks the scale
// by 0.005 toward the entry's 0.5. Once the entry is gone, the next update marks the target lost.
TEST_F(MyShot2Test, HomingMissileFollowsItsEntryAndIsLostWhenItIsFreed) {
    TaskEx* poolL = Stand(TaskGroup::EnemyL);
    ShotTargetEntry target{};
    target.kind = 40;
    target.worldX = WorldX(400.0f);
    target.worldY = WorldY(600.0f);
    target.scale = 0.5f;
    target.hitLayer = 76;
    fake.lEntries[12] = target;
    const int32_t i = AddAt(20, 400, 300, 2.0f, 12, kHalfPi);
    pool->Update();
    EXPECT_EQ(pool->e.shotState[i], ShotState::Flying);
    EXPECT_FLOAT_EQ(pool->e.speed[i], 2.01f);
    EXPECT_FLOAT_EQ(pool->e.scale[i], 0.995f); // shrinks toward the entry's scale
    EXPECT_EQ(fake.Find("L.Entry")->task, poolL);
    EXPECT_EQ(pool->e.target[i], 12);
    fake.lEntries.erase(12);
    pool->Update();
    EXPECT_EQ(pool->e.target[i], MyShot2::kTargetLost);
}

// A target index of 600 is marked lost without the EnemyH pool ever being asked for that entry.
TEST_F(MyShot2Test, TargetOutsideThePoolIsLost) {
    Stand(TaskGroup::EnemyH);
    const int32_t i = AddAt(22, 400, 300, 2.0f, 600, kHalfPi);
    pool->Update();
    EXPECT_EQ(pool->e.target[i], MyShot2::kTargetLost);
    EXPECT_EQ(fake.Count("H.Entry"), 0); // never read past the pool
}

// A lost missile ends on an update whose draw modulo 128 is 77. The loop searches for a seed whose
// first draw does that; the missile then frees itself, plays sound 3 and makes one explosion.
TEST_F(MyShot2Test, LostMissileEndsAtRandom) {
    const int32_t i = AddAt(20, 400, 300, 2.0f, MyShot2::kTargetLost, kHalfPi);
    // Find a seed whose first draw ends the missile.
    uint32_t seed = 1;
    for (;; ++seed) {
        GameSrand(seed);
        if (GameRand() % 128 == 77) {
            break;
        }
    }
    GameSrand(seed);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
    EXPECT_EQ(Played(3), 1);
    EXPECT_EQ(CountGroup(TaskGroup::Explosion), 1);
}

// Held away from its boss, the missile gains 0.01 per update in updates 1 to 59, 0.11 in updates
// 60 to 119 and 0.21 from update 120. Set to speed 30, it gains nothing more.
TEST_F(MyShot2Test, BossMissileAcceleratesInSteps) {
    TaskEx* boss = BossStand(4711);
    boss->hp = 100.0f;
    fake.bosses[boss].boxWorldX = WorldX(400.0f);
    fake.bosses[boss].boxWorldY = WorldY(100.0f);
    const int32_t i = AddAt(21, 400, 300, 1.0f, 4711, -kHalfPi, 1.0f, 0);
    float last = 1.0f;
    for (int k = 1; k <= 130; ++k) {
        pool->e.worldX[i] = WorldX(400.0f); // keep it away from its target
        pool->e.worldY[i] = WorldY(300.0f);
        pool->Update();
        const float step = pool->e.speed[i] - last;
        last = pool->e.speed[i];
        const float want = k < 60 ? 0.01f : k < 120 ? 0.11f : 0.21f;
        ASSERT_NEAR(step, want, 1e-4f) << k;
    }
    pool->e.speed[i] = 30.0f;
    pool->e.velX[i] = 0.0f;
    pool->e.velY[i] = -30.0f;
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.speed[i], 30.0f);
}

// With no boss task standing for id 4711, the missile goes straight to Spent, plays sound 3 and
// makes one explosion. The next update frees it.
TEST_F(MyShot2Test, BossMissileWithoutItsBossBlowsUp) {
    const int32_t i = AddAt(21, 400, 300, 1.0f, 4711, -kHalfPi, 1.0f, 0);
    pool->Update();
    EXPECT_EQ(pool->e.shotState[i], ShotState::Spent);
    EXPECT_EQ(Played(3), 1);
    EXPECT_EQ(CountGroup(TaskGroup::Explosion), 1);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
}

// Both missiles sit at y -40, beyond the 32 px margin. Type 24 is freed there; type 20 stays. The
// fixed seed makes the lost missiles' random end repeatable.
TEST_F(MyShot2Test, Type24LeavesTheScreenType20DoesNot) {
    const int32_t a = AddAt(24, 400, -40, 2.0f, MyShot2::kTargetLost, -kHalfPi);
    const int32_t b = AddAt(20, 400, -40, 2.0f, MyShot2::kTargetLost, -kHalfPi);
    GameSrand(3);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[a], ShotType::Free);
    EXPECT_EQ(pool->e.shotType[b], ShotType::MissileL);
}

// A variant-0 bomb has no hit box until its scale falls below 0.35. After 23 updates it has a 12
// px half-width, and the 24th update frees it.
TEST_F(MyShot2Test, BombShrinksHitsOnlyNearTheGroundAndEndsInItsTwentyFourthUpdate) {
    const int32_t i = AddAt(30, 400, 300, 1.0f, 0, 0.0f, 1.0f, 0);
    for (int k = 1; k <= 23; ++k) {
        pool->Update();
        ASSERT_EQ(pool->e.shotType[i], ShotType::Bomb) << k;
        const float want = pool->e.scale[i] < 0.35f ? 12.0f : 0.0f;
        EXPECT_EQ(pool->e.hitHalfW[i], want) << k;
    }
    EXPECT_EQ(pool->e.hitHalfW[i], 12.0f);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], ShotType::Free);
}

// On stage 6 in phase 13, a type-22 missile runs three tests in one update. First comes its own
// target test, then the EnemyH on-screen test used by type 20, then the boss-box test used by type
// 21.
TEST_F(MyShot2Test, MissileOnStage6BossFightRunsThreeTests) {
    stageId = 6;
    gamePhase = 13;
    Stand(TaskGroup::EnemyH);
    Stand(TaskGroup::EnemyX);
    TaskEx* boss = BossStand(77);
    (void)boss;
    const int32_t i = AddAt(22, 400, 300, 2.0f, 5, kHalfPi);
    (void)i;
    pool->Update();
    // Its own test (22), then as 20 (EnemyH on screen), then as 21 (bosses first).
    EXPECT_EQ(fake.Count("H.HitTestTarget"), 1);
    EXPECT_EQ(fake.Count("B.HitTestBossBoxes"), 1);
    const std::vector<std::string> names = fake.Names();
    size_t target = 0, onScreen = 0, bossTest = 0;
    for (size_t k = 0; k < names.size(); ++k) {
        if (names[k] == "H.HitTestTarget")
            target = k;
        if (names[k] == "H.HitTestShotOnScreen" && onScreen == 0)
            onScreen = k;
        if (names[k] == "B.HitTestBossBoxes")
            bossTest = k;
    }
    EXPECT_LT(target, onScreen);
    EXPECT_LT(onScreen, bossTest);
}

// A stage whose tile under every point is one value.
class FlatStage : public StageBase {
  public:
    explicit FlatStage(int32_t v) : value(v) { groupId = TaskGroup::Stage; }
    int32_t TileAt(float, float) override { return value; }
    int32_t value;
};

// On stage 9, tile 0 gives a gun shot shadow state 64 and tile 5 gives 1. A wide shot keeps -1 on
// any ground.
TEST_F(MyShot2Test, Stage9ShadowsOnlyOverGround) {
    stageId = 9;
    FlatStage* stage = CreateTask<FlatStage>(0.2f, 0);
    const int32_t i = AddAt(0, 400, 300, 0.0f, 0, kHalfPi);
    pool->Update();
    EXPECT_EQ(pool->e.shadowState[i], 64);
    stage->value = 5;
    pool->Update();
    EXPECT_EQ(pool->e.shadowState[i], 1);
    const int32_t wide = AddAt(1, 300, 300, 0.0f, 0, kHalfPi);
    pool->Update();
    EXPECT_EQ(pool->e.shadowState[wide], -1); // never a shadow
}

} // namespace
} // namespace MyShot2MotionTest_file
} // namespace myshottest

