// The kinds of the later stages are known to the pool's creation, draw in their order, and the
// waypoints and the beacon stop the creation before its tail.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/h/EnemyHFixture.h"

namespace EnemyHLaterKindsTest_file {

namespace {

using namespace enemyh_test;

class EnemyHLaterKindsTest : public EnemyHTestBase {};

TEST_F(EnemyHLaterKindsTest, EveryLaterKindHasASetUpAndTheGapsStillReport) {
    const int32_t listed[] = {14,   16,   17,   18,   19,   20,   21,   22,   23,   27,   28,   29,   31,
                              32,   33,   34,   35,   37,   38,   39,   100,  1001, 1002, 1003, 1004, 1005,
                              1006, 1007, 1008, 1010, 1011, 1500, 1501, 1550, 9000, 9001, 9990};
    for (const int32_t k : listed) {
        SCOPED_TRACE(k);
        pool->ResetPool();
        Calls().clear();
        Put(k, 300, 0, 0);
        EXPECT_EQ(Count("unlisted"), 0);
    }
    for (const int32_t k : {4, 40, 1000, 1009}) {
        SCOPED_TRACE(k);
        Calls().clear();
        Put(k, 300, 0, 0);
        ASSERT_EQ(Count("unlisted"), 1);
        EXPECT_EQ(Named("unlisted")[0].type, k);
    }
}

TEST_F(EnemyHLaterKindsTest, WaypointsAndTheBeaconSkipWrapProjectionAndScaling) {
    difficulty = 28; // HARD would make a score of 100 into 150
    for (const int32_t k : {9000, 9001, 9990}) {
        SCOPED_TRACE(k);
        pool->ResetPool();
        const int32_t i = pool->AddEntry(k, cameraX + 100.0f + 8192.0f, cameraY, 0.0f, 0, 0);
        EXPECT_EQ(pool->e.worldX[i], cameraX + 100.0f + 8192.0f) << "not wrapped";
        EXPECT_EQ(pool->e.spriteX[i], 0.0f) << "not projected";
        EXPECT_EQ(pool->e.scoreValue[i], 100) << "not scaled";
        EXPECT_EQ(pool->e.hitLayer[i], 77);
        EXPECT_EQ(pool->e.hitHalfW[i], 0.0f);
        EXPECT_EQ(pool->e.srcLeft[i], 416.0f);
        EXPECT_EQ(pool->e.srcTop[i], 480.0f);
    }
    // A listed kind of the same family goes through the tail as usual.
    const int32_t j = Put(1501, 100, 0);
    EXPECT_NEAR(pool->e.spriteX[j], viewAnchorX + 100.0f, 1e-3);
    EXPECT_EQ(pool->e.scoreValue[j], 750);
}

TEST_F(EnemyHLaterKindsTest, SetUpDrawsArePinnedInOrder) {
    // The values seed 1 gives: 41, 18467, 6334, 26500, 19169, 15724.
    GameSrand(1);
    const int32_t floater = Put(32, 300, 0);
    EXPECT_EQ(pool->e.fireTimer[floater], 141);
    EXPECT_EQ(pool->e.frame[floater], 91);
    EXPECT_EQ(pool->e.cycle[floater], 214);
    EXPECT_EQ(pool->e.lifeTimer[floater], 1100);
    EXPECT_EQ(pool->e.subState[floater], 50);

    GameSrand(1);
    const int32_t sentry = Put(1001, 300, 0);
    EXPECT_EQ(pool->e.fireTimer[sentry], 21);
    EXPECT_NEAR(pool->e.angle[sentry], 1.8467f, 1e-6);

    GameSrand(1);
    const int32_t body = Put(1501, 300, 0);
    EXPECT_EQ(pool->e.fireTimer[body], 21);
    EXPECT_EQ(pool->e.srcLeft[body], 192.0f) << "look 3";
    EXPECT_EQ(pool->e.srcTop[body], 128.0f);
    EXPECT_NEAR(pool->e.angle[body], 0.6334f, 1e-6);
    EXPECT_NEAR(pool->e.spin[body], -0.005f, 1e-7);
    EXPECT_NEAR(pool->e.speed[body], 0.19169f, 1e-6);
    EXPECT_NEAR(pool->e.targetScale[body], 0.90724f, 1e-6);
    EXPECT_EQ(pool->e.scaleX[body], pool->e.targetScale[body]);
    EXPECT_NEAR(pool->e.hitHalfW[body], 24.0f * 0.90724f, 1e-4);

    pool->ResetPool();
    GameSrand(1);
    const int32_t core = Put(1002, 300, 0);
    EXPECT_EQ(pool->e.fireTimer[core], 21);
    const struct { int32_t kind, timer; } guns[] = {{1006, 34}, {1007, 20}, {1010, 29}, {1011, 24}};
    for (const auto& g : guns) {
        SCOPED_TRACE(g.kind);
        int32_t found = -1;
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            found = pool->e.kind[i] == g.kind ? i : found;
        }
        ASSERT_GE(found, 0);
        EXPECT_EQ(pool->e.fireTimer[found], g.timer);
    }
}

// A large body draws its own values and then its gun's (cycle, fire timer); the gun rides it by
// index and goes when the body's slot is freed.
TEST_F(EnemyHLaterKindsTest, LargeBodyCarriesItsGun) {
    const std::vector<int32_t> r = Draws(7, 7);
    const int32_t body = Put(1500, 300, 0);
    EXPECT_EQ(pool->e.fireTimer[body], r[0] % 20 + 20);
    EXPECT_EQ(pool->e.srcLeft[body], 128.0f * static_cast<float>(r[1] % 4));
    EXPECT_EQ(pool->e.lockCount[body], 2);
    EXPECT_EQ(pool->e.drawLayer[body], 1);
    const int32_t gun = body + 1;
    ASSERT_EQ(pool->e.kind[gun], 27);
    EXPECT_EQ(pool->e.ownerId[gun], body);
    EXPECT_EQ(pool->e.cycle[gun], r[5] % 20);
    EXPECT_EQ(pool->e.fireTimer[gun], r[6] % 150);
    EXPECT_EQ(pool->e.radius[gun], 0.0f);
    EXPECT_EQ(pool->e.shadowMode[gun], 11);
    pool->Update();
    EXPECT_EQ(pool->e.worldX[gun], pool->e.worldX[body]) << "sits on its body's centre";
    pool->RemoveEntry(EntryIndex(body));
    pool->Update();
    EXPECT_EQ(pool->e.kind[gun], kFreeEntryKind) << "destroyed in the frame it finds its body gone";
}

// With a ship in the run the large body turns by its spin and swells between 0.95 and 1.05 by
// 0.0002 a frame, turning back on the frame it passes a bound; without one it only drifts.
TEST_F(EnemyHLaterKindsTest, LargeBodyPulsesWhileThereIsAShip) {
    Ship();
    const int32_t body = Put(1500, 300, 200);
    ASSERT_EQ(pool->e.subState[body], 501);
    ASSERT_EQ(pool->e.scaleX[body], 1.0f);
    std::vector<int> turns; // the updates at which the pulse turned
    for (int u = 1; u <= 1300; ++u) {
        const float angle = pool->e.angle[body], x = pool->e.worldX[body], scale = pool->e.scaleX[body];
        const int32_t phase = pool->e.subState[body];
        pool->Update();
        ASSERT_EQ(pool->e.angle[body], angle + pool->e.spin[body]) << u;
        ASSERT_EQ(pool->e.worldX[body], x + pool->e.velX[body]) << u;
        ASSERT_EQ(pool->e.scaleX[body], scale + (phase == 501 ? -0.0002f : 0.0002f)) << u;
        ASSERT_EQ(pool->e.scaleY[body], pool->e.scaleX[body]) << u;
        if (pool->e.subState[body] != phase) {
            turns.push_back(u);
            EXPECT_TRUE(phase == 501 ? pool->e.scaleX[body] < 0.95f : pool->e.scaleX[body] > 1.05f) << u;
            EXPECT_TRUE(phase == 501 ? scale >= 0.95f : scale <= 1.05f)
                << "turns on the first frame past " << u;
        }
    }
    // About 250 frames down to 0.95, then 500 up to 1.05 and 500 down again.
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NEAR(turns[0], 251, 2);
    EXPECT_NEAR(turns[1] - turns[0], 500, 2);
    EXPECT_NEAR(turns[2] - turns[1], 500, 2);

    DeleteTask(FindTaskByGroup(TaskGroup::Player, 0));
    const float angle = pool->e.angle[body], x = pool->e.worldX[body], scale = pool->e.scaleX[body];
    pool->Update();
    EXPECT_EQ(pool->e.angle[body], angle) << "no ship: no turn";
    EXPECT_EQ(pool->e.scaleX[body], scale) << "no ship: no pulse";
    EXPECT_EQ(pool->e.worldX[body], x + pool->e.velX[body]) << "it still drifts";
}

// A small body that runs into a large object's box is stepped back and destroyed, but only while it
// is within 128 px of the field; off it the boxes are not looked at.
TEST_F(EnemyHLaterKindsTest, SmallBodyBreaksOnALargeObjectOnlyNearTheField) {
    struct Case {
        const char* what;
        float dx;     // from the camera
        bool boxOnIt; // a box of the object over its own box
        bool destroyed;
    };
    const Case cases[] = {{"on the field, touching", 100.0f, true, true},
                          {"on the field, clear of the boxes", 100.0f, false, false},
                          {"within the margin", 400.0f + 100.0f, true, true},
                          {"beyond the margin", 400.0f + 140.0f, true, false}};
    TaskEx* object = Partner(TaskGroup::EnemyM);
    object->kind = 300;
    object->hitHalfW = object->hitHalfH = 8.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pool->ResetPool();
        const int32_t i = Put(1501, c.dx, 0);
        Boxes().count = 1;
        Boxes().x[0] = c.boxOnIt ? pool->e.boxX[i] : pool->e.boxX[i] - 200.0f;
        Boxes().y[0] = pool->e.boxY[i];
        const float x = pool->e.worldX[i];
        pool->Update();
        if (c.destroyed) {
            EXPECT_EQ(pool->e.kind[i], kFreeEntryKind);
        } else {
            EXPECT_EQ(pool->e.kind[i], 1501);
            EXPECT_EQ(pool->e.hp[i], 12.0f);
            EXPECT_EQ(pool->e.worldX[i], x + pool->e.velX[i]) << "drifts on";
        }
    }
}

