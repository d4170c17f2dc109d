/*
 * Checks, kind by kind, how the EnemyL pool sets up, moves, fires and breaks its ground objects,
 * hulls, turrets, hangars and emplacements. The fixture makes one EnemyL pool per test in stage 0.
 * Put adds an entry at an offset from the camera and spends the next objectSerial. Step runs only
 * EnemyLKinds::Step for one entry, while pool->Update runs the pool's whole frame, which also
 * projects entries onto the screen, carries out fire requests and sweeps dead entries. Expected
 * random numbers are read from Draws(seed, n) before the call that draws them, so each test pins
 * the order of draws; in these cases a parent's children sit in the slots right after it.
 */
#include "enemies/l/EnemyLKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/pool/EnemyPoolFixture.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "player/Player.h"

namespace EnemyLKindsTest_file {

namespace {

// A quarter turn. Headings here are nose first, so a heading is an atan2 bearing plus this value.
constexpr float kHalfPi = 1.57079637f;

using enemy_test::Calls;
using enemy_test::Count;

class EnemyLKindsTest : public enemy_test::EnemyPoolTest {
  protected:
    // Stage 0 is the stage the tests below assume; the gun-hull placement case counts on its 512
    // px bound.
    void SetUp() override {
        EnemyPoolTest::SetUp();
        stageId = 0;
        pool = CreateTask<EnemyL>(0.4f);
        ASSERT_NE(pool, nullptr);
    }
    // The serial is taken before the pool is called, so any children a parent adds get the serials
    // after its own. Positions are offsets from the camera, which the tests treat as the ship's
    // place.
    int32_t Put(int32_t kind, float dx, float dy, int32_t owner = 0, int32_t param = 9999,
                float angle = 0.0f) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        return pool->AddEntry(kind, cameraX + dx, cameraY + dy, angle, s, owner, param);
    }
    // Only the kind's own step runs: no screen projection, no handling of fire requests and no
    // sweep of dead entries, so fields such as fireRequest stay as the step left them until the
    // test resets them.
    void Step(int32_t i, int n = 1) {
        for (int k = 0; k < n; ++k) {
            EnemyLKinds::Step(*pool, i);
        }
    }
    EnemyL* pool = nullptr;
};

// --- setups ---

TEST_F(EnemyLKindsTest, SetupValuesOfEveryKind) {
    struct Case {
        int32_t kind;
        float dx;
        int32_t hitLayer, lockCount;
        float hp, half, scale;
        int32_t texture, firePattern, deathMode, score, state;
    };
    // A dx of 1200 or 700 puts a hull beyond the distance its placement needs, so no spot is
    // searched for. Rows pile up without a reset, so each Put takes a fresh slot.
    const Case cases[] = {
        {100, 0, 75, 1, 32.0f, 16.0f, 1.25f, 2, 7, 40, 300, 2},
        {101, 0, 75, 1, 32.0f, 16.0f, 1.0f, 2, 10, 40, 300, 2},
        {102, 0, 75, 1, 32.0f, 16.0f, 1.0f, 2, 10, 40, 300, 2},
        {103, 0, 75, 1, 32.0f, 16.0f, 1.0f, 2, 10, 40, 300, 2},
        {104, 0, 76, 1, 4.0f, 12.0f, 1.5f, 23, 10, 40, 300, 2},
        {105, 0, 75, 0, 32.0f, 0.0f, 1.0f, 23, 10, 40, 300, 63},
        {106, 0, 75, 1, 32.0f, 16.0f, 1.0f, 23, 10, 40, 500, 2},
        {107, 0, 75, 1, 32.0f, 12.0f, 1.0f, 23, 6, 18, 0, 2},
        {108, 0, 76, 1, 32.0f, 12.0f, 1.0f, 26, 23, 40, 500, 2},
        {109, 0, 75, 1, 4.0f, 12.0f, 0.75f, 26, 10, 40, 500, 2},
        {110, 0, 76, 1, 4.0f, 12.0f, 0.9f, 26, 10, 40, 50, 8},
        {111, 0, 76, 0, 9999.0f, 12.0f, 2.0f, 26, 10, 40, 500, 8},
        {150, 0, 75, 999, 1.0f, 16.0f, 1.0f, 23, 5, 18, 0, 2},
        {200, 1200, 75, 1, 32.0f, 16.0f, 0.75f, 2, 10, 40, 300, 5},
        {205, 0, 76, 1, 8.0f, 12.0f, 1.25f, 2, 10, 40, 100, 5},
        {300, 0, 75, 10, 192.0f, 30.0f, 1.25f, 8, 10, 40, 1000, 2},
        {301, 0, 75, 13, 256.0f, 30.0f, 1.25f, 8, 999999, 40, 1000, 2},
        {302, 0, 75, 7, 128.0f, 30.0f, 1.25f, 8, 10, 40, 1000, 2},
        {303, 0, 75, 0, 256.0f, 40.0f, 1.0f, 8, 15, 40, 1000, 2},
        {304, 0, 75, 5, 65.0f, 30.0f, 1.5f, 8, 19, 40, 1000, 2},
        {500, 0, 75, 2, 64.0f, 16.0f, 1.0f, 6, 10, 40, 500, 5},
        {502, 700, 75, 2, 64.0f, 16.0f, 0.65f, 6, 10, 40, 500, 5},
        {504, 700, 75, 2, 64.0f, 16.0f, 0.7f, 6, 10, 40, 100, 5},
        {506, 700, 76, 1, 32.0f, 16.0f, 1.25f, 6, 10, 40, 500, 5},
        {508, 0, 75, 3, 96.0f, 40.0f, 0.8f, 11, 17, 40, 1500, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int32_t i = Put(c.kind, c.dx, 0);
        ASSERT_GE(i, 0);
        EXPECT_EQ(pool->e.kind[i], c.kind);
        EXPECT_EQ(pool->e.hitLayer[i], c.hitLayer);
        EXPECT_EQ(pool->e.lockCount[i], c.lockCount);
        // hp and maxHp start equal for every kind.
        EXPECT_EQ(pool->e.hp[i], c.hp);
        EXPECT_EQ(pool->e.maxHp[i], c.hp);
        EXPECT_EQ(pool->e.hitHalfW[i], c.half);
        EXPECT_EQ(pool->e.scaleX[i], c.scale);
        EXPECT_EQ(pool->e.textureSlot[i], c.texture);
        EXPECT_EQ(pool->e.firePattern[i], c.firePattern);
        EXPECT_EQ(pool->e.deathMode[i], c.deathMode);
        EXPECT_EQ(pool->e.scoreValue[i], c.score) << "EASY leaves the score";
        EXPECT_EQ(pool->e.state[i], c.state);
    }
}

TEST_F(EnemyLKindsTest, SetupDrawsInTheirOrder) {
    // Seed 3: the first draw gives the frame and the second the fire timer. A first draw of 13
    // would give a frame of 32 + 13 % 8 = 37.
    std::vector<int32_t> r = Draws(3, 2);
    int32_t i = Put(100, 0, 0);
    EXPECT_EQ(pool->e.frame[i], 32 + r[0] % 8) << "the frame first";
    EXPECT_EQ(pool->e.fireTimer[i], r[1] % 30);

    r = Draws(4, 2);
    i = Put(300, 0, 0);
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 100) << "fireTimer before the cycle";
    EXPECT_EQ(pool->e.cycle[i], 300 + r[1] % 200);

    r = Draws(5, 3);
    i = Put(205, 0, 0);
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 30);
    // The 206 turret of a 205 crawler sits at i + 1 and takes the second draw; the third picks one
    // of the directions 50 to 53.
    EXPECT_EQ(pool->e.kind[i + 1], 206);
    EXPECT_EQ(pool->e.fireTimer[i + 1], r[1] % 30) << "the turret's set-up comes before the direction";
    const int32_t dirs[4] = {50, 51, 52, 53};
    EXPECT_EQ(pool->e.subState[i], dirs[r[2] % 4]);
    // The turret's owner is the crawler's serial, not its index, while the 302 guards below keep
    // their parent's index.
    EXPECT_EQ(pool->e.ownerId[i + 1], pool->e.serial[i]);

