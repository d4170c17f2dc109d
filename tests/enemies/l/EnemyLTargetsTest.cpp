// The 400-range mission targets of the EnemyL pool: hovering targets that sway, turn, sink and burst,
// the gun pod's spot and fire cycle, the children that ride their parents, the hangar with its turret
// and the fortress with its missile turret.
#include "harness/TestPaths.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "enemies/l/EnemyLTargetsFixture.h"
#include "core/Gdat.h"
#include "effects/Efect1.h"
#include "effects/Efect3.h"
#include "harness/GameHarness.h"
#include "platform/Graphics.h"
#include "platform/SoftwareGraphics.h"
#include "player/Player.h"

namespace targetstest {
namespace EnemyLTargetsTest_file {
namespace {

// Degrees to radians for the sway, whose phase is kept in degrees.
constexpr float kDeg = 3.14159265f / 180.0f;
// A quarter turn, added to an atan2 bearing to give a nose-first heading.
constexpr float kHalfPi = 1.57079637f;

// Counts the effects of one kind among the first `used` entries of an effect pool's kind array.
// Tests take the count before and after a burst to find how many were added.
int CountEffects(const int32_t* kinds, int32_t used, int32_t kind) {
    int n = 0;
    for (int32_t i = 0; i < used; ++i) {
        n += kinds[i] == kind ? 1 : 0;
    }
    return n;
}

// --- set-ups ---

TEST_F(TargetsTest, SetUpRowsOfEveryTarget) {
    struct Case {
        int32_t kind;
        int32_t lockCount, hitLayer;
        float half, hp, maxHp, scaleX, scaleY;
        float left, top, right, bottom;
        int32_t shadowMode, firePattern, item, score;
    };
    // Every target is added 1000 px from the camera into an emptied pool. Kinds 410 to 416 start
    // with hp 512 over a maxHp of 256.
    const Case cases[] = {
        {400, 13, 76, 30, 256, 256, 1.5f, 1.5f, 0, 0, 64, 64, 2, 15, 800, 3000},
        {401, 13, 76, 40, 256, 256, 1.0f, 1.0f, 0, 128, 128, 256, 1, 15, 2500, 2500},
        {403, 0, 75, 0, 256, 256, 1.0f, 1.0f, 0, 384, 64, 512, 1, 17, 1000, 1000},
        {405, 9, 76, 40, 256, 256, 1.25f, 1.25f, 0, 0, 128, 128, 1, 15, 5000, 4000},
        {407, 0, 75, 0, 256, 256, 1.25f, 1.25f, 0, 448, 64, 512, 0, 20, 2000, 1000},
        {410, 21, 76, 48, 512, 256, 1.0f, 1.0f, 0, 256, 128, 384, 0, 15, 5000, 7000},
        {411, 0, 77, 0, 512, 256, 1.0f, 1.0f, 0, 384, 128, 512, 0, 15, 1000, 1000},
        {412, 0, 77, 0, 512, 256, 1.0f, 1.0f, 0, 0, 128, 128, 0, 15, 1000, 1000},
        {415, 21, 76, 48, 512, 256, 1.0f, 1.0f, 0, 0, 128, 128, 0, 15, 5000, 5000},
        {416, 21, 76, 48, 512, 256, 1.0f, 1.0f, 0, 0, 128, 128, 0, 15, 5000, 5000},
        {418, 9, 76, 40, 256, 256, 1.1f, 1.25f, 0, 0, 128, 224, 1, 15, 4000, 4000},
    };
    // speed and cruiseSpeed both take forwardSpeed, 3.5 here.
    forwardSpeed = 3.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The pool is emptied for each row so that a parent's children never sit in the slot a
        // later row reads.
        pool->ResetPool();
        const int32_t i = Put(c.kind, 1000, 0);
        ASSERT_GE(i, 0);
        const auto& e = pool->e;
        EXPECT_EQ(e.lockCount[i], c.lockCount);
        EXPECT_EQ(e.hitLayer[i], c.hitLayer);
        EXPECT_EQ(e.hitHalfW[i], c.half);
        EXPECT_EQ(e.hitHalfH[i], c.half);
        EXPECT_EQ(e.hp[i], c.hp);
        EXPECT_EQ(e.maxHp[i], c.maxHp);
        EXPECT_EQ(e.scaleX[i], c.scaleX);
        EXPECT_EQ(e.scaleY[i], c.scaleY);
        EXPECT_EQ(e.srcLeft[i], c.left);
        EXPECT_EQ(e.srcTop[i], c.top);
        EXPECT_EQ(e.srcRight[i], c.right);
        EXPECT_EQ(e.srcBottom[i], c.bottom);
        EXPECT_EQ(e.shadowMode[i], c.shadowMode);
        EXPECT_EQ(e.firePattern[i], c.firePattern);
        EXPECT_EQ(e.itemValue[i], c.item) << "EASY leaves the rewards";
        EXPECT_EQ(e.scoreValue[i], c.score);
        // Common to every row: texture slot 8, death mode 40, fireRequest 8 and state 2.
        EXPECT_EQ(e.textureSlot[i], 8);
        EXPECT_EQ(e.deathMode[i], 40);
        EXPECT_EQ(e.speed[i], 3.5f);
        EXPECT_EQ(e.cruiseSpeed[i], 3.5f);
        EXPECT_EQ(e.fireRequest[i], 8);
        EXPECT_EQ(e.state[i], 2);
    }
    // The turrets count for nothing; the bases count among the targets that appeared.
    pool->ResetPool();
    // The 405's 407 turret at f + 1 reports no kill (-1) and starts in subState 2, while the base
    // reports 1.
    const int32_t f = Put(405, 1000, 0);
    EXPECT_EQ(pool->e.killReport[f + 1], -1);
    EXPECT_EQ(pool->e.subState[f + 1], 2);
    EXPECT_EQ(pool->e.killReport[f], 1);
    EXPECT_EQ(pool->e.drawLayer[Put(418, 1000, 0)], 2);
}

// --- hovering targets ---

TEST_F(TargetsTest, HoveringTargetsSwayTurnSinkAndBurst) {
    // Effect pools are made so that the burst's flash (Efect1 kind 1) and its pieces (Efect3 kind
    // 2) can be counted.
    auto* flashes = CreateTask<Efect1>(0.6f);
    auto* debris = CreateTask<Efect3>(0.6f);
    ASSERT_NE(flashes, nullptr);
    ASSERT_NE(debris, nullptr);
    const struct {
        int32_t kind;
        float a, b;       // sway (0: none)
        float start, end; // sinking from and below
        float step;
        float burstScale;
        int bigBurst; // Efect3 pieces at the burst
    } cases[] = {
        {400, 1.5f, 0.5f, 1.5f, 0.5f, 0.002f, 1.0f, 0},   {409, 0.0f, 0.0f, 0.95f, 0.5f, 0.002f, 1.0f, 0},
        {410, 0.5f, 0.1f, 1.0f, 0.75f, 0.0015f, 1.5f, 8}, {415, 0.5f, 0.1f, 1.0f, 0.75f, 0.0015f, 1.5f, 8},
        {416, 0.5f, 0.1f, 1.0f, 0.75f, 0.0015f, 1.5f, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int32_t i = Put(c.kind, 1000, 0);
        ASSERT_GE(i, 0);
        auto& e = pool->e;
        // Sway: x by the direction's sign, then y a quarter turn later.
        e.cycle[i] = 30;
        // With cycle 30 and subState 50, a 400 moves x by -sin(30°) * 1.5 = -0.75 and y by
        // sin(120°) * 0.5, about 0.433, and turns 0.01.
        e.subState[i] = 50;
        const float x0 = e.worldX[i], y0 = e.worldY[i], a0 = e.angle[i];
        Step(i);
        EXPECT_EQ(e.worldX[i], x0 - std::sin(30.0f * kDeg) * c.a);
        EXPECT_EQ(e.worldY[i], y0 + std::sin(120.0f * kDeg) * c.b);
        EXPECT_EQ(e.angle[i], a0 + 0.01f);
        if (c.a != 0.0f) {
            // At 360 the phase wraps to 0 and the direction flips from 50 to 51, after which x
            // moves the other way.
            e.cycle[i] = 360;
            Step(i);
            EXPECT_EQ(e.cycle[i], 0);
            EXPECT_EQ(e.subState[i], 51) << "the direction flips as the phase wraps";
            const float x1 = e.worldX[i];
            e.cycle[i] = 30;
            Step(i);
            EXPECT_EQ(e.worldX[i], x1 + std::sin(30.0f * kDeg) * c.a);
        }

        // Broken: it sinks, still swaying and turning, and bursts below its end scale.
        const int32_t flashesBefore = CountEffects(flashes->e.kind, flashes->usedCount(), 1);
        const int32_t piecesBefore = CountEffects(debris->e.kind, debris->usedCount(), 2);
        // State 45, with the scale set to the start value, makes the target sink.
        e.state[i] = 45;
        e.scaleX[i] = e.scaleY[i] = c.start;
        e.velX[i] = 0.0f;
        e.velY[i] = 0.0f;
        calls.clear();
        h.Audio().ClearCalls();
        int frames = 0;
        // The loop ends when the entry's kind changes, and 2000 frames is only a cap.
        while (e.kind[i] == c.kind && frames < 2000) {
            const float before = e.angle[i];
            Step(i);
            ++frames;
            if (e.kind[i] == c.kind) {
                EXPECT_EQ(e.angle[i], before + 0.01f);
            }
        }
        // A 400 sinks 1.0 at 0.002 a frame, which takes 500 frames. A 410 sinks 0.25 at 0.0015 a
        // frame, which takes about 167.
        const float expected = (c.start - c.end) / c.step;
        EXPECT_NEAR(frames, expected, 2.0f);
        EXPECT_EQ(e.kind[i], kDeadEntryKind);
        // The burst plays sound 9 once and adds one flash, bigBurst pieces and a kind 0 explosion
        // scaled by burstScale.
        EXPECT_EQ(Played(9), 1);
        EXPECT_EQ(CountEffects(flashes->e.kind, flashes->usedCount(), 1), flashesBefore + 1);
        EXPECT_EQ(CountEffects(debris->e.kind, debris->usedCount(), 2), piecesBefore + c.bigBurst);
        const std::vector<Explosion*> all = Explosions();
        ASSERT_FALSE(all.empty());
        const Explosion* last = all.back();
        EXPECT_EQ(last->kind, 0);
        EXPECT_EQ(last->scaleX, c.burstScale);
        pool->Update(); // frees the entry
        // Explosions are cleared so that the next row's burst is the last one found.
        KillTasksOfGroup(pool, TaskGroup::Explosion);
    }
}

TEST_F(TargetsTest, SinkingFrameDrawsInItsOrder) {
    const struct {
        int32_t kind;
        int32_t mask, shift; // the explosions' offsets (mask 0: none)
        float smallScale, step;
    } cases[] = {{400, 0, 0, 0.5f, 0.002f},
                 {409, 63, 32, 0.5f, 0.002f},
                 {410, 15, 16, 0.75f, 0.0015f},
                 {415, 15, 16, 0.75f, 0.0015f},
                 {416, 15, 16, 0.75f, 0.0015f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        KillTasksOfGroup(pool, TaskGroup::Explosion);
        const int32_t i = Put(c.kind, 1000, 0);
        auto& e = pool->e;
        e.state[i] = 45;
        e.scaleX[i] = e.scaleY[i] = 1.2f;
        const float x = e.worldX[i], y = e.worldY[i];
        const int offsets = c.mask == 0 ? 0 : 2;
        // fire test; its offsets (y, x); its explosion's own two; spark test; scale; a, b; offsets; two
        const int n = 1 + offsets + 2 + 1 + 1 + 2 + offsets + 2;
        // The spark test comes after the fire test, its offsets and its explosion's two draws, so
        // it is at index 5 with offsets and at index 3 without.
        const int spark = 1 + offsets + 2;
        // SeedWhere picks the first seed whose fire test ends in 7 and whose spark test ends in 2.
        // With these values both explosions are made, as the size check below requires.
        const uint32_t seed =
            SeedWhere(n, [&](const std::vector<int32_t>& r) { return r[0] % 10 == 7 && r[spark] % 10 == 2; });
        const std::vector<int32_t> r = Draws(seed, n);
        // The step must make exactly n draws, which pins the whole order.
        EXPECT_EQ(DrawsMadeBy([&] { Step(i); }), static_cast<uint64_t>(n));
        const std::vector<Explosion*> all = Explosions();
        ASSERT_EQ(all.size(), 2u);
        // The two explosions are told apart by kind: 0 is the fire and 3 is the spark.
        const Explosion* fire = all[0]->kind == 0 ? all[0] : all[1];
        const Explosion* sparkBall = all[0]->kind == 3 ? all[0] : all[1];
        // An offset is r & mask minus shift: with mask 15 and shift 16, a draw of 37 gives 5 - 16
        // = -11.
        auto off = [&](int k) { return c.mask == 0 ? 0.0f : static_cast<float>((r[k] & c.mask) - c.shift); };
        EXPECT_EQ(fire->worldY, y + off(1));
        EXPECT_EQ(fire->worldX, x + off(2));
        EXPECT_EQ(fire->scaleX, c.smallScale);
        EXPECT_EQ(fire->velocityX, 0.0f);
        // The spark's scale is r % 30 / 100 + 0.5, so a draw of 47 gives 0.67. Its velocities are
        // r % 80 / 10 - 4, so a draw of 123 gives 0.3.
        const float s = static_cast<float>(r[spark + 1] % 30) / 100.0f + 0.5f;
        EXPECT_EQ(sparkBall->scaleX, s);
        EXPECT_EQ(sparkBall->velocityY, static_cast<float>(r[spark + 2] % 80) / 10.0f - 4.0f) << "a gives y";
        EXPECT_EQ(sparkBall->velocityX, static_cast<float>(r[spark + 3] % 80) / 10.0f - 4.0f) << "b gives x";
        EXPECT_EQ(sparkBall->worldY, y + off(spark + 4));
        EXPECT_EQ(sparkBall->worldX, x + off(spark + 5));
        EXPECT_EQ(e.scaleX[i], 1.2f - c.step);
    }
}

TEST_F(TargetsTest, WithTheArenaFullASinkingFrameDrawsOnlyItsTestsAndScale) {
    const int32_t i = Put(410, 1000, 0);
    pool->e.state[i] = 45;
    pool->e.scaleX[i] = pool->e.scaleY[i] = 1.0f;
    KillTasksOfGroup(pool, TaskGroup::Explosion);
    // FillArena leaves no block big enough for an explosion, so none can be created.
    FillArena();
    // This seed passes both tests, so the step reaches both spawn points with no room left.
    GameSrand(SeedWhere(2, [](const std::vector<int32_t>& r) { return r[0] % 10 == 7 && r[1] % 10 == 2; }));
    EXPECT_EQ(DrawsMadeBy([&] { Step(i); }), 3u) << "fire test, spark test, the spark's scale";
    ReleaseFiller();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 0);
    // And it still bursts at the end.
    pool->e.scaleX[i] = 0.7501f;
    Step(i);
    EXPECT_EQ(pool->e.kind[i], kDeadEntryKind);
}

TEST_F(TargetsTest, ANewTargetStartsAtRestWhateverTheSlotHeldBefore) {
    const int32_t old = Put(102, 0, 0);
    pool->e.velX[old] = 123.0f;
    pool->e.velY[old] = -45.0f;
    pool->e.boxX[old] = 700.0f;
    // The 102 is marked dead and swept, which frees slot 0 with its velocities and boxX still set.
    pool->MarkEntryDead(EntryIndex(old));
    pool->Update();
    const int32_t i = Put(415, 1000, 0);
    // The 415 reuses that slot and must start with zero velocities, so its burst explosion gets
    // none either.
    ASSERT_EQ(i, old);
    EXPECT_EQ(pool->e.velX[i], 0.0f);
    EXPECT_EQ(pool->e.velY[i], 0.0f);
    KillTasksOfGroup(pool, TaskGroup::Explosion);
    pool->e.state[i] = 45;
    pool->e.scaleX[i] = 0.7501f;
    Step(i);
    const std::vector<Explosion*> all = Explosions();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back()->velocityX, 0.0f) << "the burst does not fly off";
    EXPECT_EQ(all.back()->velocityY, 0.0f);
}

// --- the gun pod ---

TEST_F(TargetsTest, PodSpotIsRedrawnUntilClearAndFarEnough) {
    const struct {
        float dx;
        bool blocker;
        bool redrawn;
    } cases[] = {
        {512.0f, false, false}, {511.0f, false, true}, {1500.0f, true, true}, {1500.0f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        pool->ResetPool();
        if (c.blocker) {
            const int32_t b = Put(102, c.dx + 200.0f, 0);
            // The blocker takes slot 0 of the emptied pool.
            ASSERT_EQ(b, 0);
        }
        const uint64_t before = GameRandCount();
        const int32_t i = Put(400, c.dx, 0);
        const uint64_t used = GameRandCount() - before;
        if (c.redrawn) {
            // A redraw spends two draws per spot on top of the four that follow, so the count is
            // even and at least 6.
            EXPECT_GE(used, 6u);
            EXPECT_EQ(used % 2, 0u) << "whole spots only";
            EXPECT_NE(pool->e.worldX[i], cameraX + c.dx);
        } else {
            EXPECT_EQ(used, 4u) << "phase, direction, heading, fire timer";
            EXPECT_EQ(pool->e.worldX[i], cameraX + c.dx);
        }
    }
}

TEST_F(TargetsTest, PodSpotSearchEndsAfterItsTriesKeepingTheLastAndSkipsATinyWorld) {
    worldWidth = worldHeight = 512.0f; // never 512 px from the ship
    cameraX = cameraY = 256.0f;
    const int tries = EnemyLKinds::kSpotTries;
    // 2 * tries spot draws, then four more.
    const std::vector<int32_t> r = Draws(21, 2 * tries + 4);
    int32_t i = -1;
    EXPECT_EQ(DrawsMadeBy([&] { i = Put(400, 0, 0); }), static_cast<uint64_t>(2 * tries + 4));
    // Spots outside the 512 px world are wrapped by one world size: a draw of 5 gives 5 - 16 =
    // -11, which wraps to 501.
    auto wrap = [](float v) { return v > 512.0f ? v - 512.0f : v < 0.0f ? v + 512.0f : v; };
    EXPECT_EQ(pool->e.worldX[i], wrap(static_cast<float>(r[2 * tries - 2] % 512 - 16)));
    EXPECT_EQ(pool->e.worldY[i], wrap(static_cast<float>(r[2 * tries - 1] % 512 + 16)));
    EXPECT_EQ(pool->e.cycle[i], r[2 * tries] % 360) << "the drift comes after the spot";
    // An odd draw gives direction 50 and an even one gives 51.
    EXPECT_EQ(pool->e.subState[i], r[2 * tries + 1] % 2 == 1 ? 50 : 51);
    EXPECT_EQ(pool->e.angle[i], static_cast<float>(r[2 * tries + 2] % 6283) / 1000.0f);
    EXPECT_EQ(pool->e.fireTimer[i], r[2 * tries + 3] % 100 + 100);

    worldWidth = worldHeight = 0.5f;
    EXPECT_EQ(DrawsMadeBy([&] { Put(400, 0, 0); }), 4u) << "a world under one pixel is not searched";
}

TEST_F(TargetsTest, PodFireCycleWaitsInsideTheFieldAndFiresAtItsCounts) {
    const int32_t i = Put(400, 1000, 0);
    auto& e = pool->e;
    // At 101 and outside the field (spriteX -50), the pod holds. The step to 100 needs it inside,
    // and that step opens it with sound 42 and the 128 to 192 row.
    e.fireTimer[i] = 101;
    e.spriteX[i] = -50.0f; // outside
    e.spriteY[i] = 300.0f;
    Step(i, 3);
    EXPECT_EQ(e.fireTimer[i], 101);
    EXPECT_EQ(Played(42), 0);
    e.spriteX[i] = 400.0f;
    Step(i);
    EXPECT_EQ(e.fireTimer[i], 100);
    EXPECT_EQ(Played(42), 1) << "it opens";
    EXPECT_EQ(e.srcTop[i], 128.0f);
    EXPECT_EQ(e.srcBottom[i], 192.0f);
    e.spriteX[i] = -50.0f;
    Step(i);
    EXPECT_EQ(e.fireTimer[i], 99) << "below 101 it counts down outside too";
    std::vector<int32_t> fired;
    // From 99 down to 0, the pod requests shots at 60, 40 and 30. The count of 50 is stepped with
    // the pod outside the field, and no request is made there.
    for (int f = 0; f < 99; ++f) {
        e.spriteX[i] = e.fireTimer[i] == 51 ? -50.0f : 400.0f; // outside on the frame it reaches 50
        Step(i);
        if (e.fireRequest[i] == 1) {
            fired.push_back(e.fireTimer[i]);
            // 8 is the value the pod starts with, so a fresh request of 1 shows on a later frame.
            e.fireRequest[i] = 8;
        }
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{60, 40, 30}));
    EXPECT_EQ(e.fireTimer[i], 0);

    // At 0 the pod reloads to r % 200 plus a base set by difficulty (250 at 29, 150 at 28, 200 at
    // 2 or 7) and closes back to the 0 to 64 row.
    const struct { int32_t difficulty, base; } bases[] = {{29, 250}, {2, 200}, {28, 150}, {7, 200}};
    for (const auto& b : bases) {
        difficulty = b.difficulty;
        e.fireTimer[i] = 0;
        const std::vector<int32_t> r = Draws(40 + static_cast<uint32_t>(b.difficulty), 1);
        Step(i);
        EXPECT_EQ(e.fireTimer[i], r[0] % 200 + b.base) << b.difficulty;
        EXPECT_EQ(e.srcTop[i], 0.0f) << "closed again";
        EXPECT_EQ(e.srcBottom[i], 64.0f);
    }
}

TEST_F(TargetsTest, ThePoolCarriesOutThePodsRequestAsAPairOfShots) {
    Partner(TaskGroup::EnemyShot2);
    const int32_t i = Put(400, 1000, 0);
    auto& e = pool->e;
    // 200 px right and 300 px up is about 360.6 px from the ship. The sprite is placed inside the
    // field by hand.
    e.worldX[i] = cameraX + 200.0f; // on the screen, 360 px from the ship
    e.worldY[i] = cameraY - 300.0f;
    e.spriteX[i] = 600.0f;
    e.spriteY[i] = 212.0f;
    // 61 steps to 60, a firing count, and the update turns the request into two shots and sound
    // 32.
    e.fireTimer[i] = 61;
    calls.clear();
    pool->Update();
    EXPECT_EQ(Count("shot"), 2);
    EXPECT_EQ(Played(32), 1);
    EXPECT_EQ(e.fireRequest[i], -1) << "spent by the pool";
    pool->Update();
    EXPECT_EQ(Count("shot"), 2) << "59: no request";
}

TEST_F(TargetsTest, ABrokenPodNeitherCountsDownNorFires) {
    const int32_t i = Put(400, 1000, 0);
    pool->e.fireTimer[i] = 61;
    pool->e.spriteX[i] = 400.0f;
    pool->e.spriteY[i] = 300.0f;
    // Broken in state 45, the pod keeps its count at 61 even inside the field.
    pool->e.state[i] = 45;
    Step(i);
    EXPECT_EQ(pool->e.fireTimer[i], 61);
    EXPECT_NE(pool->e.fireRequest[i], 1);
}

// --- children ---

TEST_F(TargetsTest, RotorShipAddsItsEnemyHEntryAndRotorsInOrder) {
    for (bool smallPool : {true, false}) {
        SCOPED_TRACE(smallPool);
        pool->ResetPool();
        // Both runs start with no EnemyH task. The first adds one, so the ship's EnemyH entry gets
        // made.
        KillTasksOfGroup(pool, TaskGroup::EnemyH);
        if (smallPool) {
            Partner(TaskGroup::EnemyH);
        }
        calls.clear();
        // Draw order: the ship's fire timer, phase, direction and heading, then the two rotors'
        // headings.
        const std::vector<int32_t> r = Draws(7, 6);
        const int32_t s0 = objectSerial;
        const int32_t i = Put(410, 1000, 0);
        auto& e = pool->e;
        EXPECT_EQ(e.fireTimer[i], r[0] % 100 + 100) << "the row first";
        EXPECT_EQ(e.cycle[i], r[1] % 360);
        EXPECT_EQ(e.subState[i], r[2] % 2 == 1 ? 50 : 51);
        EXPECT_EQ(e.angle[i], static_cast<float>(r[3] % 6283) / 1000.0f);
        ASSERT_EQ(e.kind[i + 1], 411);
        ASSERT_EQ(e.kind[i + 2], 412);
        EXPECT_EQ(e.angle[i + 1], static_cast<float>(r[4] % 6283) / 1000.0f);
        EXPECT_EQ(e.angle[i + 2], static_cast<float>(r[5] % 6283) / 1000.0f);
        EXPECT_EQ(e.ownerId[i + 1], i);
        EXPECT_EQ(e.ownerId[i + 2], i);
        EXPECT_EQ(e.fireTimer[i + 1], 100);
        // With an EnemyH task present, the kind 21 entry takes the serial after the ship's, so the
        // rotors' serials start one later.
        const int32_t first = smallPool ? s0 + 2 : s0 + 1;
        EXPECT_EQ(e.serial[i + 1], first);
        EXPECT_EQ(e.serial[i + 2], first + 1);
        EXPECT_EQ(objectSerial, first + 2);
        EXPECT_EQ(Count("enemyh"), smallPool ? 1 : 0);
        if (smallPool) {
            EXPECT_EQ(calls[0].kind, 21);
            EXPECT_EQ(calls[0].serial, s0 + 1);
            EXPECT_EQ(calls[0].owner, i);
            // The EnemyH entry is owned by the ship's index and placed at its position.
            EXPECT_EQ(calls[0].x, e.worldX[i]);
        }
    }
}

TEST_F(TargetsTest, TwinShipAddsItsWingThatDriftsOnItsOwn) {
    // Draws 4, 5 and 7 give the wing's fire timer, phase and heading; draw 6 is not checked.
    const std::vector<int32_t> r = Draws(8, 8);
    const int32_t i = Put(415, 1000, 0);
    auto& e = pool->e;
    ASSERT_EQ(e.kind[i + 1], 416);
    EXPECT_EQ(e.ownerId[i + 1], i);
    EXPECT_EQ(e.fireTimer[i + 1], r[4] % 100 + 100);
    EXPECT_EQ(e.cycle[i + 1], r[5] % 360) << "its own phase";
    EXPECT_EQ(e.angle[i + 1], static_cast<float>(r[7] % 6283) / 1000.0f);
    EXPECT_EQ(e.kind[i + 2], kFreeEntryKind) << "the wing adds nothing";
    // With the lead broken, the wing's own step leaves it alive.
    pool->e.state[i] = 45;
    Step(i + 1);
    EXPECT_EQ(e.kind[i + 1], 416) << "independent of the lead after the spawn";
}

TEST_F(TargetsTest, RotorsFollowTheirShipAndGoWhenItBreaks) {
    const int32_t i = Put(410, 1000, 0);
    auto& e = pool->e;
    // The ship moves 33 px. After one step each rotor sits on it again, and their headings turn by
    // -0.01 and +0.015 a step.
    e.worldX[i] += 33.0f;
    const float a = e.angle[i + 1];
    const float b = e.angle[i + 2];
    Step(i + 1);
    Step(i + 2);
    EXPECT_EQ(e.worldX[i + 1], e.worldX[i]);
    EXPECT_EQ(e.worldY[i + 2], e.worldY[i]);
    EXPECT_EQ(e.angle[i + 1], a - 0.01f);
    EXPECT_EQ(e.angle[i + 2], b + 0.015f);
    // A hit on the ship flashes the first rotor; the rotor hands the flash back as 2.
    pool->DestroyEntry(EntryIndex(i), 1.0f);
    EXPECT_EQ(e.state[i + 1], 3);
    EXPECT_EQ(e.state[i], 3);
    // The rotor's step returns the ship to state 2, and the rotor itself stays alive.
    Step(i + 1);
    EXPECT_EQ(e.state[i], 2);
    EXPECT_EQ(e.kind[i + 1], 411);

    const struct {
        int32_t parentState;
        bool freed;
    } cases[] = {{45, false}, {63, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parentState);
        pool->ResetPool();
        const int32_t s = Put(410, 1000, 0);
        e.state[s] = c.parentState;
        if (c.freed) {
            e.kind[s] = kFreeEntryKind;
        }
        Step(s + 1);
        Step(s + 2);
        EXPECT_EQ(e.kind[s + 1], kDeadEntryKind);
        EXPECT_EQ(e.kind[s + 2], kDeadEntryKind);
    }
}

TEST_F(TargetsTest, ChildrenWithAnOwnerOutsideThePoolLetThemselvesGo) {
    // None of these owners is a parent in the pool. The rotor and the 407 turret mark themselves
    // dead, while the 403 hangar turret keeps its kind, its place and subState 2.
    for (int32_t owner : {-5, 650, 100000}) {
        SCOPED_TRACE(owner);
        pool->ResetPool();
        const int32_t rotor = Put(411, 300, 0, owner);
        const int32_t turret = Put(407, 300, 0, owner);
        const int32_t gun = Put(403, 300, 0, owner);
        const float gx = pool->e.worldX[gun];
        Step(rotor);
        Step(turret);
        Step(gun);
        EXPECT_EQ(pool->e.kind[rotor], kDeadEntryKind);
        EXPECT_EQ(pool->e.kind[turret], kDeadEntryKind);
        EXPECT_EQ(pool->e.kind[gun], 403) << "a hangar turret stays where it is";
        EXPECT_EQ(pool->e.worldX[gun], gx);
        EXPECT_EQ(pool->e.subState[gun], 2);
    }
}

TEST_F(TargetsTest, AFullPoolDropsTheRotorsAndTheShipStillSinks) {
    // Every slot but the last is filled with a 402, so the 410 takes the last slot and its rotors
    // find no room.
    for (int32_t n = 0; n < EnemyL::kEntries - 1; ++n) {
        ASSERT_EQ(Put(402, 0, 0), n);
    }
    const int32_t i = Put(410, 1000, 0);
    ASSERT_EQ(i, EnemyL::kEntries - 1);
    EXPECT_EQ(pool->CountKind(411) + pool->CountKind(412), 0);
    const float x0 = pool->e.worldX[i];
    pool->e.cycle[i] = 30;
    Step(i);
    EXPECT_NE(pool->e.worldX[i], x0) << "it sways";
    pool->e.state[i] = 45;
    int frames = 0;
    while (pool->e.kind[i] == 410 && frames < 1000) {
        Step(i);
        ++frames;
    }
    // A 410 sinking from 1.0 to below 0.75 at 0.0015 a frame takes about 167 frames.
    EXPECT_NEAR(frames, 167, 2);
}

// --- the platform ---

TEST_F(TargetsTest, PlatformAddsItsFourPartsAndSpendsASerialOnlyOnThoseMade) {
    // The EnemyM recorder takes three parts and refuses the fourth.
    enemyMRoom = 3;
    const std::vector<int32_t> r = Draws(9, 4);
    const int32_t s0 = objectSerial;
    const int32_t i = Put(409, 1000, 0);
    auto& e = pool->e;
    EXPECT_EQ(e.fireTimer[i], r[0] % 100 + 100);
    // The scale is r % 100 / 1000 + 0.9, so a draw of 57 gives 0.957. The parts are given the same
    // size.
    const float s = static_cast<float>(r[1] % 100) / 1000.0f + 0.9f;
    EXPECT_EQ(e.scaleX[i], s);
    EXPECT_EQ(e.targetScale[i], s);
    // The heading is a whole number of quarter turns of 1.57075.
    EXPECT_EQ(e.angle[i], static_cast<float>(r[2] % 4) * 1.57075f);
    EXPECT_EQ(e.cycle[i], r[3] % 1000);
    EXPECT_EQ(e.targetAngle[i], 0.025f);
    EXPECT_EQ(e.shadowMode[i], 99);
    ASSERT_EQ(Count("enemym"), 3);
    const int32_t kinds[3] = {200, 202, 204};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(calls[k].kind, kinds[k]);
        // Each part that is made gets the next serial and the platform's index as its link.
        EXPECT_EQ(calls[k].serial, s0 + 1 + k);
        EXPECT_EQ(calls[k].owner, i);
        EXPECT_EQ(calls[k].size, s);
    }
    EXPECT_EQ(objectSerial, s0 + 4) << "the fourth part found no room and took no serial";

