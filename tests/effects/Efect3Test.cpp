/*
 * Tests the Efect3 pool: its random draw counts and order, lifetimes, the crater test in
 * HitTestEffect, thinning of craters far off screen, dust passed to an Efect1 pool in stage two,
 * and margins and shadows in Draw. An entry can change kind in place, as a chunk turning from kind
 * 3 to kind 4, or its index can be taken by a puff it leaves behind. So LifeOf here watches for a
 * change of kind rather than only a freed slot.
 */
#include "effects/Efect3.h"

#include "EffectFixture.h"
#include "effects/Efect1.h"

namespace Efect3Test_file {

namespace {

class Efect3Test : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        pool = CreateTask<Efect3>(0.678f);
    }
    // Updates until the entry has gone (its index freed, or taken by a puff it left behind).
    int LifeOf(int index, int cap) {
        // The kind is taken before any update, so both a free and a replacement show up as a
        // difference.
        const int32_t kind = pool->e.kind[index];
        for (int n = 1; n <= cap; ++n) {
            pool->Update();
            if (pool->e.kind[index] != kind) {
                return n;
            }
        }
        return -1;
    }
    Efect3* pool = nullptr;
};

TEST_F(Efect3Test, EachKindDrawsItsNumbersAndLivesItsLife) {
    struct Case {
        int kind;
        float scale;
        uint64_t minDraws, maxDraws;
        int minLife, maxLife; // -1: never frees itself; a chunk of kind 3 may turn into kind 4
    } cases[] = {
        {1, 1.0f, 1, 1, 24, 24},  {2, 1.0f, 5, 5, 43, 85},  {3, 1.0f, 5, 6, 1, 91},
        {5, 1.0f, 7, 7, 2, 520},  {11, 1.0f, 1, 1, 24, 24}, {13, 1.0f, 2, 2, 18, 200},
        {14, 1.0f, 0, 0, 50, 50}, {60, 1.0f, 2, 2, -1, -1}, {61, 1.0f, 2, 2, -1, -1},
        {62, 1.0f, 2, 2, -1, -1}, {63, 1.0f, 0, 0, -1, -1}, {64, 1.0f, 0, 0, -1, -1},
        {65, 1.0f, 2, 2, -1, -1}, {66, 1.0f, 2, 2, -1, -1},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        const uint64_t draws =
            DrawsMadeBy([&] { pool->AddEntry(c.kind, WorldX(400), WorldY(300), c.scale, 0.0f); });
        EXPECT_GE(draws, c.minDraws) << "kind " << c.kind;
        EXPECT_LE(draws, c.maxDraws) << "kind " << c.kind;
        // As in the other pools, a cap one past maxLife turns a longer life into -1.
        const int life = LifeOf(0, c.maxLife < 0 ? 1500 : c.maxLife + 1);
        if (c.minLife < 0) {
            EXPECT_EQ(life, -1) << "kind " << c.kind;
        } else {
            EXPECT_GE(life, c.minLife) << "kind " << c.kind;
            EXPECT_LE(life, c.maxLife) << "kind " << c.kind;
        }
    }
}

TEST_F(Efect3Test, ADebrisChunkDrawsItsStartThenItsPicture) {
    GameSrand(31);
    int32_t r[7];
    for (int32_t& v : r) {
        v = GameRand();
    }
    GameSrand(31);
    pool->AddEntry(3, WorldX(400), WorldY(300), 1.0f, 0.0f);
    // The alpha lies from 192 to 255.
    EXPECT_EQ(pool->e.alpha[0], 192 + r[0] % 64);
    EXPECT_EQ(pool->e.angle[0], static_cast<float>((r[1] % 628) / 100));
    EXPECT_FLOAT_EQ(pool->e.speed[0], static_cast<float>(r[2] % 8000) / 1000.0f + 8.0f);
    EXPECT_EQ(pool->e.timer[0], 20 + r[3] % 30);
    // An odd fifth draw keeps kind 3 on row 448. An even one turns the chunk into kind 4 and uses
    // a sixth draw to pick row 384 or 320, which is why kind 3 takes five or six draws.
    if (r[4] % 2 == 1) {
        EXPECT_EQ(pool->e.kind[0], 3);
        EXPECT_EQ(pool->e.srcTop[0], 448.0f);
    } else {
        EXPECT_EQ(pool->e.kind[0], 4);
        EXPECT_EQ(pool->e.srcTop[0], r[5] % 2 == 0 ? 384.0f : 320.0f);
    }
}

TEST_F(Efect3Test, ASparkTooSmallToSpreadStillDrawsAndStandsStill) {
    // At scale 0.05 the spark still takes five draws, but both velocities stay at zero.
    const uint64_t draws = DrawsMadeBy([&] { pool->AddEntry(2, WorldX(400), WorldY(300), 0.05f, 0.0f); });
    EXPECT_EQ(draws, 5u);
    EXPECT_EQ(pool->e.velocityX[0], 0.0f);
    EXPECT_EQ(pool->e.velocityY[0], 0.0f);
}