    r = Draws(6, 2);
    i = Put(508, 0, 0);
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 50);
    EXPECT_EQ(pool->e.cycle[i], r[1] % 1000);
    EXPECT_EQ(pool->e.angle[i], 1.57075f);
}

TEST_F(EnemyLKindsTest, FixedGunFacesByOwnerAndHardensAboveEasy) {
    const struct {
        int32_t owner;
        float angle;
    } cases[] = {{500, 3.1415f}, {501, 0.0f}, {502, 1.57075f}, {503, 4.7122f}, {7, 0.5f}};
    // At difficulty 2 a 108 gets 65 hit points and lockCount 3, against 32 and 1 in the set-up
    // table. Owners 500 to 503 pick one of four facings, and any other owner keeps the angle
    // passed in, 0.5 here.
    difficulty = 2;
    for (const auto& c : cases) {
        const int32_t i = Put(108, 0, 0, c.owner, 9999, 0.5f);
        EXPECT_EQ(pool->e.angle[i], c.angle) << c.owner;
        EXPECT_EQ(pool->e.hp[i], 65.0f);
        EXPECT_EQ(pool->e.lockCount[i], 3);
    }
}

TEST_F(EnemyLKindsTest, EmplacementsAddTheirGuardsAtTheCorners) {
    const int32_t i = Put(302, 0, 0);
    // The guards go to (+64, +64), (-64, +64), (+64, -64) and (-64, -64) in that order, each owned
    // by the emplacement's index and given consecutive serials after it.
    const float dx[4] = {64, -64, 64, -64}, dy[4] = {64, 64, -64, -64};
    for (int g = 0; g < 4; ++g) {
        const int32_t j = i + 1 + g;
        EXPECT_EQ(pool->e.kind[j], 101);
        EXPECT_EQ(pool->e.ownerId[j], i);
        EXPECT_EQ(pool->e.serial[j], pool->e.serial[i] + 1 + g);
        EXPECT_FLOAT_EQ(pool->e.worldX[j], cameraX + dx[g]);
        EXPECT_FLOAT_EQ(pool->e.worldY[j], cameraY + dy[g]);
    }
    // param 2 gives two quarter turns, about 3.1415, and the four guards that follow are kind 106.
    const int32_t b = Put(304, 300, 0, 0, 2);
    EXPECT_EQ(pool->e.angle[b], 3.1415f) << "param in quarter turns";
    EXPECT_EQ(pool->e.kind[b + 1], 106);
    // The 302 and the 304 each spend five serials, one for themselves and one per guard, counted
    // from 10000.
    EXPECT_EQ(objectSerial, 10000 + 10);
}