    // Sinking, its tilt decays toward 0.
    e.state[i] = 45;
    // While sinking, the tilt moves 0.0002 toward 0 each step, so 0.0015 becomes 0.0013. A tilt of
    // 0.0009 is left as it is, and a negative tilt moves up in the same way.
    e.targetAngle[i] = 0.0015f;
    Step(i);
    EXPECT_FLOAT_EQ(e.targetAngle[i], 0.0013f);
    e.targetAngle[i] = 0.0009f;
    Step(i);
    EXPECT_EQ(e.targetAngle[i], 0.0009f) << "within the dead band it stays";
    e.targetAngle[i] = -0.0015f;
    Step(i);
    EXPECT_FLOAT_EQ(e.targetAngle[i], -0.0013f);
    EXPECT_NE(e.fireRequest[i], 1);
}

// --- the hangar and its turret ---

TEST_F(TargetsTest, HangarTakesItsHighSlotAndItsTurretTenAbove) {
    for (int n = 0; n < 5; ++n) {
        Put(402, 0, 0);
    }
    // After five 402s in slots 0 to 4, the hangar lands at 405 and its 403 turret ten slots above,
    // at 415. Its aimOffsetX holds its x, the camera's here.
    const int32_t h = Put(401, 0, 0);
    ASSERT_EQ(h, 405);
    ASSERT_EQ(pool->e.kind[415], 403);
    EXPECT_EQ(pool->e.ownerId[415], h);
    EXPECT_EQ(pool->e.aimOffsetX[h], cameraX);
    // A hit of 1 hit point flashes the hangar and its turret together.
    pool->DestroyEntry(EntryIndex(h), 1.0f);
    EXPECT_EQ(pool->e.state[415], 3) << "the hangar's flash reaches its turret";
}

TEST_F(TargetsTest, HangarLaunchesACrawlerOnlyBelowForty) {
    const struct {
        int crawlers;
        bool launched;
    } cases[] = {{39, true}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crawlers);
        pool->ResetPool();
        const int32_t h = Put(401, 0, 0);
        // Crawlers are written straight into slots 500 upward, and usedCount is widened to cover
        // them so that CountKind sees them.
        for (int n = 0; n < c.crawlers; ++n) {
            const int32_t j = 500 + n;
            pool->e.kind[j] = 205;
            pool->usedCount() = j + 1 > pool->usedCount() ? j + 1 : pool->usedCount();
        }
        // Cycle 1000 is the launch point. The step resets the cycle to 0 and adds a 205, spending
        // a serial, only when fewer than 40 are in the pool.
        pool->e.cycle[h] = 1000;
        const int32_t s0 = objectSerial;
        Step(h);
        EXPECT_EQ(pool->e.cycle[h], 0) << "back to 0 either way";
        EXPECT_EQ(pool->CountKind(205), c.crawlers + (c.launched ? 1 : 0));
        EXPECT_EQ(objectSerial > s0, c.launched);
        Step(h, 1000);
        EXPECT_EQ(pool->CountKind(205), c.crawlers + (c.launched ? 1 : 0))
            << "the next chance is 1001 frames on";
    }
}