TEST_F(EnemyHLaterKindsTest, OwnersOutsideThePoolReadAsFree) {
    for (const int32_t owner : {-5, 600, 100000}) {
        SCOPED_TRACE(owner);
        pool->ResetPool();
        const int32_t gun = pool->AddEntry(27, cameraX + 200.0f, cameraY, 0.0f, 0, owner);
        const int32_t part = pool->AddEntry(1003, cameraX + 200.0f, cameraY, 0.0f, 0, owner);
        const int32_t point = pool->AddEntry(9000, cameraX + 200.0f, cameraY, 0.0f, 0, owner);
        pool->Update();
        EXPECT_EQ(pool->e.kind[gun], kFreeEntryKind);
        EXPECT_EQ(pool->e.kind[part], kFreeEntryKind);
        EXPECT_EQ(pool->e.kind[point], kFreeEntryKind);
    }
}

TEST_F(EnemyHLaterKindsTest, StandingSpriteLoopsFourTallFrames) {
    const int32_t i = Put(1550, 100, 0, 3);
    EXPECT_EQ(pool->e.state[i], 63);
    EXPECT_EQ(pool->e.textureSlot[i], 8);
    EXPECT_EQ(pool->e.srcBottom[i], 224.0f);
    float lefts[5];
    for (float& l : lefts) {
        for (int f = 0; f < 13; ++f) {
            pool->Update();
        }
        l = pool->e.srcLeft[i];
    }
    EXPECT_EQ(lefts[0], 128.0f);
    EXPECT_EQ(lefts[1], 256.0f);
    EXPECT_EQ(lefts[2], 384.0f);
    EXPECT_EQ(lefts[3], 0.0f);
    EXPECT_EQ(lefts[4], 128.0f);
}

TEST_F(EnemyHLaterKindsTest, BeaconGoesOnceAnItemExists) {
    const int32_t beacon = Put(9990, 100, 0);
    pool->Update();
    EXPECT_EQ(pool->e.kind[beacon], 9990);
    Put(5000, 400, 0, 2);
    pool->Update();
    EXPECT_EQ(pool->e.kind[beacon], kFreeEntryKind);
}

} // namespace

} // namespace EnemyHLaterKindsTest_file