TEST_F(EnemyLKindsTest, ArmouredCarrierPutsItsTurretInTheOtherPool) {
    // With an EnemyH task present, the 111 hands its turret to that pool as kind 33, with owner
    // index i and serial 10001, the one after its own.
    Partner(TaskGroup::EnemyH);
    const int32_t i = Put(111, 0, 0);
    ASSERT_EQ(Count("enemyh", 33), 1);
    EXPECT_EQ(Calls()[0].b, i);
    EXPECT_EQ(Calls()[0].a, 10001);
    EXPECT_EQ(objectSerial, 10002);
}

// --- ground objects ---

TEST_F(EnemyLKindsTest, GunPostsReloadAndFireBeyondTheirDistance) {
    // After a shot the reload is r % spread + reloadBase for the single draw of seed 11. A 102
    // reloads from 150 at difficulty 29 and from 50 at 28, and holds fire at 120 px; a 100 fires
    // at 250 px but not at 350.
    struct Case {
        int32_t kind;
        float dx;
        int32_t difficulty;
        int32_t reloadBase, spread;
        bool fires;
    };
    Partner(TaskGroup::EnemyShot2);
    Partner(TaskGroup::EnemyH);
    const Case cases[] = {
        {102, 300, 29, 150, 100, true}, {102, 300, 28, 50, 100, true},   {102, 120, 2, 100, 100, false},
        {100, 250, 29, 150, 100, true}, {100, 350, 29, 150, 100, false}, {103, 300, 29, 300, 100, true},
        {106, 300, 28, 40, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.dx);
        difficulty = c.difficulty;
        Calls().clear();
        pool->ResetPool();
        const int32_t i = Put(c.kind, c.dx, 0, 0);
        // Zero makes the step fire or reload on this very frame.
        pool->e.fireTimer[i] = 0;
        if (c.kind == 106) {
            Put(302, -2000, 0); // a parent, so the guard stays
            // ownerId is set to the 302's index, i + 1, so the 106 guard finds a live parent.
            pool->e.ownerId[i] = i + 1;
        }
        const std::vector<int32_t> r = Draws(11, 1);
        // The whole update is used so the pool turns the request into a call to a partner.
        pool->Update();
        EXPECT_EQ(pool->e.fireTimer[i], r[0] % c.spread + c.reloadBase);
        // Some kinds fire through EnemyH as kind 200 rather than through the shot pool, so both
        // counts are summed.
        const int fired = Count("shot") + Count("enemyh", 200);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
    }
}