TEST_F(TargetsTest, HangarBurnsTheShipOnContactUntilBroken) {
    const int32_t loadout[20] = {};
    Player* ship = CreateTask<Player>(0.3f, 0, loadout);
    ASSERT_NE(ship, nullptr);
    // The ship is alive (state 2) at the view anchor, the screen spot of the camera, with its
    // shield working. The hit and dock states are set to 2 as for a ship in play.
    ship->state = 2;
    ship->screenX = viewAnchorX;
    ship->screenY = viewAnchorY;
    ship->hitHalfW = ship->hitHalfH = 4.0f;
    ship->shieldWorking = 1;
    ship->shield = 100.0f;
    playerHitState = 2;
    playerDockState = 2;
    const int32_t h = Put(401, 0, 0);
    // A hangar on the camera overlaps the ship, and one step of contact takes 16 from the shield,
    // 100 to 84.
    Step(h);
    EXPECT_EQ(ship->shield, 84.0f);
    // hitThisFrame is cleared so a second contact could count, yet the broken hangar makes none.
    ship->hitThisFrame = 0;
    pool->e.state[h] = 45;
    Step(h);
    EXPECT_EQ(ship->shield, 84.0f) << "a broken hangar does not touch";
}

// Places a turret so that the ship lies on heading t from it (nose first).
void FaceHeading(EnemyL* pool, int32_t i, float t, float dist) {
    // With t = 0, b is a quarter turn and the turret goes dist above the camera, so the ship lies
    // straight below it.
    const float b = t + kHalfPi;
    pool->e.worldX[i] = cameraX - std::cos(b) * dist;
    pool->e.worldY[i] = cameraY - std::sin(b) * dist;
}

