/*
 * Tests the Efect1 effect pool through its public calls, checking results against a seeded random
 * generator, the fixture's draw log and its world and camera settings. Each test gets a fresh pool
 * from SetUp, adds entries with AddEntry, then steps Update or calls Draw and reads the per-entry
 * arrays under e. Random draws are either counted with DrawsMadeBy or replayed by reseeding with
 * GameSrand. Any change in the number or order of GameRand calls inside an add or an update
 * therefore breaks these tests. Efect2, EnemyL and FixedTileStage pools are created only in the
 * tests where a kind depends on them.
 */
#include "effects/Efect1.h"

#include <cmath>

#include "EffectFixture.h"
#include "effects/Efect2.h"
#include "effects/StageTiles.h"
#include "enemies/l/EnemyL.h"

namespace Efect1Test_file {

namespace {

class Efect1Test : public EffectFixture {
  protected:
    void SetUp() override {
        // The base SetUp runs before the pool is created, so the fixture's own setup is already in
        // place when CreateTask builds it.
        EffectFixture::SetUp();
        pool = CreateTask<Efect1>(0.3f);
    }
    // Updates until the entry is free; -1 when it still lives after `cap` updates.
    int LifeOf(int index, int cap = 3000) { return UpdatesUntilFree(pool, index, cap); }
    Efect1* pool = nullptr;
};

TEST_F(Efect1Test, EachKindDrawsItsNumbersAndLivesItsLife) {
    struct Case {
        int kind;
        float scale;
        uint64_t draws;       // made by the add
        int minLife, maxLife; // updates until freed; -1 = never frees itself
    } cases[] = {
        {0, 1.0f, 3, -1, -1},   {1, 3.0f, 0, 24, 24},   {2, 1.0f, 3, 1, 200},   {3, 1.0f, 1, 24, 24},
        {5, 1.0f, 6, -1, -1},   {6, 1.0f, 1, 25, 25},   {7, 1.0f, 0, 65, 65},   {8, 1.0f, 1, -1, -1},
        {9, 1.0f, 4, 2, 34},    {10, 1.0f, 3, 50, 79},  {22, 1.0f, 1, 24, 24},  {44, 1.0f, 0, 48, 48},
        {47, 1.0f, 3, 1, 300},  {48, 1.0f, 7, 1, 3000}, {49, 1.0f, 1, 32, 32},  {100, 1.0f, 4, -1, -1},
        {110, 1.0f, 1, -1, -1}, {111, 1.0f, 1, -1, -1}, {112, 1.0f, 0, -1, -1},
    };
    // Each case resets the pool first, so its entry lands at index 0; the ASSERT on kind[0] checks
    // this before the life count reads that index.
    for (const Case& c : cases) {
        pool->ResetPool();
        const uint64_t draws = DrawsMadeBy(
            [&] { pool->AddEntry(c.kind, WorldX(400), WorldY(300), c.scale, 0.0f, 1.0f, -1, 0); });
        EXPECT_EQ(draws, c.draws) << "kind " << c.kind;
        ASSERT_EQ(pool->e.kind[0], c.kind);
        // The cap is one past maxLife, so a longer life comes back as -1 and fails the bounds.
        // Kinds that should never free themselves get 2000 updates to show it.
        const int life = LifeOf(0, c.maxLife < 0 ? 2000 : c.maxLife + 1);
        if (c.minLife < 0) {
            EXPECT_EQ(life, -1) << "kind " << c.kind;
        } else {
            EXPECT_GE(life, c.minLife) << "kind " << c.kind;
            EXPECT_LE(life, c.maxLife) << "kind " << c.kind;
        }
    }
}

TEST_F(Efect1Test, AFragmentDrawsAngleSpeedAndLifeInThatOrder) {
    GameSrand(77);
    const int32_t a = GameRand(), s = GameRand(), t = GameRand();
    // Reseeding with the same value replays the three numbers the add should take, so the checks
    // prove both the values and the order they were drawn in.
    GameSrand(77);
    pool->AddEntry(2, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 0);
    // The division by 100 is on integers, so the angle is a whole number: 314 % 628 / 100 gives 3.
    EXPECT_EQ(pool->e.angle[0], static_cast<float>((a % 628) / 100));
    // For a non-negative draw the speed lies in [2, 8). For example, s = 4500 gives 4.5 + 2 = 6.5.
    EXPECT_FLOAT_EQ(pool->e.speed[0], static_cast<float>(s % 6000) / 1000.0f + 2.0f);
    EXPECT_EQ(pool->e.timer[0], 20 + t % 30);
}

TEST_F(Efect1Test, AHeavyFragmentDrawsItsSevenNumbersInOrder) {
    GameSrand(5);
    int32_t r[7];
    for (int32_t& v : r) {
        v = GameRand();
    }
    GameSrand(5);
    pool->AddEntry(48, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 1);
    EXPECT_EQ(pool->e.angle[0], static_cast<float>((r[0] % 628) / 100));
    EXPECT_FLOAT_EQ(pool->e.speed[0], static_cast<float>(r[1] % 12000) / 1000.0f + 4.0f);
    EXPECT_EQ(pool->e.timer[0], 20 + r[2] % 30);
    // Picks one of four 32 px rows, so srcTop is 352, 384, 416 or 448.
    EXPECT_EQ(pool->e.srcTop[0], 352.0f + 32.0f * (r[3] % 4));
    EXPECT_EQ(pool->e.srcRight[0], r[4] % 2 == 1 ? 496.0f : 512.0f);
    const float spin = static_cast<float>(r[5] % 1000) / 100000.0f;
    // The spin's magnitude stays below 0.01 (r5 % 1000 = 250 gives 0.0025), and an even seventh
    // draw makes it negative.
    EXPECT_FLOAT_EQ(pool->e.spin[0], r[6] % 2 == 0 ? -spin : spin);
    EXPECT_EQ(pool->e.textureSlot[0], 14);
}

TEST_F(Efect1Test, AnObstacleInAWorldWithoutSizeStillDrawsItsNumbersAndDoesNotDivideByZero) {
    // With a zero world size the add still takes its six draws, and the position comes out as 0
    // rather than a division by zero.
    worldWidth = worldHeight = 0.0f;
    const uint64_t draws = DrawsMadeBy([&] { pool->AddEntry(5, 1.0f, 2.0f, 1.0f, 0.0f, 1.0f, -1, 0); });
    EXPECT_EQ(draws, 6u);
    EXPECT_EQ(pool->e.worldX[0], 0.0f);
    EXPECT_EQ(pool->e.worldY[0], 0.0f);
}

TEST_F(Efect1Test, ASolidObstacleIsHitOnlyInsideItsBoxAndOnlyWhileSolid) {
    pool->AddEntry(5, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, -1, 0);
    // Scale and screen position are set by hand, so the box does not depend on the projection done
    // in Update.
    pool->e.scaleX[0] = pool->e.scaleY[0] = 1.0f;
    pool->e.screenX[0] = 400.0f;
    pool->e.screenY[0] = 300.0f; // box 240..560 x 140..460
    struct Case {
        float l, t, r, b;
        int32_t want;
    } cases[] = {
        {500, 400, 510, 410, 6},  // inside
        {560, 300, 600, 310, -1}, // touches the right edge only
        {100, 100, 240, 300, -1}, // touches the left edge only
        {559, 459, 600, 500, 6},  // overlaps the corner by one pixel
    };
    // Box edges are exclusive: a rectangle that only touches x 560 or x 240 misses, while one
    // reaching a single pixel inside the corner hits.
    for (const Case& c : cases) {
        EXPECT_EQ(pool->HitTestSolid(c.l, c.t, c.r, c.b), c.want) << c.l << "," << c.t;
    }
    // With solid at -1 the box is ignored even for a rectangle fully inside it.
    pool->e.solid[0] = -1;
    EXPECT_EQ(pool->HitTestSolid(500, 400, 510, 410), -1);
}

TEST_F(Efect1Test, AnObstacleOffScreenStopsBeingSolidAndDriftsSixtyFourTimesFaster) {
    pool->AddEntry(5, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, -1, 0);
    pool->e.velX[0] = 0.5f;
    pool->e.velY[0] = 0.0f;
    pool->e.worldX[0] = WorldX(400);
    pool->e.worldY[0] = WorldY(300);
    pool->Update(); // projected on screen at the end of this update
    pool->Update();
    // After an update on screen the obstacle is solid with state 64.
    EXPECT_EQ(pool->e.solid[0], 1);
    EXPECT_EQ(pool->e.state[0], 64);
    // Moving it 2000 px to the right takes it well off the field.
    pool->e.worldX[0] = WorldX(2400);
    pool->Update(); // now projected far off the field
    const float x = pool->e.worldX[0];
    pool->Update();
    EXPECT_EQ(pool->e.solid[0], -1);
    EXPECT_EQ(pool->e.state[0], 5);
    // The 0.5 velocity times 64 gives the 32 px step measured across a single update.
    EXPECT_FLOAT_EQ(pool->e.worldX[0] - x, 32.0f);
}

TEST_F(Efect1Test, AWreckOffScreenNeitherAnimatesNorSmokesAndStopsSmokingAfterAThousandFrames) {
    // An Efect2 pool is present, so the missing smoke is measured with that pool in place.
    CreateTask<Efect2>(0.475f);
    pool->AddEntry(0, WorldX(5000), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 0);
    const int frame = pool->e.frame[0];
    EXPECT_EQ(DrawsMadeBy([&] {
                  for (int f = 0; f < 50; ++f) {
                      pool->Update();
                  }
              }),
              0u);
    // An unchanged frame shows the wreck did not animate while off screen.
    EXPECT_EQ(pool->e.frame[0], frame);
    pool->e.worldX[0] = WorldX(400);
    pool->Update();
    for (int f = 0; f < 1100; ++f) {
        pool->Update();
    }
    // After 1100 updates the timer rests at 1000, and the next update takes no random numbers, so
    // no smoke is emitted.
    EXPECT_EQ(pool->e.timer[0], 1000);
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 0u);
}

TEST_F(Efect1Test, DustIsNotRaisedOverWaterInStageTwo) {
    stageId = 2;
    FixedTileStage* stage = CreateTask<FixedTileStage>(0.2f);
    // Cell 22 is the cell the test treats as water. The dust add is refused, index 0 stays free
    // and the pool stays empty.
    stage->cell = 22;
    pool->AddEntry(7, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 0);
    EXPECT_EQ(pool->e.kind[0], 9999);
    EXPECT_EQ(pool->usedCount(), 0);
    // Any other cell, here 24, lets the same add through.
    stage->cell = 24;
    pool->AddEntry(7, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 0);
    EXPECT_EQ(pool->e.kind[0], 7);
}

TEST_F(Efect1Test, ATinyFragmentInStageTwoLeavesDustWhereItDied) {
    stageId = 2;
    // At scale 0.15 the fragment dies on its first update. Its index is freed and kind-7 dust
    // shows up at index 1.
    pool->AddEntry(2, WorldX(400), WorldY(300), 0.15f, 0.0f, 1.0f, -1, 0);
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 9999);
    EXPECT_EQ(pool->e.kind[1], 7);
}

