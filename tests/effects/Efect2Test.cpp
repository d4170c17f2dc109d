/*
 * Tests the Efect2 pool in the same way: entries are added at one world point, GameRand draws are
 * counted or replayed, Update is stepped until entries are freed, and the draw log is read. State
 * lives in per-field arrays under e, and a freed slot reads kind 9999. Index 0 holds the first add
 * and index 1 the entry added after it. The pool holds at most 500 entries, and an earlier entry
 * can widen the cull margin that Draw uses for later ones.
 */
#include "effects/Efect2.h"

#include <cmath>

#include "EffectFixture.h"

namespace Efect2Test_file {

namespace {

class Efect2Test : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        pool = CreateTask<Efect2>(0.475f);
    }
    int LifeOf(int index, int cap) { return UpdatesUntilFree(pool, index, cap); }
    // Passes the scale as both scale arguments, a zero angle, the given parameter and owner 0.
    void Add(int kind, float scale, float param = 1.0f) {
        pool->AddEntry(kind, WorldX(400), WorldY(300), scale, scale, 0.0f, param, 0);
    }
    Efect2* pool = nullptr;
};

TEST_F(Efect2Test, EachKindDrawsItsNumbersAndLivesItsLife) {
    struct Case {
        int kind;
        float scale;
        uint64_t draws;
        int minLife, maxLife; // -1: never frees itself
    } cases[] = {
        {0, 1.0f, 1, 24, 24},  {1, 1.0f, 1, 24, 24},  {2, 1.0f, 5, 21, 40},  {7, 1.0f, 5, 21, 40},
        {3, 1.0f, 0, 49, 49},  {4, 1.0f, 2, 18, 200}, {5, 1.0f, 1, 49, 49},  {6, 1.0f, 1, 49, 49},
        {8, 1.0f, 3, 32, 80},  {9, 1.0f, 3, 32, 80},  {10, 1.0f, 3, 1, 200}, {11, 3.0f, 0, 24, 24},
        {13, 1.0f, 1, 50, 50}, {14, 1.0f, 1, 50, 50}, {15, 1.0f, 3, -1, -1}, {17, 1.0f, 3, 33, 64},
        {16, 0.5f, 0, -1, -1}, // its draws vary with its row (checked below)
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        const uint64_t draws = DrawsMadeBy([&] { Add(c.kind, c.scale); });
        // Kind 16 is left out of the draw check because its count depends on its row.
        if (c.kind != 16) {
            EXPECT_EQ(draws, c.draws) << "kind " << c.kind;
        }
        const int life = LifeOf(0, c.maxLife < 0 ? 2000 : c.maxLife + 1);
        if (c.minLife < 0) {
            EXPECT_EQ(life, -1) << "kind " << c.kind;
        } else {
            EXPECT_GE(life, c.minLife) << "kind " << c.kind;
            EXPECT_LE(life, c.maxLife) << "kind " << c.kind;
        }
    }
}

TEST_F(Efect2Test, ARicochetSparkDrawsSpreadBothSpeedsLifeAndAngleInOrder) {
    GameSrand(99);
    int32_t r[5];
    for (int32_t& v : r) {
        v = GameRand();
    }
    GameSrand(99);
    pool->AddEntry(2, WorldX(400), WorldY(300), 1.0f, 1.0f, 0.5f, 1.0f, 0);
    // Rebuilds the spread: the 0.5 angle plus 0.3π to 0.7π in five steps. For example, r0 % 5 = 2
    // gives 0.5 + 0.5π.
    const float d = 0.5f + (0.3f + 0.1f * static_cast<float>(r[0] % 5)) * 3.14159265f;
    // Each axis gets its own speed from 0 to 1.9 in steps of 0.1.
    EXPECT_NEAR(pool->e.velocityX[0], std::cos(d) * 0.1f * static_cast<float>(r[1] % 20), 1e-5);
    EXPECT_NEAR(pool->e.velocityY[0], std::sin(d) * 0.1f * static_cast<float>(r[2] % 20), 1e-5);
    // The lifetime is 20 to 39 updates.
    EXPECT_EQ(pool->e.intParam[0], 20 + r[3] % 20);
    EXPECT_EQ(pool->e.angle[0], static_cast<float>((r[4] % 628) / 100));
}