TEST_F(TargetsTest, HangarTurretTurnsTheShortWayAndHoldsInsideItsDeadZone) {
    const struct {
        float angle, target, after;
        bool counted; // within 0.01: the timer counts instead
    } cases[] = {
        {1.0f, 0.5f, 0.99f, false}, {0.5f, 1.0f, 0.51f, false}, {6.2f, 0.1f, 6.21f, false},
        {0.1f, 6.2f, 0.09f, false}, {4.0f, 1.0f, 3.99f, false}, {4.0f, 0.5f, 4.01f, false},
        {0.5f, 0.505f, 0.5f, true}, {0.5f, 0.495f, 0.5f, true}, {0.005f, 6.28f, 6.278f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        SCOPED_TRACE(c.target);
        pool->ResetPool();
        const int32_t t = Put(403, 300, 0, 9999); // no hangar: it stays put
        FaceHeading(pool, t, c.target, 300.0f);
        pool->e.angle[t] = c.angle;
        pool->e.fireTimer[t] = 20;
        Step(t);
        EXPECT_NEAR(pool->e.angle[t], c.after, 1e-4f);
        EXPECT_EQ(pool->e.fireTimer[t], c.counted ? 19 : 20);
    }
}

TEST_F(TargetsTest, HangarTurretPlaysItsFiringCellsThenFiresOnlyWhenClearOfTheShipAndTheEdge) {
    const struct {
        float dist;
        float spriteX;
        int32_t difficulty;
        bool fires;
    } cases[] = {{300.0f, 400.0f, 29, true},
                 {300.0f, 400.0f, 2, true},
                 {12.0f, 400.0f, 29, false},
                 {300.0f, 20.0f, 29, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dist);
        SCOPED_TRACE(c.spriteX);
        difficulty = c.difficulty;
        pool->ResetPool();
        const int32_t t = Put(403, 300, 0, 9999);
        // The ship lies on heading 1.0, and the turret already faces it.
        FaceHeading(pool, t, 1.0f, c.dist);
        pool->e.angle[t] = 1.0f;
        // From 0, the step sets fireTimer to 9999 and starts the firing cells.
        pool->e.fireTimer[t] = 0;
        pool->e.spriteX[t] = c.spriteX;
        pool->e.spriteY[t] = 300.0f;
        Step(t);
        ASSERT_EQ(pool->e.fireTimer[t], 9999) << "the firing animation starts";
        const std::vector<int32_t> r = Draws(11, 1);
        // Over 46 steps seven cells end (animTick back to 0) with no request, leaving the eighth
        // cell showing at srcLeft 448 on the 384 row.
        int cells = 0;
        for (int f = 0; f < 46; ++f) {
            Step(t);
            cells += pool->e.animTick[t] == 0 ? 1 : 0;
            ASSERT_NE(pool->e.fireRequest[t], 1);
        }
        EXPECT_EQ(cells, 7);
        EXPECT_EQ(pool->e.srcTop[t], 384.0f);
        EXPECT_EQ(pool->e.srcLeft[t], 64.0f * 7);
        Step(t); // the eighth cell ends
        // When the eighth cell ends, the turret reloads to r % 50 (plus 30 at difficulty 29) and
        // returns to frame 0. It requests a shot only with the ship farther than 12 px and the
        // sprite away from the edge.
        EXPECT_EQ(pool->e.fireTimer[t], r[0] % 50 + (c.difficulty == 29 ? 30 : 0));
        EXPECT_EQ(pool->e.fireRequest[t] == 1, c.fires);
        EXPECT_EQ(pool->e.frame[t], 0);
    }
}

TEST_F(TargetsTest, HangarTurretBreaksWithItsHangarAndGoesWithItsWreck) {
    const int32_t h = Put(401, 0, 300);
    // The turret of a 401 sits ten slots above it.
    const int32_t t = h + 10;
    ASSERT_EQ(pool->e.kind[t], 403);
    KillTasksOfGroup(pool, TaskGroup::Explosion);
    // A broken hangar breaks the turret on the turret's step: subState -1, the 448/256 cell and
    // one kind 2 explosion at scale 1.75, whose y velocity takes the first draw and its x velocity
    // the second.
    pool->e.state[h] = 45;
    const std::vector<int32_t> r = Draws(12, 4);
    Step(t);
    EXPECT_EQ(pool->e.subState[t], -1);
    EXPECT_EQ(pool->e.srcLeft[t], 448.0f);
    EXPECT_EQ(pool->e.srcTop[t], 256.0f);
    const std::vector<Explosion*> all = Explosions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->kind, 2);
    EXPECT_EQ(all[0]->scaleX, 1.75f);
    EXPECT_EQ(all[0]->velocityX, static_cast<float>(r[1] % 80) / 10.0f - 4.0f);
    EXPECT_EQ(all[0]->velocityY, static_cast<float>(r[0] % 80) / 10.0f - 4.0f);
    // Broken, it keeps its angle to the hangar's.
    const float rel = pool->e.angle[t] - pool->e.angle[h];
    pool->e.angle[h] += 0.7f;
    Step(t);
    EXPECT_FLOAT_EQ(pool->e.angle[t] - pool->e.angle[h], rel);
    // State 63 on the hangar removes the turret on its next step.
    pool->e.state[h] = 63;
    Step(t);
    EXPECT_EQ(pool->e.kind[t], kDeadEntryKind);
}

