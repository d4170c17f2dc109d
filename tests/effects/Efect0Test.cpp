/*
 * Drives the Efect0 effect pool through its public arrays: each test adds entries with AddEntry,
 * moves them with Update or renders them with Draw, and reads back fields of pool->e by entry
 * index. A free entry's kind is 9999, and entries fill from index 0 upward, so a child such as a
 * flame or a second stage lands right after its parent. Seeding GameSrand before an add lets a
 * test replay the same GameRand sequence and predict each field it sets, while DrawsMadeBy counts
 * how many numbers a call takes. Globals such as gamePhase, runState and viewAnchorX change what
 * Update and the placement do.
 */
#include "effects/Efect0.h"

#include <cmath>

#include "EffectFixture.h"

namespace Efect0Test_file {

namespace {

class Efect0Test : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        pool = CreateTask<Efect0>(0.199f);
    }
    // Updates until the entry at index is freed, giving up at cap; -1 means it was still in use at
    // the cap, which is what the endless kinds are checked for.
    int LifeOf(int index, int cap) { return UpdatesUntilFree(pool, index, cap); }
    int CountLive() const {
        int n = 0;
        for (int i = 0; i < Efect0::kEntries; ++i) {
            // 9999 marks a free entry, so this counts every entry in use across all kEntries.
            n += pool->e.kind[i] != 9999 ? 1 : 0;
        }
        return n;
    }
    Efect0* pool = nullptr;
};

TEST_F(Efect0Test, EachKindDrawsItsNumbersTakesItsLayerAndLivesItsLife) {
    struct Case {
        int32_t kind;
        float x, y, scale, angle, param;
        int32_t variant;
        int64_t draws; // made by the add, children included; -1: depends on a draw
        int32_t layer;
        int minLife, maxLife; // -1: does not end by itself
    } cases[] = {
        {0, 2048, 2048, 1.0f, 0.0f, 1.0f, -1, 5, 0, -1, -1},
        {1, 2048, 2048, 0.45f, 3.1415f, 0.45f, -1, -1, 4, -1, -1},
        {8, 2048, 2048, 1.0f, 0.0f, 0.5f, -1, 2, 1, -1, -1},
        {9, 2048, 2048, 1.0f, 0.0f, 1.0f, -1, 4, 0, 18, 32},
        {10, 2048, 2048, 1.0f, 0.0f, 1.0f, -1, 3, 0, 50, 79},
        {1100, 400, 1000, 0.45f, 0.0f, 1.0f, -1, 2, 4, 106, 108}, // 0.225 px a frame to 1024
        {1200, 400, 500, 1.0f, 2.0f, 1.0f, -1, 1, 3, 135, 135},   // 2 px a frame to 768
        {2000, 400, 0, 1.0f, 0.0f, 0.5f, 1, 0, 1, -1, -1},
        {2000, 400, 0, 1.0f, 0.0f, 0.5f, 0, 0, 0, -1, -1},
        {2001, 400, 0, 1.0f, 0.0f, 0.5f, -1, 0, 2, -1, -1},
        {2002, 400, 0, 1.0f, 0.0f, 0.5f, -1, 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        // Resetting before each case keeps the entry under test at index 0.
        pool->ResetPool();
        const uint64_t draws =
            DrawsMadeBy([&] { pool->AddEntry(c.kind, c.x, c.y, c.scale, c.angle, c.param, c.variant, -1); });
        if (c.draws >= 0) {
            EXPECT_EQ(draws, static_cast<uint64_t>(c.draws)) << "kind " << c.kind;
        }
        ASSERT_EQ(pool->e.kind[0], c.kind);
        EXPECT_EQ(pool->e.drawLayer[0], c.layer) << "kind " << c.kind;
        // For kinds with a known life the cap is one past the maximum, so an overlong life comes
        // back as -1 and fails the range check; endless kinds get 3000 updates to show they stay.
        const int life = LifeOf(0, c.maxLife < 0 ? 3000 : c.maxLife + 1);
        if (c.minLife < 0) {
            EXPECT_EQ(life, -1) << "kind " << c.kind;
        } else {
            EXPECT_GE(life, c.minLife) << "kind " << c.kind;
            EXPECT_LE(life, c.maxLife) << "kind " << c.kind;
        }
    }
}

TEST_F(Efect0Test, ACloudDrawsItsLookAngleSpeedAndScalesInOrder) {
    GameSrand(3);
    int32_t r[5];
    for (int32_t& v : r) {
        v = GameRand();
    }
    // Seeding again with 3 replays the same five numbers; the first picks the look, an even number
    // giving slot 15 and state 501, an odd one slot 5 and state 500.
    GameSrand(3);
    pool->AddEntry(0, 2048.0f, 2048.0f, 1.0f, 0.0f, 1.0f, -1, -1);
    EXPECT_EQ(pool->e.textureSlot[0], r[0] % 2 == 0 ? 15 : 5);
    EXPECT_EQ(pool->e.state[0], r[0] % 2 == 0 ? 501 : 500);
    EXPECT_FLOAT_EQ(pool->e.angle[0], static_cast<float>(r[1] % 1000) / 2000.0f);
    EXPECT_FLOAT_EQ(pool->e.speed[0], static_cast<float>(r[2] % 1000) / 1000.0f);
    // Each scale lies from 0.75 to just under 1.75: r % 10000 is at most 9999, and 9999 / 10000 +
    // 0.75 = 1.7499.
    EXPECT_FLOAT_EQ(pool->e.scaleX[0], static_cast<float>(r[3] % 10000) / 10000.0f + 0.75f);
    EXPECT_FLOAT_EQ(pool->e.scaleY[0], static_cast<float>(r[4] % 10000) / 10000.0f + 0.75f);
}

TEST_F(Efect0Test, ACloudBreathesBetweenItsLimitsAndDarkensWhileTheBossApproaches) {
    pool->AddEntry(0, 2048.0f, 2048.0f, 1.0f, 0.0f, 1.0f, -1, -1);
    // Forcing state 500 makes the turn to 501 in the first update come from the width alone.
    pool->e.state[0] = 500;
    pool->e.scaleX[0] = 1.3f; // over the top already: turns in its first update
    pool->Update();
    EXPECT_EQ(pool->e.state[0], 501);
    pool->e.scaleX[0] = 1.0f;
    pool->e.scaleY[0] = 0.5f;
    pool->Update();
    EXPECT_EQ(pool->e.state[0], 500); // a shrinking cloud also turns on its height
    // With gamePhase 11, 200 updates are enough for the cloud's red and blue to be down at 128.
    gamePhase = 11;
    for (int n = 0; n < 200; ++n) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.red[0], 128);
    EXPECT_EQ(pool->e.blue[0], 128);
}