TEST_F(EnemyLKindsTest, GuardsBlowUpTheFrameAfterTheirEmplacementBreaks) {
    const int32_t i = Put(302, 0, 0);
    pool->Update();
    EXPECT_EQ(pool->e.kind[i + 1], 101);
    // State 45 marks the emplacement broken. On the next update its four guards are marked dead,
    // each with an item value of 100.
    pool->e.state[i] = 45;
    pool->Update();
    for (int g = 1; g <= 4; ++g) {
        EXPECT_EQ(pool->e.kind[i + g], kDeadEntryKind) << g;
        EXPECT_EQ(pool->e.itemValue[i + g], 100) << "half of 200";
    }
}

TEST_F(EnemyLKindsTest, FixedGunFiresWhenTheShipCrossesItsLine) {
    int32_t loadout[20] = {};
    // A Player task gives the gun a ship whose position it tests against its line.
    Player* ship = CreateTask<Player>(0.3f, 0, loadout);
    Partner(TaskGroup::EnemyShot2);
    const int32_t i = Put(108, 0, -200, 501); // faces down the map, the ship below it
    ship->worldX = cameraX + 30.0f;
    ship->worldY = cameraY;
    // 30 px beside the line, the gun stays at subState -1 and makes no request.
    Step(i);
    EXPECT_EQ(pool->e.subState[i], -1) << "off the line";
    ship->worldX = cameraX;
    // Back on the line it requests a shot and reloads to r % 50 + 150 from the one draw of seed 8.
    const std::vector<int32_t> r = Draws(8, 1);
    Step(i);
    EXPECT_EQ(pool->e.fireRequest[i], 1);
    EXPECT_EQ(pool->e.subState[i], 1);
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 50 + 150);
    // Setting -1 does what the pool's update does with a spent request. While the timer reloads,
    // the step makes no new one.
    pool->e.fireRequest[i] = -1;
    Step(i);
    EXPECT_EQ(pool->e.fireRequest[i], -1) << "reloading";
}

TEST_F(EnemyLKindsTest, PopUpTurretFiresOncePerRaiseByDifficultyAndLeaves) {
    Partner(TaskGroup::EnemyShot2);
    // Shots per run: one at difficulty 29, two at 2 and three at 28.
    for (const auto& [d, shots] : {std::pair{29, 1}, std::pair{2, 2}, std::pair{28, 3}}) {
        SCOPED_TRACE(d);
        difficulty = d;
        Calls().clear();
        pool->ResetPool();
        const int32_t i = Put(109, 200, 0);
        EXPECT_EQ(pool->e.hitLayer[i], 75);
        bool hittable = false;
        int frames = 0;
        // The 109 is hittable (layer 76) only while raised. The loop ends once the entry's kind
        // changes, and 3000 frames is only a cap.
        while (pool->e.kind[i] == 109 && frames < 3000) {
            pool->Update();
            hittable = hittable || pool->e.hitLayer[i] == 76;
            ++frames;
        }
        EXPECT_TRUE(hittable);
        EXPECT_NE(pool->e.kind[i], 109) << "it removes itself";
        EXPECT_EQ(Count("shot"), shots);
    }
}

TEST_F(EnemyLKindsTest, TankOffTheScreenDoesNothingAndWaitsForTheShip) {
    // At 2000 px, off the screen, the tank neither counts down its fire timer nor leaves state 8.
    const int32_t far = Put(110, 2000, 0);
    const int32_t timer = pool->e.fireTimer[far];
    Step(far, 5);
    EXPECT_EQ(pool->e.fireTimer[far], timer);
    EXPECT_EQ(pool->e.state[far], 8);
    const int32_t near = Put(110, 300, 0);
    pool->Update(); // projects it onto the screen
    EXPECT_EQ(pool->e.state[near], 2) << "within 700 px it turns toward the ship";
    // The tank is 300 px right of the ship, so the vector to the ship is (-300, 0). atan2 gives
    // pi, and the quarter turn makes about 4.712.
    EXPECT_FLOAT_EQ(pool->e.targetAngle[near], std::atan2(0.0f, -300.0f) + kHalfPi);
}

// --- hulls and turrets ---