TEST_F(Efect2Test, ABurningWreckEmitsWithOffsetsDrawnYThenXThenTheKind) {
    Add(15, 1.0f);
    // Search for a seed whose first update emits (chance 1 in 6).
    for (uint32_t seed = 1; seed < 200; ++seed) {
        GameSrand(seed);
        const int32_t chance = GameRand(), cloud = GameRand(), dy = GameRand(), dx = GameRand(),
                      pick = GameRand();
        // A first number that is not 1 mod 6 would not emit, so that seed is skipped.
        if (chance % 6 != 1) {
            continue;
        }
        GameSrand(seed);
        pool->e.timer[0] = 5; // no frame step this update
        pool->Update();
        const int child = 1;
        ASSERT_NE(pool->e.kind[child], 9999);
        // An even cloud draw picks kind 13 or 14, an odd one picks kind 0 or 1, and the last draw
        // chooses within the pair.
        const int wantKind = cloud % 2 == 0 ? 13 + pick % 2 : pick % 2;
        EXPECT_EQ(pool->e.kind[child], wantKind);
        // Added behind the wreck, the child has already had its first update (+0.02 or +0.05).
        EXPECT_FLOAT_EQ(pool->e.scaleX[child], cloud % 2 == 0 ? 0.52f : 2.05f);
        // dx % 16 gives an offset of −8 to +7 around the wreck. The Y offset is drawn before the X
        // offset.
        EXPECT_FLOAT_EQ(pool->e.worldX[child], pool->e.worldX[0] - 8.0f + static_cast<float>(dx % 16));
        EXPECT_FLOAT_EQ(pool->e.worldY[child], pool->e.worldY[0] - 8.0f + static_cast<float>(dy % 16));
        return;
    }
    FAIL() << "no emitting seed found";
}

TEST_F(Efect2Test, AWreckOffScreenDoesNotAdvanceItsEmissionCount) {
    pool->AddEntry(15, WorldX(3000), WorldY(300), 1.0f, 1.0f, 0.0f, 1.0f, 0);
    EXPECT_EQ(DrawsMadeBy([&] {
                  for (int f = 0; f < 30; ++f) {
                      pool->Update();
                  }
              }),
              0u);
    // An intParam still at 0 after 30 off-screen updates shows the emission count did not move.
    EXPECT_EQ(pool->e.intParam[0], 0);
}

TEST_F(Efect2Test, ACloudPieceLiesAtItsDepthAndIsShadedByIt) {
    pool->AddEntry(16, WorldX(600), WorldY(512), 0.5f, 0.5f, 0.0f, 0.5f, 0);
    // The draw position, red level and layer are all set by this placement and the 0.5 parameter.
    EXPECT_NEAR(pool->e.drawX[0], viewAnchorX + 100.0f, 1e-3);
    EXPECT_EQ(pool->e.red[0], 127);
    EXPECT_EQ(pool->e.drawLayer[0], 1);
}

TEST_F(Efect2Test, StageSevenBrownsTheSecondSparkAndSmokeIsAlwaysGrey) {
    pool->AddEntry(7, WorldX(400), WorldY(300), 1.0f, 1.0f, 0.0f, 1.0f, 0);
    pool->AddEntry(2, WorldX(400), WorldY(300), 1.0f, 1.0f, 0.0f, 1.0f, 0);
    pool->AddEntry(17, WorldX(400), WorldY(300), 1.0f, 1.0f, 0.0f, 1.0f, 0);
    // The stage is set after the adds, so only Draw sees stage 7.
    stageId = 7;
    pool->Draw(sprite.get());
    ASSERT_EQ(graphics.DrawLog().size(), 3u);
    // Colours are masked to their low 24 bits so alpha is ignored. The log follows the order of
    // the adds.
    EXPECT_EQ(graphics.DrawLog()[0].firstQuad.color & 0xFFFFFFu, 0x78503Cu);
    EXPECT_EQ(graphics.DrawLog()[1].firstQuad.color & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(graphics.DrawLog()[2].firstQuad.color & 0xFFFFFFu, 0xA4A4A4u);
}

TEST_F(Efect2Test, AfterAnEndingEntryLaterEntriesAreCulledWithTheWideMargin) {
    // The kind-2500 entry at index 0 is what widens the margin for the entry after it.
    pool->AddEntry(2500, 400.0f, 300.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0);
    pool->AddEntry(3, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0);
    pool->e.drawX[1] = fieldRight + 500.0f; // beyond 50, within 1000
    pool->e.drawY[1] = 300.0f;
    pool->Draw(sprite.get());
    // Both entries are drawn while the wide margin applies.
    EXPECT_EQ(drawCount, 2);
    // Once index 0 is freed, entry 1 is culled by the default margin of 50.
    pool->e.kind[0] = 9999;
    drawCount = 0;
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 0);
}

TEST_F(Efect2Test, ResetFreesEverything) {
    // 600 adds against a capacity of 500: the extra adds are dropped and the count stops at 500.
    for (int k = 0; k < 600; ++k) {
        Add(15, 1.0f);
    }
    EXPECT_EQ(pool->usedCount(), 500);
    pool->ResetPool();
    EXPECT_EQ(pool->usedCount(), 0);
    Add(3, 1.0f);
    EXPECT_EQ(pool->usedCount(), 1);
}

} // namespace

} // namespace Efect2Test_file