TEST_F(Efect1Test, InstallationPartsGoAndTheBodyWrecksWhenTheirEnemyIsDestroyed) {
    EnemyL* enemies = CreateTask<EnemyL>(0.4f);
    // Enemy slot 9 is given kind 110, and both effects point at it through their last argument of
    // 9.
    enemies->e.kind[9] = 110;
    pool->AddEntry(110, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 9);
    pool->AddEntry(111, WorldX(464), WorldY(364), 1.0f, 0.0f, 1.0f, -1, 9);
    pool->Update();
    EXPECT_EQ(pool->e.kind[1], 111);
    // Once the enemy's state is 45, the part is freed. The body stays kind 110 but switches to the
    // rows from 256 to 384.
    enemies->e.state[9] = 45;
    pool->Update();
    EXPECT_EQ(pool->e.kind[1], 9999);
    EXPECT_EQ(pool->e.kind[0], 110);
    EXPECT_EQ(pool->e.srcTop[0], 256.0f);
    EXPECT_EQ(pool->e.srcBottom[0], 384.0f);
}

TEST_F(Efect1Test, InstallationsStepAlongTheirStripEveryThirteenFramesAndWrapAfterFourCells) {
    struct Case {
        int kind;
        int cells; // how many cells it has stepped
        float base, width;
    } cases[] = {
        {110, 1, 0.0f, 128.0f},                          // the body: 128 px cells from the left edge
        {110, 3, 0.0f, 128.0f},  {110, 4, 0.0f, 128.0f}, // round the four cells to the first again
        {111, 1, 256.0f, 64.0f},                         // the parts: 64 px cells from x 256
        {111, 2, 256.0f, 64.0f}, {111, 5, 256.0f, 64.0f},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(c.kind, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 9);
        const int start = pool->e.frame[0]; // drawn at the add
        // The add counts as the first frame, so this loop plus the Update below make 13 × cells
        // updates in all, and the cell must step on that last one.
        for (int n = 1; n < 13 * c.cells; ++n) {
            pool->Update();
        }
        const int cellBefore = pool->e.frame[0];
        pool->Update();
        // For kind 111 with 5 cells and start 0: left = 256 + 64 × ((0 + 5) % 4) = 320, and right
        // = 384.
        const float left = c.base + c.width * static_cast<float>((start + c.cells) % 4);
        EXPECT_EQ(cellBefore, (start + c.cells - 1) % 4)
            << c.kind << " " << c.cells; // steps on this very frame
        EXPECT_EQ(pool->e.srcLeft[0], left) << c.kind << " " << c.cells;
        EXPECT_EQ(pool->e.srcRight[0], left + c.width) << c.kind << " " << c.cells;
    }
}