TEST_F(EnemyLKindsTest, HullPlacementIsBoundedAndKeepsTheLastSpot) {
    worldWidth = worldHeight = 512.0f; // never 1000 px from the ship
    cameraX = cameraY = 256.0f;
    // Every try draws an x and a y, and two more draws follow the search.
    const std::vector<int32_t> r = Draws(21, 2 * EnemyLKinds::kSpotTries + 2);
    const uint64_t before = GameRandCount();
    const int32_t i = Put(200, 0, 0);
    EXPECT_EQ(GameRandCount() - before, static_cast<uint64_t>(2 * EnemyLKinds::kSpotTries + 2));
    const int n = 2 * EnemyLKinds::kSpotTries;
    // The last try's spot is kept, x = r % 512 - 16 and y = r % 512 + 16 of its two draws, and
    // stored in the hull's aimOffset pair. Its 201 turret follows at i + 1.
    EXPECT_EQ(pool->e.aimOffsetX[i], static_cast<float>(r[n - 2] % 512 - 16));
    EXPECT_EQ(pool->e.aimOffsetY[i], static_cast<float>(r[n - 1] % 512 + 16));
    EXPECT_EQ(pool->e.kind[i + 1], 201);

    // A gun hull in stage 0 needs 512 px: the same bound.
    worldWidth = worldHeight = 256.0f;
    cameraX = cameraY = 128.0f;
    const uint64_t before2 = GameRandCount();
    Put(502, 0, 0);
    EXPECT_EQ(GameRandCount() - before2, static_cast<uint64_t>(2 * EnemyLKinds::kSpotTries + 2));
    // With a world of zero size, only the two draws after the search are made.
    worldWidth = worldHeight = 0.0f;
    const uint64_t before3 = GameRandCount();
    Put(502, 0, 0);
    EXPECT_EQ(GameRandCount() - before3, 2u) << "an empty world is not searched";
}

TEST_F(EnemyLKindsTest, HullTurretRidesItsHullAndGoesWithIt) {
    const int32_t h = Put(200, 1200, 0);
    const int32_t t = h + 1;
    // The turret takes its world position from its hull's aimOffset pair, so these values show up
    // on it after one step.
    pool->e.aimOffsetX[h] = 1234.0f;
    pool->e.aimOffsetY[h] = 2345.0f;
    Step(t);
    EXPECT_EQ(pool->e.worldX[t], 1234.0f);
    EXPECT_EQ(pool->e.worldY[t], 2345.0f);
    // The turret is marked dead in the same update that frees its hull.
    pool->MarkEntryDead(EntryIndex(h));
    pool->Update(); // frees the hull
    EXPECT_EQ(pool->e.kind[h], kFreeEntryKind);
    EXPECT_EQ(pool->e.kind[t], kDeadEntryKind) << "gone the frame its host is freed";
}

TEST_F(EnemyLKindsTest, TurretsTurnTheShortWayAndWrap) {
    const int32_t t = Put(201, 0, 0, 424242); // no host: it keeps its place
    // The ship at bearing 0.1 from the turret (nose first).
    const float b = 0.1f + kHalfPi;
    // The turret is placed 300 px from the camera so that the bearing to the ship is b, the
    // heading plus a quarter turn.
    pool->e.worldX[t] = cameraX - std::cos(b) * 300.0f;
    pool->e.worldY[t] = cameraY - std::sin(b) * 300.0f;
    // From 6.2, the short way to 0.1 is upward across the full turn at 0.01 a step. That gives
    // 6.21, and after eight more steps about 6.29, wrapped to about 0.007.
    pool->e.angle[t] = 6.2f;
    Step(t);
    EXPECT_FLOAT_EQ(pool->e.angle[t], 6.21f);
    Step(t, 8);
    EXPECT_LT(pool->e.angle[t], 0.1f) << "across 6.283 to about 0";
}

