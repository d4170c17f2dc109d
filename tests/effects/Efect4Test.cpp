/*
 * Checks the world-side kinds of the shared effect pool, each added at a field point through
 * WorldX and WorldY. For each kind the tests check the generator draws its add makes, its starting
 * alpha and how many updates it lives. Several tests reach into neighbouring tasks: a Boss part
 * that a particle flies toward, an EnemyZ entry that a riding sprite follows, and an Efect3 ground
 * mark whose puffs land in this pool. The rest cover rules the whole pool keeps: full-pool drops,
 * reuse of the lowest free slot, draws ordered by layer, a culling margin carried from the last
 * cloud, and the paused state.
 */
#include "effects/Efect4.h"

#include <cmath>

#include "EffectFixture.h"
#include "bosses/Boss.h"
#include "effects/Efect3.h"
#include "enemies/z/EnemyZ.h"

namespace Efect4Test_file {

namespace {

// Made with a different argument from the scene tests (0.798). Adds through AddAt default to link
// 0 rather than −1.
class Efect4Test : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        pool = CreateTask<Efect4>(0.798f);
    }
    // Updates until the entry is free; -1 when it still lives after `cap` updates.
    int LifeOf(int index, int cap) { return UpdatesUntilFree(pool, index, cap); }
    // Converts a screen point on the field to world coordinates before adding, so screen-space
    // expectations such as drawY hold after an update.
    void AddAt(int32_t k, float sx, float sy, float scale = 1.0f, float angle = 0.0f, int32_t link = 0) {
        pool->AddEntry(k, WorldX(sx), WorldY(sy), scale, angle, link);
    }
    Efect4* pool = nullptr;
};

TEST_F(Efect4Test, EachWorldKindDrawsItsNumbersAndLivesItsLife) {
    struct Case {
        int32_t kind;
        float scale;
        uint64_t draws;       // made by the add
        int minLife, maxLife; // updates until freed; -1 = does not free itself
        float startAlpha;     // -1: random
    } cases[] = {
        {3, 1.0f, 4, -1, -1, -1},   {11, 1.0f, 1, 24, 24, 0},      {12, 1.0f, 1, 24, 24, 0},
        {13, 1.0f, 0, 50, 50, 100}, {14, 1.0f, 0, 50, 50, 100},    {15, 1.0f, 0, 28, 28, 112},
        {20, 1.0f, 0, 32, 32, 96},  {21, 1.0f, 0, 28, 28, 112},    {16, 1.0f, 0, -1, -1, 128},
        {17, 1.0f, 4, 21, 50, 255}, {18, 1.0f, 7, 501, 1000, 192}, {30, 1.0f, 1, 2, 2, 192},
        {50, 1.0f, 0, 33, 33, 128}, {100, 1.0f, 3, 1, 1, 192}, // no boss at all: nothing to fly to, gone at
                                                               // once
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        const uint64_t draws = DrawsMadeBy([&] { AddAt(c.kind, 400, 300, c.scale, 1.0f); });
        EXPECT_EQ(draws, c.draws) << "kind " << c.kind;
        ASSERT_EQ(pool->e.kind[0], c.kind);
        EXPECT_EQ(pool->e.drawLayer[0], 0) << "kind " << c.kind;
        if (c.startAlpha >= 0) {
            EXPECT_EQ(pool->e.alpha[0], static_cast<int32_t>(c.startAlpha)) << "kind " << c.kind;
        }
        // The cap is maxLife + 1, so a life one update too long is reported as a failure rather
        // than running on. Kinds that never free themselves are given 1200 updates.
        const int life = LifeOf(0, c.maxLife < 0 ? 1200 : c.maxLife + 1);
        if (c.minLife < 0) {
            EXPECT_EQ(life, -1) << "kind " << c.kind;
        } else {
            EXPECT_GE(life, c.minLife) << "kind " << c.kind;
            EXPECT_LE(life, c.maxLife) << "kind " << c.kind;
            // Once the only entry is freed, usedCount falls to 0.
            EXPECT_EQ(pool->usedCount(), 0) << "kind " << c.kind;
        }
    }
}