// --- the fortress and its missile turret ---

TEST_F(TargetsTest, MissileTurretBreaksAtThreeQuartersOfItsFortressesHitPoints) {
    const int32_t f = Put(405, 300, 0);
    const int32_t t = f + 1;
    ASSERT_EQ(pool->e.kind[t], 407);
    // The 407 starts at 1.57075.
    EXPECT_EQ(pool->e.angle[t], 1.57075f);
    KillTasksOfGroup(pool, TaskGroup::Explosion);
    h.Audio().ClearCalls();
    // 192 is three quarters of the fortress's 256. 192.5 keeps the turret whole; 192 breaks it,
    // with the 384 to 448 row, sound 9 and one explosion at scale 1.5.
    pool->e.hp[f] = 192.5f;
    Step(t);
    EXPECT_EQ(pool->e.subState[t], 2);
    pool->e.hp[f] = 192.0f;
    Step(t);
    EXPECT_EQ(pool->e.subState[t], -1);
    EXPECT_EQ(pool->e.srcTop[t], 384.0f);
    EXPECT_EQ(pool->e.srcBottom[t], 448.0f);
    EXPECT_EQ(Played(9), 1);
    const std::vector<Explosion*> all = Explosions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->scaleX, 1.5f);
    EXPECT_EQ(pool->e.state[f], 2) << "the fortress itself is untouched";
}