// An aimed turret whose angle lies just outside 0..6.283 is brought back by a full turn as well,
// not only one that turns.
TEST_F(EnemyLKindsTest, AnAimedTurretWrapsItsAngleToo) {
    // With the ship within the aim tolerance, the turret counts its fire timer down instead of
    // turning, yet its angle is still brought into 0 to 6.283: 6.285 becomes 0.002 and -0.004
    // becomes 6.279.
    const struct {
        float bearing, angle, wrapped;
    } sides[] = {
        {6.28f, 6.285f, 6.285f - 6.283f}, // above the full turn: within the tolerance of 6.28
        {0.003f, -0.004f, 6.283f - 0.004f},
    };
    for (const int32_t kind : {201, 202, 203, 206}) {
        for (const auto& c : sides) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " angle " << c.angle);
            const int32_t t = Put(kind, 0, 0, 424242); // no host: it keeps its place
            const float b = c.bearing + kHalfPi;
            pool->e.worldX[t] = cameraX - std::cos(b) * 300.0f;
            pool->e.worldY[t] = cameraY - std::sin(b) * 300.0f;
            pool->e.angle[t] = c.angle;
            pool->e.fireTimer[t] = 50;
            Step(t);
            EXPECT_EQ(pool->e.fireTimer[t], 49) << "aimed: it counts down rather than turns";
            EXPECT_NEAR(pool->e.angle[t], c.wrapped, 1e-4f);
        }
    }
}

TEST_F(EnemyLKindsTest, CrawlerTurretFiresThreeAndReloadsWithoutAShot) {
    // Owner 424242 leaves the 206 where the test puts it: straight above the ship at angle 0,
    // already aimed.
    const int32_t t = Put(206, 0, -300, 424242);
    pool->e.worldX[t] = cameraX;
    pool->e.worldY[t] = cameraY - 300.0f;
    pool->e.angle[t] = 0.0f; // the ship straight below, nose first
    // From 11 it fires on the steps that reach 10, 5 and 0. The step to -1 reloads it to 100 or
    // more with no shot, twelve steps in all.
    pool->e.fireTimer[t] = 11;
    std::vector<int32_t> fired;
    for (int f = 0; f < 12; ++f) {
        Step(t);
        if (pool->e.fireRequest[t] == 1) {
            fired.push_back(pool->e.fireTimer[t]);
            pool->e.fireRequest[t] = -1;
        }
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{10, 5, 0}));
    EXPECT_GE(pool->e.fireTimer[t], 100) << "reloaded at -1";
}

TEST_F(EnemyLKindsTest, VesselTurretBreaksBelow64HitPoints) {
    // Stage 2 is set before the 500 vessel is added, and its 203 turret is checked at v + 1.
    stageId = 2;
    const int32_t v = Put(500, 0, 0);
    ASSERT_EQ(pool->e.kind[v + 1], 203);
    const int32_t t = v + 1;
    const int32_t before = CountTasksOfGroup(TaskGroup::Explosion);
    Step(t);
    EXPECT_EQ(pool->e.baseFrame[t], 208);
    // 63 hit points, below 64, break the turret: its base frame goes from 208 to 212 and one
    // explosion task is added. From then on it copies the vessel's angle.
    pool->e.hp[v] = 63.0f;
    Step(t);
    EXPECT_EQ(pool->e.baseFrame[t], 212);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), before + 1);
    pool->e.angle[v] = 1.0f;
    Step(t);
    EXPECT_EQ(pool->e.angle[t], 1.0f) << "a broken turret turns with its vessel";
}

// --- hangars and emplacements ---

TEST_F(EnemyLKindsTest, HangarLaunchesEvery32FramesWhileOpenAndAtMostEight) {
    // A real EnemyH pool holds the planes the hangar counts as its own.
    auto* small = CreateTask<EnemyH>(0.675f);
    const int32_t i = Put(300, 0, 0);
    pool->e.cycle[i] = 300;
    Step(i, 200);
    ASSERT_EQ(Count("enemyh", 3), 4) << "at 224, 192, 160 and 128, once fully open";
    // Each launch is a kind 3 call owned by the hangar's serial, and frame 7 is its fully open
    // frame.
    EXPECT_EQ(Calls()[0].b, pool->e.serial[i]);
    EXPECT_EQ(pool->e.frame[i], 7);
    for (int n = 0; n < 8; ++n) {
        // Eight kind 19 entries owned by the hangar's serial fill its count of eight, so the next
        // open cycle launches nothing.
        small->AddEntry(19, cameraX, cameraY, 0.0f, 0, pool->e.serial[i]);
    }
    Calls().clear();
    pool->e.cycle[i] = 300;
    Step(i, 200);
    EXPECT_EQ(Count("enemyh", 3), 0) << "eight of its planes alive";
}