TEST_F(Efect4Test, ACloudWithoutAPlacePicksOneAndOneWithAPlaceStartsThere) {
    // (0, 5) counts as no place: x then y are drawn, then angle and drift.
    GameSrand(9);
    // Records the six numbers seed 9 gives, then reseeds, so each field of the add can be traced
    // to its own draw.
    int32_t r[6];
    for (int32_t& v : r) {
        v = GameRand();
    }
    GameSrand(9);
    pool->AddEntry(2, 0.0f, 5.0f, 3.0f, 0.0f, 0);
    // Without a place, x and y take the first two draws, each mod 4096.
    EXPECT_EQ(pool->e.worldX[0], static_cast<float>(r[0] % 4096));
    EXPECT_EQ(pool->e.worldY[0], static_cast<float>(r[1] % 4096));
    EXPECT_EQ(pool->e.alpha[0], 0);
    EXPECT_FLOAT_EQ(pool->e.angle[0], static_cast<float>(r[2] % 11 - 5) * 3.14159265f / 180.0f + 0.2f);
    EXPECT_FLOAT_EQ(pool->e.velocityX[0], static_cast<float>(r[3] % 200) / 200.0f + 0.1f);
    EXPECT_FLOAT_EQ(pool->e.velocityY[0], static_cast<float>(r[4] % 200) / 200.0f);
    EXPECT_EQ(pool->e.scale[0], 0.75f); // the caller's scale is replaced
    EXPECT_EQ(pool->e.textureSlot[0], 14);
    EXPECT_EQ(pool->e.red[0], 0);

    GameSrand(9);
    // With x = 3 the point counts as a place, so no position is drawn. The first number becomes
    // alpha mod 64, the second the tilt, and this kind adds a further 1.57 rad.
    pool->AddEntry(9, 3.0f, 5.0f, 1.0f, 0.0f, 0);
    EXPECT_EQ(pool->e.alpha[1], r[0] % 64);
    EXPECT_FLOAT_EQ(pool->e.angle[1],
                    static_cast<float>(r[1] % 11 - 5) * 3.14159265f / 180.0f + 0.2f + 1.57f);
    EXPECT_EQ(pool->cloudCount(), 2);
}

TEST_F(Efect4Test, ACloudInAWorldOfNoSizeStillDrawsItsNumbers) {
    worldWidth = worldHeight = 0.0f;
    // In a world of size 0 all five draws still happen, with x and y coming out as 0, so the draw
    // sequence does not depend on the world size.
    EXPECT_EQ(DrawsMadeBy([&] { pool->AddEntry(0, 0.0f, 0.0f, 1.0f, 0.0f, 0); }), 5u);
    EXPECT_EQ(pool->e.worldX[0], 0.0f);
    EXPECT_EQ(pool->e.worldY[0], 0.0f);
}

TEST_F(Efect4Test, ACloudGrowsToFourThenFadesAndLeavesTheCount) {
    AddAt(4, 400, 300);
    pool->e.alpha[0] = 20;
    int frames = 0;
    while (pool->e.scale[0] < 4.0f && frames < 3000) {
        pool->Update();
        ++frames;
    }
    // Scale grows by 0.002 each update from 0.75: (4 − 0.75) / 0.002 = 1625 updates. Alpha rises
    // meanwhile but stops at 32.
    EXPECT_NEAR(frames, (4.0f - 0.75f) / 0.002f, 3.0f);
    EXPECT_EQ(pool->e.alpha[0], 32); // it stopped brightening at 32
    const float grown = pool->e.scale[0];
    const int fade = LifeOf(0, 1000);
    // Fading from 32 at one step every 11 updates takes 352 updates, with the scale held.
    EXPECT_EQ(fade, 32 * 11); // one step of alpha every 11 frames
    EXPECT_EQ(pool->e.scale[0], grown);
    EXPECT_EQ(pool->cloudCount(), 0);
}

TEST_F(Efect4Test, AFadedCloudEndsThePassAndLaterEntriesWaitAFrame) {
    AddAt(1, 400, 300);
    AddAt(17, 420, 300);
    pool->e.scale[0] = 4.0f;
    // With alpha 1 at scale 4, this update frees the cloud. The rest of the pass is then skipped,
    // so entry 1 keeps its point and life until the next update.
    pool->e.alpha[0] = 1;
    pool->e.timer[0] = 10;
    const float x = pool->e.worldX[1];
    const int32_t life = pool->e.life[1];
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 9999);
    EXPECT_EQ(pool->e.worldX[1], x);
    EXPECT_EQ(pool->e.life[1], life);
    pool->Update();
    EXPECT_EQ(pool->e.life[1], life - 1);
}