TEST_F(TargetsTest, MissileTurretFiresEverySixthCountBelowFiftyThenReloads) {
    const int32_t f = Put(405, 300, 0);
    const int32_t t = f + 1;
    // From 50, the turret fires on each multiple of 6 below 50, from 48 to 0, nine shots in all,
    // then reloads to r % 50 + 100.
    pool->e.fireTimer[t] = 50;
    std::vector<int32_t> fired;
    const std::vector<int32_t> r = Draws(13, 1);
    for (int n = 0; n < 51; ++n) {
        Step(t);
        if (pool->e.fireRequest[t] == 1) {
            fired.push_back(pool->e.fireTimer[t]);
            pool->e.fireRequest[t] = 8;
        }
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{48, 42, 36, 30, 24, 18, 12, 6, 0}));
    EXPECT_EQ(pool->e.fireTimer[t], r[0] % 50 + 100);

    // Within 96 px of the ship it holds its fire.
    pool->e.fireTimer[t] = 7;
    pool->e.worldX[f] = cameraX + 50.0f;
    Step(t);
    EXPECT_EQ(pool->e.fireTimer[t], 6);
    EXPECT_NE(pool->e.fireRequest[t], 1);
}

TEST_F(TargetsTest, FortressBreaksThenWrecksIntoAHulkAndItsTurretGoes) {
    const int32_t f = Put(405, 300, 0);
    const int32_t t = f + 1;
    gamePhase = 2;
    targetsNeeded = 10;
    targetsDestroyed = 0;
    // A hit for the full 256 breaks the fortress into state 45 and counts one target.
    pool->DestroyEntry(EntryIndex(f), 256.0f);
    EXPECT_EQ(pool->e.state[f], 45);
    EXPECT_EQ(targetsDestroyed, 1);
    // With animTick at 12, the step shows the broken row at 128.
    pool->e.animTick[f] = 12;
    Step(f);
    EXPECT_EQ(pool->e.srcTop[f], 128.0f);
    Step(t);
    EXPECT_EQ(pool->e.subState[t], -1) << "its turret broke with it";
    pool->DestroyEntry(EntryIndex(f), 17.0f); // endurance 32: over-broken
    EXPECT_EQ(pool->e.state[f], 63);
    // Over-broken (state 63), the fortress becomes a 406 hulk on the 256 to 384 row on its step,
    // and its turret's next step removes the turret.
    Step(f);
    EXPECT_EQ(pool->e.kind[f], 406);
    EXPECT_EQ(pool->e.srcTop[f], 256.0f);
    EXPECT_EQ(pool->e.srcBottom[f], 384.0f);
    Step(t);
    EXPECT_EQ(pool->e.kind[t], kDeadEntryKind);
    Step(f, 30);
    EXPECT_EQ(pool->e.kind[f], 406) << "the hulk stays";
}