TEST_F(EnemyLKindsTest, LeaderHangarArmsOnlyOnceItsLeaderIsGone) {
    auto* small = CreateTask<EnemyH>(0.675f);
    const int32_t i = Put(301, 0, 0);
    // Cycle 506 arms the hangar on the first step. This kind uses fireRequest as an armed/idle
    // word: 4 is armed and 8 is idle.
    pool->e.cycle[i] = 506;
    Step(i);
    EXPECT_EQ(pool->e.fireRequest[i], 4) << "armed at an idle frame";
    Step(i, 60);
    ASSERT_EQ(Count("enemyh", 6), 1) << "the leader";
    // The leader's serial from the call is kept in the hangar's lifeTimer.
    const int32_t leader = Calls()[0].a;
    EXPECT_EQ(pool->e.lifeTimer[i], leader);
    // An EnemyH entry with the leader's serial keeps the leader alive, so the hangar then sends
    // kind 5 escorts owned by that serial.
    small->AddEntry(19, cameraX, cameraY, 0.0f, leader, pool->e.serial[i]);
    Step(i, 100);
    EXPECT_GE(Count("enemyh", 5), 1) << "escorts while the leader flies";
    EXPECT_EQ(Calls().back().b, leader);
    Step(i, 2000);
    EXPECT_EQ(pool->e.fireRequest[i], 8) << "stays idle while its leader's entry lives";
}

// Through the pool's whole update (not the kind step alone): the common steps leave the leader
// hangar's own armed/idle word alone, so it can still launch in a run.
TEST_F(EnemyLKindsTest, TheWholeUpdateKeepsTheLeaderHangarsArmedWord) {
    CreateTask<EnemyH>(0.675f);
    const int32_t i = Put(301, 0, 0);
    pool->e.cycle[i] = 506;
    // Idle with no leader alive, the hangar arms on the first update and must still read 4 after
    // the common steps of a second one.
    pool->e.fireRequest[i] = 8; // idle, no leader alive: arms on this frame
    pool->Update();
    EXPECT_EQ(pool->e.fireRequest[i], 4);
    pool->Update();
    EXPECT_EQ(pool->e.fireRequest[i], 4) << "still armed after a frame of common steps";
}

TEST_F(EnemyLKindsTest, EmplacementFiresOnlyWhileOpenAndBatteryStopsWithoutGuards) {
    // With cycle 400 and fireTimer 0, the emplacement is closed for the first 99 steps and makes
    // no request even though its timer has run out.
    const int32_t e = Put(302, 200, 0);
    pool->e.cycle[e] = 400;
    pool->e.fireTimer[e] = 0;
    int requests = 0;
    for (int f = 0; f < 99; ++f) {
        Step(e);
        requests += pool->e.fireRequest[e] == 1 ? 1 : 0;
        pool->e.fireRequest[e] = -1;
    }
    EXPECT_EQ(requests, 0) << "closed";
    Step(e, 200);
    EXPECT_GT(pool->e.cycle[e], 99);

    // A 304 with param 0. Killing its four guards and sweeping them leaves the battery at
    // fireTimer 99999 after its own step.
    const int32_t b = Put(304, -300, 0, 0, 0);
    for (int g = 1; g <= 4; ++g) {
        pool->MarkEntryDead(EntryIndex(b + g));
    }
    pool->Update();
    Step(b);
    EXPECT_EQ(pool->e.fireTimer[b], 99999);
}

// --- hulls with turrets and the platform ---

TEST_F(EnemyLKindsTest, RidingTurretIsWreckedAtHalfItsHullsHitPoints) {
    const int32_t h = Put(502, 700, 0);
    const int32_t t = h + 1;
    ASSERT_EQ(pool->e.kind[t], 503);
    // The 503 turret is owned by its hull's serial.
    EXPECT_EQ(pool->e.ownerId[t], pool->e.serial[h]);
    // 33 hit points keep it at subState 2. 32, half of the hull's 64, wrecks it: subState -1 and
    // srcLeft 224.
    pool->e.hp[h] = 33.0f;
    Step(t);
    EXPECT_EQ(pool->e.subState[t], 2);
    pool->e.hp[h] = 32.0f;
    // Wrecked, the turret keeps its angle relative to the hull. 2.0 against 0.5 is 1.5, so when
    // the hull turns to 0.75 the turret goes to 2.25.
    pool->e.angle[h] = 0.5f;
    pool->e.angle[t] = 2.0f;
    Step(t);
    EXPECT_EQ(pool->e.subState[t], -1);
    EXPECT_EQ(pool->e.srcLeft[t], 224.0f);
    pool->e.angle[h] = 0.75f;
    Step(t);
    EXPECT_FLOAT_EQ(pool->e.angle[t], 2.25f) << "keeps its place on the turning hull";
}