TEST_F(Efect4Test, ACloudOutOfSightCrossesTheWorldFast) {
    AddAt(7, 400, 300);
    const float vx = pool->e.velocityX[0];
    const float vy = pool->e.velocityY[0];
    float x = pool->e.worldX[0];
    float y = pool->e.worldY[0];
    pool->Update();
    EXPECT_NEAR(pool->e.worldX[0] - x, vx, 1e-3);
    EXPECT_NEAR(pool->e.worldY[0] - y, vy, 1e-3);
    // Far to the right but level with the field: only x hurries.
    pool->e.worldX[0] = WorldX(800 + 0.75f * 350 + 100);
    pool->e.worldY[0] = WorldY(300);
    pool->Update();
    x = pool->e.worldX[0];
    y = pool->e.worldY[0];
    pool->Update();
    EXPECT_NEAR(pool->e.worldX[0] - x, 64.0f * vx, 1e-3);
    EXPECT_FLOAT_EQ(pool->e.worldY[0], y);
}

TEST_F(Efect4Test, AParticleFliesToThePointAheadOfTheBossPart) {
    Boss* part = CreateTask<Boss>(0.5f);
    part->kind = 1050;
    part->worldX = 2048.0f;
    // The target is the part's nose, 170 px toward −y, at (2048, 2448). The particle closes 6.5 px
    // on it each update.
    part->worldY = 2048.0f + 170.0f + 400.0f;
    part->angle = 0.0f; // its nose: 170 px toward -y
    EXPECT_EQ(DrawsMadeBy([&] { pool->AddEntry(100, 2048.0f, 2048.0f + 170.0f + 400.0f, 1.0f, 0.0f, 0); }),
              3u);
    const float tx = 2048.0f;
    const float ty = 2048.0f + 400.0f;
    const float d0 = std::hypot(tx - pool->e.worldX[0], ty - pool->e.worldY[0]);
    pool->Update();
    const float d1 = std::hypot(tx - pool->e.worldX[0], ty - pool->e.worldY[0]);
    EXPECT_NEAR(d0 - d1, 6.5f, 1e-2);
    // It is freed once it measures less than 1 px before a move.
    pool->e.worldX[0] = tx + 0.5f;
    pool->e.worldY[0] = ty;
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 9999);
}

// A particle starts on an arc 190-239 px from the given point, toward its heading (the angle less
// 0.25 plus up to 0.5; 0 points up the screen): drawn scale, heading, then distance.
TEST_F(Efect4Test, AParticleStartsOnTheArcTowardItsHeading) {
    const float x0 = 2048.0f, y0 = 2048.0f;
    for (const float angle : {0.25f, 0.25f + 3.1415f}) {
        SCOPED_TRACE(angle);
        // Scale, heading and radius are drawn in that order. With a = 250, for example, the
        // heading equals the given angle exactly.
        GameSrand(41);
        const int32_t s = GameRand() % 1000;
        const int32_t a = GameRand() % 500;
        const int32_t r = GameRand() % 50;
        GameSrand(41);
        pool->ResetPool();
        pool->AddEntry(100, x0, y0, 1.0f, angle, 0);
        const float heading = angle - 0.25f + static_cast<float>(a) / 1000.0f;
        const float radius = static_cast<float>(r + 190);
        EXPECT_FLOAT_EQ(pool->e.scale[0], static_cast<float>(s) / 1000.0f + 1.0f);
        EXPECT_NEAR(pool->e.worldX[0], x0 + std::sin(heading) * radius, 1e-2);
        EXPECT_NEAR(pool->e.worldY[0], y0 - std::cos(heading) * radius, 1e-2);
        // Up the screen for the first angle, down for the second.
        EXPECT_GT(std::abs(pool->e.worldY[0] - y0), 150.0f);
        EXPECT_EQ(pool->e.worldY[0] < y0, angle < 1.0f);
    }
}

