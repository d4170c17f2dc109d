// Mechanics every effect pool shares (EntryPool), checked through Efect1 and Efect3.
#include "effects/EntryPool.h"

#include <vector>

#include "EffectFixture.h"
#include "effects/Efect1.h"
#include "effects/Efect3.h"

namespace EntryPoolTest_file {

namespace {

class EntryPoolTest : public EffectFixture {};

// All 300 entries are filled first, so a 301st request changes nothing. After freeing 7 and then
// 3, the next add lands at 3, the lowest free entry, and records 3 in entryIndex.
TEST_F(EntryPoolTest, AddTakesTheLowestFreeEntryAndAFullPoolDropsTheRequest) {
    Efect3* pool = CreateTask<Efect3>(0.678f);
    for (int i = 0; i < Efect3::kEntries; ++i) {
        pool->AddEntry(63, WorldX(400), WorldY(300), 1.0f, 0.0f);
    }
    EXPECT_EQ(pool->usedCount(), 300);
    pool->AddEntry(61, WorldX(100), WorldY(100), 1.0f, 0.0f);
    EXPECT_EQ(pool->usedCount(), 300);
    for (int i = 0; i < Efect3::kEntries; ++i) {
        ASSERT_EQ(pool->e.kind[i], 63) << i;
    }
    pool->FreeEntry(7);
    pool->FreeEntry(3);
    pool->AddEntry(64, WorldX(400), WorldY(300), 1.0f, 0.0f);
    EXPECT_EQ(pool->e.kind[3], 64);
    EXPECT_EQ(pool->e.entryIndex[3], 3);
    EXPECT_EQ(pool->e.kind[7], 9999);
}

// usedCount drops only when the top entry is freed, and then falls past every free entry below it.
// For example, {0, 4} with 4 freed leaves 1.
TEST_F(EntryPoolTest, FreeingTheTopEntryTrimsPastEveryFreeEntryBelowIt) {
    struct Case {
        std::vector<int> used; // indices in use
        int freed;
        int usedAfter;
    } cases[] = {
        {{0, 1, 2, 3}, 3, 3}, // the top one: down by one
        {{0, 4}, 4, 1},       // past the free entries 1-3
        {{4}, 4, 0},          // the only one: empty
        {{0, 1, 2, 3}, 1, 4}, // not the top one: unchanged
        {{0, 2, 5}, 2, 6},    // a hole below the top: unchanged
    };
    for (const Case& c : cases) {
        Efect1* pool = CreateTask<Efect1>(0.3f);
        for (int i : c.used) {
            pool->e.kind[i] = 112;
            // usedCount is set to the highest marked index + 1, as adding entries in order would
            // leave it.
            pool->usedCount() = std::max(pool->usedCount(), i + 1);
        }
        pool->FreeEntry(c.freed);
        EXPECT_EQ(pool->usedCount(), c.usedAfter) << "freed " << c.freed;
        DeleteTask(pool);
    }
}

// Over 100 paused updates the ring keeps alpha 96 and scale 0.5 and the puff keeps its x, yet both
// are drawn. Once the pool runs again, 24 updates end the ring.
TEST_F(EntryPoolTest, WhilePausedNothingMovesOrAgesButEverythingIsStillDrawn) {
    Efect1* pool = CreateTask<Efect1>(0.3f);
    pool->AddEntry(1, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 0); // ring: 24 frames
    pool->AddEntry(6, WorldX(300), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 0); // drifting puff
    runState = kRunPaused;
    const float x = pool->e.worldX[1];
    for (int f = 0; f < 100; ++f) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.kind[0], 1);
    EXPECT_EQ(pool->e.alpha[0], 96);
    EXPECT_EQ(pool->e.scaleX[0], 0.5f);
    EXPECT_EQ(pool->e.worldX[1], x);
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 2);
    EXPECT_EQ(graphics.DrawLog().size(), 2u);
    runState = kRunRunning;
    for (int f = 0; f < 24; ++f) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.kind[0], 9999);
}