TEST_F(Efect0Test, ASparkFadesInAndOutByItsStep) {
    struct Case {
        int32_t step;
        int life;
    } cases[] = {{16, 32}, {31, 18}};
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(9, 2048.0f, 2048.0f, 1.0f, 0.0f, 1.0f, -1, -1);
        pool->e.tick[0] = c.step;
        EXPECT_EQ(LifeOf(0, 100), c.life) << c.step;
    }
}

TEST_F(Efect0Test, ParallaxLayersSlideSlowerThanTheGround) {
    pool->AddEntry(8, 2048.0f + 200.0f, 2048.0f, 1.0f, 0.0f, 0.5f, -1, -1);   // dust, factor 0.5
    pool->AddEntry(10, 2048.0f + 200.0f, 2048.0f, 0.25f, 0.0f, 1.0f, -1, -1); // smoke, factor 0.25
    pool->AddEntry(0, 2048.0f + 200.0f, 2048.0f, 1.0f, 0.0f, 0.5f, -1, -1);   // cloud: none
    // Each shows at viewAnchorX plus its 200-pixel offset times its factor: 200 × 0.5 = 100 for
    // dust, 200 × 0.25 = 50 for smoke, whose factor comes from its scale and not its param, and
    // the full 200 for the cloud.
    EXPECT_NEAR(pool->e.screenX[0], viewAnchorX + 100.0f, 1e-3);
    EXPECT_NEAR(pool->e.screenX[1], viewAnchorX + 50.0f, 1e-3);
    EXPECT_NEAR(pool->e.screenX[2], viewAnchorX + 200.0f, 1e-3);
}