TEST_F(Efect1Test, AStarIsRecycledOnceItIsFurtherThanItsLayerAllows) {
    // Factor 0.2: h = 2880 px. The world is large enough not to wrap first.
    worldWidth = worldHeight = 20000.0f;
    cameraX = cameraY = 10000.0f;
    // 2870 px is inside the 2880 px limit, so the first update leaves the star where it is.
    pool->AddEntry(8, cameraX + 2870.0f, cameraY, 1.0f, 0.0f, 0.2f, -1, 0);
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 8);
    EXPECT_FLOAT_EQ(pool->e.worldX[0], cameraX + 2870.0f);
    // At 2890 px the star is past the limit and is recycled. The expected x is 2890 − 5760 + 16 =
    // −2854 px from the camera.
    pool->e.worldX[0] = cameraX + 2890.0f;
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 8); // the fresh star took the freed index
    EXPECT_FLOAT_EQ(pool->e.worldX[0], cameraX + 2890.0f - 2.0f * 2880.0f + 16.0f);
    // A count of one shows the old star was freed rather than kept beside the new one.
    EXPECT_EQ(pool->usedCount(), 1);
}

TEST_F(Efect1Test, DropShadowsAreDrawnFirstAndStageSevenTintsTheColour) {
    pool->AddEntry(110, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 0);
    stageId = 7;
    pool->Draw(sprite.get());
    // The shadow and the body each add one log entry, and drawCount counts both.
    ASSERT_EQ(graphics.DrawLog().size(), 2u);
    EXPECT_EQ(graphics.DrawLog()[0].firstQuad.color, 0x60000000u);
    EXPECT_EQ(graphics.DrawLog()[1].firstQuad.color, 0xFFC86400u);
    EXPECT_EQ(drawCount, 2);
}

} // namespace

} // namespace Efect1Test_file