TEST_F(Efect4Test, AParticleWhoseBossPartIsGoneIsFreedNotMoved) {
    Boss* core = CreateTask<Boss>(0.5f);
    // A boss exists, but none of kind 1050, so the particle has nothing to fly to.
    core->kind = 10007; // a boss, but not the part it flies to
    pool->AddEntry(100, 2048.0f, 2048.0f, 1.0f, 0.0f, 0);
    AddAt(50, 400, 300);
    pool->e.velocityX[0] = 123.0f; // a heading left from elsewhere must not move it
    const float x = pool->e.worldX[0];
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 9999);
    EXPECT_EQ(pool->e.worldX[0], x);
    // Kind 50 starts at alpha 128, so 124 shows its update ran after the particle was freed.
    EXPECT_EQ(pool->e.alpha[1], 124); // the pass went on to the next entry
}

TEST_F(Efect4Test, ARidingSpriteFollowsItsFloorEntryAndGoesWithIt) {
    EnemyZ* floor = CreateTask<EnemyZ>(0.2f);
    // The sprite's link 3 names index 3 of the EnemyZ pool.
    floor->e.kind[3] = 40;
    floor->e.worldX[3] = 2048.0f + 160.0f;
    floor->e.worldY[3] = 2048.0f;
    floor->e.scaleX[3] = 0.75f;
    floor->e.scaleY[3] = 0.5f;
    floor->e.alpha[3] = 200;
    pool->AddEntry(16, 2048.0f + 160.0f, 2048.0f, 1.0f, 0.0f, 3);
    pool->Update();
    // It takes the floor entry's scales plus 0.2 (0.75 to 0.95, 0.5 to 0.7) and copies its alpha.
    // It is pushed outward by a sixteenth of its 160 px offset from the world point, which is 10
    // px.
    EXPECT_FLOAT_EQ(pool->e.scaleX[0], 0.95f);
    EXPECT_FLOAT_EQ(pool->e.scaleY[0], 0.7f);
    EXPECT_EQ(pool->e.alpha[0], 200);
    EXPECT_FLOAT_EQ(pool->e.worldX[0], 2048.0f + 160.0f + 10.0f); // pushed out by a sixteenth
    // Far off the field its world point is left alone.
    floor->e.worldX[3] = 2048.0f + 2000.0f;
    pool->e.worldX[0] = 2048.0f + 1500.0f;
    pool->e.drawX[0] = 800.0f + 257.0f;
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[0], 2048.0f + 1500.0f);
    // Once the floor entry is freed, the riding sprite frees itself on the next update.
    floor->e.kind[3] = 9999;
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], 9999);
}

TEST_F(Efect4Test, FlakesDrawThreeNumbersEachUpdateAndFollowTheWindOnlyInStageSix) {
    AddAt(18, 400, 300);
    const float vx = pool->e.velocityX[0];
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 3u);
    // Outside stage 6 the flake's x velocity is left alone and windCode stays 0.
    EXPECT_EQ(pool->e.velocityX[0], vx);
    EXPECT_EQ(pool->windCode, 0);
    stageId = 6;
    // In stage 6 each update makes one extra draw for the wind, and it comes before the flakes'
    // own draws.
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 4u);
    // The wind is drawn first of all in the frame.
    GameSrand(1234);
    const int32_t w = GameRand() % 10;
    GameSrand(1234);
    pool->Update();
    EXPECT_EQ(pool->windCode, w);
}

TEST_F(Efect4Test, SparksAndFlakesTurnToWholeRadians) {
    for (int n = 0; n < 20; ++n) {
        AddAt(n % 2 == 0 ? 17 : 18, 400, 300);
        // Angles for sparks (17) and flakes (18) are whole numbers from 0 to 6.
        EXPECT_EQ(pool->e.angle[n], std::floor(pool->e.angle[n]));
        EXPECT_LE(pool->e.angle[n], 6.0f);
    }
}

TEST_F(Efect4Test, AHitFlashStaysAboveTheShip) {
    AddAt(30, 400, 700);
    EXPECT_FLOAT_EQ(pool->e.drawY[0], 700.0f); // not at the add
    pool->Update();
    // After an update the flash sits 16 px above viewAnchorY, wherever it was added.
    EXPECT_FLOAT_EQ(pool->e.drawY[0], viewAnchorY - 16.0f);
}