TEST_F(Efect0Test, ARisingFigureClimbsWithItsFlameWhichGoesFirst) {
    GameSrand(11);
    pool->AddEntry(1000, 400.0f, 700.0f, 0.5f, 0.0f, 1.0f, -1, -1);
    // The flame takes index 1, links back to its figure at index 0, and sits one layer under it.
    EXPECT_EQ(pool->e.kind[1], 1001);
    EXPECT_EQ(pool->e.linkId[1], 0);
    EXPECT_EQ(pool->e.drawLayer[0], 30);
    EXPECT_EQ(pool->e.drawLayer[1], 29);
    // Drawn under the figure from the frame it is added, not at its bare offset.
    EXPECT_FLOAT_EQ(pool->e.screenX[1], 400.0f);
    EXPECT_FLOAT_EQ(pool->e.screenY[1], 715.0f);
    pool->Update();
    // Each update lifts the figure 2.5 pixels, and the flame follows 15 pixels lower.
    EXPECT_NEAR(pool->e.screenY[0], 700.0f - 2.5f, 1e-3);
    EXPECT_NEAR(pool->e.screenY[1], 700.0f - 2.5f + 15.0f, 1e-3);
    int flameGone = 0;
    int figureGone = 0;
    // Starts at 2 because one update has already run, and records the update on which each kind
    // first changed.
    for (int n = 2; n < 1000 && figureGone == 0; ++n) {
        pool->Update();
        if (flameGone == 0 && pool->e.kind[1] != 1001) {
            flameGone = n;
        }
        if (pool->e.kind[0] != 1000) {
            figureGone = n;
        }
    }
    EXPECT_GT(flameGone, 0);
    EXPECT_LT(flameGone, figureGone);
    // The figure goes once its y is below -256: (700 + 256) / 2.5 = 382.4, floored to 382, plus
    // one is update 383, where y is 700 - 957.5 = -257.5.
    EXPECT_EQ(figureGone, static_cast<int>(std::floor((700.0f + 256.0f) / 2.5f)) + 1);
}

TEST_F(Efect0Test, AFigureWithASecondStageHasThreeFlames) {
    // Find a seed whose draw after the first flame's is 2 (mod 4).
    uint32_t seed = 1;
    for (;; ++seed) {
        GameSrand(seed);
        GameRand();
        // The first number goes to the first flame, so the loop skips it and keeps the first seed
        // whose second number is 2 modulo 4, the draw that gives a 0.9-scale figure its second
        // stage.
        if (GameRand() % 4 == 2) {
            break;
        }
    }
    GameSrand(seed);
    pool->AddEntry(1000, 400.0f, 700.0f, 0.9f, 0.0f, 1.0f, -1, -1);
    EXPECT_EQ(CountLive(), 5); // figure, flame, second stage and its two flames
    EXPECT_EQ(pool->e.kind[2], 1010);
    EXPECT_EQ(pool->e.drawLayer[2], 46);
    // The second stage sits at index 2 on layer 46, and its flame at index 3 links to it one layer
    // under.
    EXPECT_EQ(pool->e.kind[3], 1001);
    EXPECT_EQ(pool->e.linkId[3], 2);
    EXPECT_EQ(pool->e.drawLayer[3], 45);
}

TEST_F(Efect0Test, AFigureInAPoolWithOneFreeEntryComesWithoutItsFlame) {
    // Dust fills all but the last entry, so the figure takes the last one and its flame has
    // nowhere to go.
    for (int n = 0; n < Efect0::kEntries - 1; ++n) {
        pool->AddEntry(8, 2048.0f, 2048.0f, 1.0f, 0.0f, 1.0f, -1, -1);
    }
    pool->AddEntry(1100, 400.0f, 100.0f, 0.5f, 0.0f, 1.0f, -1, -1);
    EXPECT_EQ(pool->e.kind[Efect0::kEntries - 1], 1100);
    EXPECT_EQ(pool->usedCount(), Efect0::kEntries);
    const uint64_t draws =
        DrawsMadeBy([&] { pool->AddEntry(9, 2048.0f, 2048.0f, 1.0f, 0.0f, 1.0f, -1, -1); });
    // With the pool full a spark is not added and takes no numbers, though kind 9 normally takes
    // four.
    EXPECT_EQ(draws, 0u);
}