TEST_F(TargetsTest, BargeDriftsAndIsRemovedAtItsOverBreak) {
    // Draw 1 gives the barge's scale, r % 50 / 50 + 0.25, and draw 2 its heading in quarter turns;
    // draw 0 is not checked.
    const std::vector<int32_t> r = Draws(14, 3);
    const int32_t b = Put(408, 300, 0);
    const float s = static_cast<float>(r[1] % 50) / 50.0f + 0.25f;
    EXPECT_EQ(pool->e.scaleX[b], s);
    EXPECT_EQ(pool->e.angle[b], static_cast<float>(r[2] % 4) * 1.57075f);
    const float y0 = pool->e.worldY[b];
    // Each step drifts the barge 0.2 down in y.
    Step(b);
    EXPECT_EQ(pool->e.worldY[b], y0 + 0.2f);
    // Two hits, 256 and then 200, take it past its over-break, and it is marked dead rather than
    // left as a wreck.
    pool->DestroyEntry(EntryIndex(b), 256.0f);
    pool->DestroyEntry(EntryIndex(b), 200.0f);
    EXPECT_EQ(pool->e.kind[b], kDeadEntryKind);
}

} // namespace
} // namespace EnemyLTargetsTest_file
} // namespace targetstest

namespace targetstest {
namespace EnemyLTargetsTest_file {
namespace {

// True when each of the three low 8-bit fields of a and b differs by at most tolerance; the top 8
// bits are not compared. For example, 0x10 against 0x28 differ by 24, which is within 24.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) >
            tolerance) {
            return false;
        }
    }
    return true;
}