// Layers {5, 0, 5, 2, 0} draw entries 1 and 4 (layer 0), then 3 (layer 2), then 0 and 2 (layer 5),
// which is slots 31, 34, 33, 30, 32.
TEST_F(EntryPoolTest, LayersAreDrawnLowestFirstAndByIndexWithinALayer) {
    Efect1* pool = CreateTask<Efect1>(0.3f);
    const int layers[] = {5, 0, 5, 2, 0};
    for (int layer : layers) {
        pool->AddEntry(3, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, layer); // kind 3: layer = variant
    }
    for (int i = 0; i < 5; ++i) {
        pool->e.textureSlot[i] = 30 + i;
    }
    pool->Draw(sprite.get());
    EXPECT_EQ(DrawnSlots(), (std::vector<int>{31, 34, 33, 30, 32}));
    EXPECT_EQ(drawCount, 5);
}

// With nothing in use, MaxIdOfType returns -1, and a hit test over a huge box finds nothing (-1).
TEST_F(EntryPoolTest, AnEmptyPoolDrawsNothing) {
    Efect1* pool = CreateTask<Efect1>(0.3f);
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 0);
    EXPECT_EQ(pool->MaxIdOfType(0), -1);
    EXPECT_EQ(pool->HitTestSolid(-1e6f, -1e6f, 1e6f, 1e6f), -1);
}

// In a 1000 px world with the camera at x 100, the point at 900 is 800 away. Its copy at 900 -
// 1000 = -100 is only 200 away, so that copy is stored and projects 200 px left of the anchor.
TEST_F(EntryPoolTest, AWorldPointIsMovedToTheCopyNearestTheCamera) {
    worldWidth = worldHeight = 1000.0f;
    cameraX = 100.0f;
    cameraY = 500.0f;
    Efect1* pool = CreateTask<Efect1>(0.3f);
    pool->AddEntry(112, 900.0f, 500.0f, 1.0f, 0.0f, 1.0f, -1, 0);
    EXPECT_FLOAT_EQ(pool->e.worldX[0], -100.0f);
    EXPECT_NEAR(pool->e.screenX[0], viewAnchorX - 200.0f, 1e-3);
    EXPECT_NEAR(pool->e.screenY[0], viewAnchorY, 1e-3);
}

// A quarter turn moves a 100 px offset along x onto the screen's y axis, and depth 0.5 halves it
// to 50.
TEST_F(EntryPoolTest, TheProjectionTurnsWithTheViewAndScalesWithTheDepth) {
    viewAngle = 3.14159265f / 2.0f;
    float sx = 0, sy = 0;
    EntryPool::Project(cameraX + 100.0f, cameraY, 0.5f, sx, sy);
    EXPECT_NEAR(sx, viewAnchorX, 1e-3); // a quarter turn: the offset now points down the screen
    EXPECT_NEAR(sy, viewAnchorY + 50.0f, 1e-3);
}

// Every n costs exactly one draw. n of 0 and -5 return 0 rather than taking a modulo.
TEST_F(EntryPoolTest, RandModDrawsOnceAndSkipsTheModuloByZero) {
    for (int n : {0, -5, 7}) {
        int32_t value = -1;
        EXPECT_EQ(DrawsMadeBy([&] { value = EntryPool::RandMod(n); }), 1u);
        if (n > 0) {
            EXPECT_LT(value, n);
            EXPECT_GE(value, 0);
        } else {
            EXPECT_EQ(value, 0);
        }
    }
}

// Two thousand draws from seed 12345 must each be a whole number from 0 to 6, and 6 must appear at
// least once, so the top value is reachable.
TEST_F(EntryPoolTest, WholeRadiansAreWholeNumbersFromZeroToSix) {
    GameSrand(12345);
    bool sawSix = false;
    for (int k = 0; k < 2000; ++k) {
        const float a = EntryPool::WholeRadian();
        ASSERT_EQ(a, static_cast<float>(static_cast<int>(a)));
        ASSERT_GE(a, 0.0f);
        ASSERT_LE(a, 6.0f);
        sawSix = sawSix || a == 6.0f;
    }
    EXPECT_TRUE(sawSix);
}

} // namespace

} // namespace EntryPoolTest_file