TEST_F(Efect0Test, ADescendingFigureAndItsFlameStepAlongTheirStripsEveryNineFrames) {
    struct Case {
        int index; // 0 the figure, 1 its flame
        int cells; // how many cells it has stepped
        float width;
    } cases[] = {
        {0, 1, 128.0f}, {0, 2, 128.0f}, {0, 4, 128.0f}, {1, 1, 64.0f}, {1, 3, 64.0f}, {1, 5, 64.0f},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(1100, 400.0f, 100.0f, 0.5f, 0.0f, 1.0f, -1, -1);
        ASSERT_EQ(pool->e.kind[1], 1101);
        const int start = pool->e.frame[c.index]; // the figure draws its first cell, the flame starts at 0
        // Nine updates per cell: after 9 × cells - 1 updates the entry still shows its previous
        // cell, and the next update steps it.
        for (int n = 1; n < 9 * c.cells; ++n) {
            pool->Update();
        }
        const int cellBefore = pool->e.frame[c.index];
        pool->Update();
        // The strip has four cells, so the left edge is width × ((start + cells) mod 4): the flame
        // from cell 0 after 5 steps is back on cell 1, at 64 to 128.
        const float left = c.width * static_cast<float>((start + c.cells) % 4);
        EXPECT_EQ(cellBefore, (start + c.cells - 1) % 4)
            << c.index << " " << c.cells; // steps on this very frame
        EXPECT_EQ(pool->e.srcLeft[c.index], left) << c.index << " " << c.cells;
        EXPECT_EQ(pool->e.srcRight[c.index], left + c.width) << c.index << " " << c.cells;
    }
}

TEST_F(Efect0Test, AChildWithABrokenLinkFreesItself) {
    // Link 777 points at no entry in use in this empty pool, so the child is put on layer 0 and
    // frees itself in its first update.
    pool->AddEntry(1001, 0.0f, 30.0f, 1.0f, 0.0f, 1.0f, -1, 777);
    EXPECT_EQ(pool->e.drawLayer[0], 0);
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 9999);
}

TEST_F(Efect0Test, ABackdropTileJumps1280PixelsPastTheBottom) {
    pool->AddEntry(2000, 400.0f, 1023.75f, 1.0f, 0.0f, 0.5f, 0, -1);
    pool->Update();
    // The update moves the tile down 0.5 pixels to 1024.25; having crossed 1024 it is moved up by
    // 1280 in the same update.
    EXPECT_FLOAT_EQ(pool->e.screenY[0], 1024.25f - 1280.0f);
}

TEST_F(Efect0Test, LayersAreDrawnInOrderAndFreeEntriesKeepTheirLayerInTheCount) {
    pool->AddEntry(2001, 400.0f, 300.0f, 1.0f, 0.0f, 0.0f, -1, -1); // layer 2, slot 47
    pool->AddEntry(2000, 400.0f, 300.0f, 1.0f, 0.0f, 0.0f, 0, -1);  // layer 0, slot 38
    pool->AddEntry(1200, 400.0f, 300.0f, 1.0f, 0.0f, 0.0f, -1, -1); // layer 3, slot 3
    pool->AddEntry(2002, 400.0f, 300.0f, 1.0f, 0.0f, 0.0f, -1, -1); // layer 1, slot 47
    pool->Draw(sprite.get());
    // Draw goes by layer from 0 upward rather than by entry order, so the slots come out 38, 47,
    // 47, 3 for layers 0, 1, 2 and 3.
    EXPECT_EQ(DrawnSlots(), (std::vector<int>{38, 47, 47, 3}));
    EXPECT_EQ(drawCount, 4);
}

TEST_F(Efect0Test, APuffOutsideTheFieldIsNotDrawnAndAnEmptyPoolDrawsNothing) {
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 0);
    pool->AddEntry(1200, 400.0f, 300.0f, 1.0f, 0.0f, 0.0f, -1, -1);
    // At x -1200 the puff lies off the field, so Draw skips it and the count stays 0.
    pool->e.screenX[0] = -1200.0f;
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 0);
}

TEST_F(Efect0Test, WhilePausedNothingMoves) {
    pool->AddEntry(9, 2048.0f, 2048.0f, 1.0f, 0.0f, 1.0f, -1, -1);
    // With runState paused, Update leaves the world position where it was.
    runState = kRunPaused;
    const float x = pool->e.worldX[0];
    pool->Update();
    EXPECT_EQ(pool->e.worldX[0], x);
}

} // namespace

} // namespace Efect0Test_file