// A hangar of stage 6 and its turret drawn by the software backend from the stand-in sheet, saved as a
// picture for a person to look at.
TEST(TargetsScreenshot, AHangarAndItsTurretShowFromTheStageSixSheet) {
    // The harness runs with the software backend, so pixels can be read back after drawing.
    GameHarness h(HarnessBackend::Software, true);
    ASSERT_TRUE(h.Start());
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    runState = 2;
    stageId = 6;
    cameraX = cameraY = 5000.0f;
    worldWidth = worldHeight = 8192.0f;
    viewAngle = 0.0f;
    sceneFrame = 100;
    // Loads the stage 6 sheet that the hangar and its turret are drawn from.
    LoadGdat("DATA/GDAT/a-stage6.gdat", 512, 512, 8);
    EnemyL* pool = CreateTask<EnemyL>(0.4f);
    ASSERT_NE(pool, nullptr);
    // The hangar goes at (-150, -100) from the camera with serial 1 and owner 0, and its turret
    // lands ten slots above it.
    const int32_t hangar = pool->AddEntry(401, cameraX - 150.0f, cameraY - 100.0f, 0.0f, 1, 0, 9999);
    ASSERT_GE(hangar, 0);
    ASSERT_EQ(pool->e.kind[hangar + 10], 403);
    pool->Update(); // places both on the screen
    platform::SoftwareGraphics* soft = h.Software();
    ASSERT_NE(soft, nullptr);
    // The screen is cleared to 0xFF000000, so the last check can expect zero in the low 24 bits
    // away from the hangar.
    soft->Clear(0xFF000000u);
    platform::Sprite sprite(soft);
    sprite.Begin();
    pool->Draw(&sprite);
    sprite.End();
    // The picture is written to an artifacts folder under the binary directory, which is created
    // if it is absent.
    const std::string dir = std::string(test::BinaryDir()) + "/artifacts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.SaveScreenshot(dir + "/stage6_hangar.png"));

    // The camera maps to the view anchor, so the hangar's screen centre is the anchor moved by the
    // same offset.
    const int cx = static_cast<int>(viewAnchorX - 150.0f), cy = static_cast<int>(viewAnchorY - 100.0f);
    // Samples a pixel 48 px right of and 48 px above the centre, then the centre itself, each
    // within a tolerance of the expected value.
    EXPECT_TRUE(Near(soft->Pixel(cx + 48, cy - 48), 0xFF6E7468u, 24)) << "the hangar's roof";
    EXPECT_TRUE(Near(soft->Pixel(cx, cy), 0xFFB0B4BCu, 40)) << "the turret on it";
    EXPECT_EQ(soft->Pixel(cx + 100, cy) & 0xFFFFFFu, 0u) << "nothing beyond the hangar";
}

} // namespace
} // namespace EnemyLTargetsTest_file
} // namespace targetstest