TEST_F(Efect4Test, AFullPoolDropsTheRequestAndAFreedSlotIsReused) {
    for (int n = 0; n < 400; ++n) {
        AddAt(50, 400, 300);
    }
    EXPECT_EQ(pool->usedCount(), 400);
    // A full pool takes none of the add's draws, so a dropped request leaves the generator
    // sequence unchanged.
    const uint64_t draws = DrawsMadeBy([&] { AddAt(30, 400, 300); });
    EXPECT_EQ(draws, 0u); // no entry, no draw
    EXPECT_EQ(pool->e.kind[399], 50);
    pool->FreeEntry(399);
    pool->FreeEntry(398);
    pool->FreeEntry(10);
    // Freeing the top two slots lowers usedCount to 398. The hole at 10 stays inside the used
    // range.
    EXPECT_EQ(pool->usedCount(), 398);
    AddAt(13, 400, 300);
    // The add reuses the lowest free slot (10) rather than growing the range.
    EXPECT_EQ(pool->e.kind[10], 13);
    EXPECT_EQ(pool->usedCount(), 398);
    pool->ResetPool();
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(pool->cloudCount(), 0);
}

TEST_F(Efect4Test, HigherLayersAreDrawnAfterLowerOnesWhateverTheIndex) {
    AddAt(13, 400, 300); // slot 4
    AddAt(30, 410, 300); // slot 1
    AddAt(50, 420, 300); // slot 17
    pool->e.drawLayer[0] = 5;
    pool->e.drawLayer[2] = 2;
    pool->Draw(sprite.get());
    // The draw order follows layer, not index: the flash on layer 0 (cell 1), then kind 50 on
    // layer 2 (cell 17), then the blast on layer 5 (cell 4).
    EXPECT_EQ(DrawnSlots(), (std::vector<int>{1, 17, 4}));
    EXPECT_EQ(drawCount, 3);
}

TEST_F(Efect4Test, ALateSpriteIsCulledWithTheMarginTheLastCloudLeft) {
    AddAt(1, 400, 300);  // a cloud cell 128 wide at scale 0.75: margin 144
    AddAt(13, 400, 300); // a blast well outside the field but inside that margin
    pool->e.drawX[1] = -120.0f;
    pool->Draw(sprite.get());
    EXPECT_EQ(DrawnSlots(), (std::vector<int>{14, 4}));
    // Shrinking the draw log to 0 and back empties it, so DrawnSlots reports only the second pass.
    graphics.SetDrawLogSize(0);
    graphics.SetDrawLogSize(100);
    pool->FreeEntry(0);
    AddAt(17, 400, 300); // not a cloud: the margin stays 50
    pool->e.drawLayer[0] = 0;
    // With no cloud in the pass the margin is 50 px, so the blast at x = −120 is culled and only
    // one sprite is drawn.
    pool->Draw(sprite.get());
    EXPECT_EQ(DrawnSlots(), (std::vector<int>{1}));
}

TEST_F(Efect4Test, ASmokingGroundMarkHandsItsPuffsToThisPool) {
    Efect3* marks = CreateTask<Efect3>(0.3f);
    const float x = WorldX(400);
    const float y = WorldY(300);
    marks->AddEntry(64, x, y, 1.0f, 0.5f);
    bool seen[3] = {false, false, false};
    // After 400 updates the mark has handed more than 10 puffs to this pool, of kinds 11 to 13.
    // Each lies within 8 px in x and 32 px in y of the mark and carries its 0.5 angle and link 0.
    for (int n = 0; n < 400; ++n) {
        marks->Update();
    }
    ASSERT_GT(pool->usedCount(), 10);
    for (int i = 0; i < pool->usedCount(); ++i) {
        const int32_t k = pool->e.kind[i];
        ASSERT_GE(k, 11);
        ASSERT_LE(k, 13);
        seen[k - 11] = true;
        EXPECT_GE(pool->e.worldX[i], x - 8.0f);
        EXPECT_LT(pool->e.worldX[i], x + 8.0f);
        EXPECT_GE(pool->e.worldY[i], y - 32.0f);
        EXPECT_LT(pool->e.worldY[i], y + 32.0f);
        EXPECT_FLOAT_EQ(pool->e.angle[i], 0.5f);
        EXPECT_EQ(pool->e.link[i], 0);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(Efect4Test, WhilePausedNothingMovesButEverythingIsDrawn) {
    AddAt(17, 400, 300);
    AddAt(11, 420, 300);
    runState = kRunPaused;
    const float x = pool->e.worldX[0];
    // While paused an update makes no draws and moves nothing, yet Draw still emits both sprites.
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 0u);
    EXPECT_EQ(pool->e.worldX[0], x);
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 2);
}

} // namespace

} // namespace Efect4Test_file