TEST_F(EnemyLKindsTest, RiverTurretFiresSevenTimesABurst) {
    const int32_t t = Put(507, 0, -300, 424242);
    pool->e.worldX[t] = cameraX;
    pool->e.worldY[t] = cameraY - 300.0f;
    pool->e.angle[t] = 0.0f;
    // Counting down from 50, the 507 fires on every eighth count, from 48 to 0.
    pool->e.fireTimer[t] = 50;
    std::vector<int32_t> fired;
    for (int f = 0; f < 51; ++f) {
        Step(t);
        if (pool->e.fireRequest[t] == 1) {
            fired.push_back(pool->e.fireTimer[t]);
            pool->e.fireRequest[t] = -1;
        }
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{48, 40, 32, 24, 16, 8, 0}));
}

TEST_F(EnemyLKindsTest, PlatformVolleysOnceACycleOnlyWellInsideTheField) {
    const int32_t p = Put(508, 0, 0);
    // Over 180 frames there is one volley, and the angle grows by 0.01 on each of 60 spinning
    // frames, 0.6 in all.
    pool->e.fireTimer[p] = 180;
    const float a = pool->e.angle[p];
    int volleys = 0;
    for (int f = 0; f < 181; ++f) {
        Step(p);
        volleys += pool->e.fireRequest[p] == 1 ? 1 : 0;
        pool->e.fireRequest[p] = -1;
    }
    EXPECT_EQ(volleys, 1);
    EXPECT_NEAR(pool->e.angle[p], a + 0.6f, 0.001f) << "60 spinning frames";
    // spriteX 40 is near the left edge of the field, so at 31 the step makes no request.
    pool->e.spriteX[p] = 40.0f;
    pool->e.fireTimer[p] = 31;
    Step(p);
    EXPECT_EQ(pool->e.fireRequest[p], -1);
}

} // namespace

namespace {

// --- destruction of the families ---

TEST_F(EnemyLKindsTest, TargetsBreakIntoWrecksAndOtherKindsGo) {
    // The game phase and these counts let destroyed targets add to targetsDestroyed.
    gamePhase = 2;
    targetsNeeded = 10;
    targetsDestroyed = 0;
    const struct {
        int32_t kind;
        float dx;
        bool target;
    } cases[] = {{300, 0, true},  {302, 0, true},  {304, 0, true},
                 {102, 0, false}, {110, 0, false}, {502, 700, false}};
    int32_t counted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int32_t i = Put(c.kind, c.dx, 0);
        // Each entry is hit for its full hit points. A 300, 302 or 304 is left broken in state 45
        // and counted; the other kinds are marked dead.
        pool->DestroyEntry(EntryIndex(i), pool->e.hp[i]);
        if (c.target) {
            ++counted;
            EXPECT_EQ(pool->e.state[i], 45) << "broken, still in the pool";
            EXPECT_EQ(pool->e.kind[i], c.kind);
            // With animTick at 10, the next step shows the broken row, 64 to 128.
            pool->e.animTick[i] = 10;
            Step(i);
            EXPECT_EQ(pool->e.srcTop[i], 64.0f) << "the broken row";
            EXPECT_EQ(pool->e.srcBottom[i], 128.0f);
        } else {
            EXPECT_EQ(pool->e.kind[i], kDeadEntryKind);
        }
        EXPECT_EQ(targetsDestroyed, counted);
    }
}

TEST_F(EnemyLKindsTest, AFreedHullTakesItsTurretAlong) {
    const int32_t h = Put(504, 700, 0);
    const int32_t t = h + 1;
    ASSERT_EQ(pool->e.kind[t], 505);
    // 64 hit points destroy the 504 hull. The update frees it and marks its 505 turret dead in the
    // same pass.
    pool->DestroyEntry(EntryIndex(h), 64.0f);
    pool->Update(); // the hull's slot is freed at the sweep; its turret sees it in the same pass
    EXPECT_EQ(pool->e.kind[h], kFreeEntryKind);
    EXPECT_EQ(pool->e.kind[t], kDeadEntryKind);
}

} // namespace

} // namespace EnemyLKindsTest_file