TEST_F(Efect3Test, TheCraterTestIsStrictAndSkipsTheNamedEntry) {
    pool->AddEntry(60, 1000.0f, 1000.0f, 1.0f, 0.0f);
    struct Case {
        float x, y;
        int32_t skip, want;
    } cases[] = {
        {1015.9f, 1000.0f, -1, -1}, // within 16 px: a crater is there
        {1016.0f, 1000.0f, -1, 1},  // exactly 16 px: free
        {1000.0f, 984.0f, -1, 1},
        {1000.0f, 1000.0f, 0, 1}, // itself skipped
    };
    for (const Case& c : cases) {
        // The cases pin a strict 16 px distance: 15.9 px reports a crater (-1), while exactly 16
        // px reports free (1). Naming index 0 as the skip lets the crater's own spot test as free.
        EXPECT_EQ(pool->HitTestEffect(c.x, c.y, 8.0f, c.skip), c.want) << c.x << "," << c.y;
    }
    // Once retyped to 63 the entry no longer blocks.
    pool->e.kind[0] = 63; // only craters of kind 60 count
    EXPECT_EQ(pool->HitTestEffect(1000.0f, 1000.0f, 8.0f, -1), 1);
}

TEST_F(Efect3Test, FarOffScreenTheFirstOfTwoOverlappingCratersIsThinnedOut) {
    // Two craters 20 px and 10 px apart, both far off screen. One update frees the first, and the
    // second survives a further update on its own.
    pool->AddEntry(60, WorldX(3000), WorldY(300), 1.0f, 0.0f);
    pool->AddEntry(60, WorldX(3020), WorldY(310), 1.0f, 0.0f);
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 9999);
    EXPECT_EQ(pool->e.kind[1], 60);
    pool->Update();
    EXPECT_EQ(pool->e.kind[1], 60);
}

TEST_F(Efect3Test, InStageTwoADyingSparkLeavesDustAndElsewhereNothing) {
    Efect1* effects = CreateTask<Efect1>(0.3f);
    for (int stage : {2, 4}) {
        stageId = stage;
        effects->ResetPool();
        pool->ResetPool();
        pool->AddEntry(2, WorldX(400), WorldY(300), 1.0f, 0.0f);
        // An alpha of 2 makes the spark die on the next update.
        pool->e.alpha[0] = 2;
        pool->Update();
        EXPECT_EQ(pool->e.kind[0], 9999);
        // The Efect1 pool gets one dust entry in stage 2 and none in stage 4.
        EXPECT_EQ(effects->usedCount(), stage == 2 ? 1 : 0) << "stage " << stage;
    }
}

TEST_F(Efect3Test, MarginsOfALargeKindCarryOverToTheEntriesAfterIt) {
    // A spark sets a tiny margin; the mark after it keeps using it, so a mark just off the field
    // that the default margin would show is culled.
    pool->AddEntry(2, WorldX(400), WorldY(300), 1.0f, 0.0f);
    pool->AddEntry(63, WorldX(fieldRight + 30.0f), WorldY(300), 1.0f, 0.0f);
    pool->Draw(sprite.get());
    // Only the spark is drawn; the mark just off the field is culled by the spark's tiny margin.
    EXPECT_EQ(drawCount, 1);
    pool->FreeEntry(0);
    drawCount = 0;
    pool->Draw(sprite.get());
    // With the spark freed, the default margin applies and the mark is drawn.
    EXPECT_EQ(drawCount, 1);
}

TEST_F(Efect3Test, InTheFinalStageMarksCastAShadowFirst) {
    stageId = 13;
    pool->AddEntry(61, WorldX(400), WorldY(300), 1.0f, 0.0f);
    pool->Draw(sprite.get());
    ASSERT_EQ(graphics.DrawLog().size(), 2u);
    // The shadow's log entry comes before the mark's, and drawCount includes both.
    EXPECT_EQ(graphics.DrawLog()[0].firstQuad.color, 0xC0000000u);
    EXPECT_EQ(drawCount, 2);
}

} // namespace

namespace {

// A boss-death streak draws its turn first and its row second: with the same seed the values of
// both draws land where they belong.
TEST_F(Efect3Test, AStreakDrawsItsTurnBeforeItsRow) {
    // Three seeds check that the order holds whatever values come out.
    for (uint32_t seed : {1u, 7u, 12345u}) {
        pool->ResetPool();
        GameSrand(seed);
        const int32_t turn = GameRand() % 10;
        const int32_t row = GameRand() % 4;
        GameSrand(seed);
        pool->AddEntry(13, WorldX(400), WorldY(300), 1.0f, 0.0f);
        // turn 0 to 9 gives −0.01 to 0.008; turn 5 gives exactly 0.
        EXPECT_FLOAT_EQ(pool->e.velocityX[0], static_cast<float>(turn) / 500.0f - 0.01f) << "seed " << seed;
        // The row picks a 32 px band with its top at 0, 32, 64 or 96.
        EXPECT_FLOAT_EQ(pool->e.srcTop[0], 32.0f * row) << "seed " << seed;
        EXPECT_FLOAT_EQ(pool->e.srcBottom[0], 32.0f * row + 32.0f) << "seed " << seed;
    }
}

} // namespace

} // namespace Efect3Test_file
