/*
 * Exercises the Efect1 pool of the final stage's clouds (11, 12, 16, 17, 18), puff (14), island
 * (19), land mass (20), hulk (45) and its part (46) through AddEntry, Update, Draw and the fields
 * of pool->e. Peek reads ahead the numbers GameRand will give after a seed and then seeds again,
 * and SeedWhoseFirst finds a seed whose first number picks a wanted chance, so each test can tie
 * every field it checks to one number and count them with DrawsMadeBy. The last argument of
 * AddEntry is the layer of a puff and the hulk index of a part. Blasts are Explosion tasks in the
 * shared task arena, found with FindTaskByGroup; some tests clear or fill the arena to decide
 * whether one can be made.
 */
#include <cmath>
#include <vector>

#include "EffectFixture.h"
#include "effects/Efect1.h"
#include "effects/Explosion.h"

namespace Efect1FinalStageTest_file {

namespace {

class Efect1FinalStageTest : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        pool = CreateTask<Efect1>(0.2051f);
    }
    // The next n numbers after seeding; the generator is seeded again so the code under test draws
    // the same ones.
    static std::vector<int32_t> Peek(uint32_t seed, int n) {
        GameSrand(seed);
        std::vector<int32_t> r;
        for (int k = 0; k < n; ++k) {
            r.push_back(GameRand());
        }
        // Seeding again after the read makes the code under test draw exactly the numbers
        // returned.
        GameSrand(seed);
        return r;
    }
    // A seed whose first number modulo m is `want`.
    static uint32_t SeedWhoseFirst(int32_t m, int32_t want) {
        // Tries seeds from 1 upward and returns the first match; the caller must seed again,
        // itself or through Peek, before the code under test runs, since this one number has
        // already been taken.
        for (uint32_t s = 1;; ++s) {
            GameSrand(s);
            if (GameRand() % m == want) {
                return s;
            }
        }
    }
    static const Explosion* FirstExplosion() {
        // Null when no Explosion task exists, which the tests that expect no blast rely on.
        return static_cast<const Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
    }
    Efect1* pool = nullptr;
};

TEST_F(Efect1FinalStageTest, EachKindDrawsItsNumbersAndOnlyThePuffEnds) {
    struct Case {
        int kind;
        uint64_t draws; // made by the add
        int slot;
        int life; // updates until freed; -1 = never frees itself
    } cases[] = {
        {11, 5, 22, -1}, {12, 5, 22, -1}, {16, 5, 22, -1}, {17, 5, 22, -1}, {18, 5, 22, -1},
        {19, 5, 23, -1}, {20, 2, 22, -1}, {14, 1, 0, 49},  {45, 0, 9, -1},  {46, 0, 9, -1},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        const uint64_t draws =
            DrawsMadeBy([&] { pool->AddEntry(c.kind, WorldX(400), WorldY(300), 0.5f, 0.0f, 0.9f, -1, 3); });
        EXPECT_EQ(draws, c.draws) << "kind " << c.kind;
        ASSERT_EQ(pool->e.kind[0], c.kind);
        EXPECT_EQ(pool->e.textureSlot[0], c.slot) << "kind " << c.kind;
        int life = -1;
        // Up to 400 updates; life stays -1 if the entry is still in use at the end, which every
        // kind but the puff expects.
        for (int n = 1; n <= 400 && life < 0; ++n) {
            pool->Update();
            if (pool->e.kind[0] == 9999) {
                life = n;
            }
        }
        EXPECT_EQ(life, c.life) << "kind " << c.kind;
    }
}

TEST_F(Efect1FinalStageTest, ACloudDrawsSpinScalesFrameAndTickInThatOrderAndIgnoresItsScale) {
    const std::vector<int32_t> r = Peek(41, 5);
    // The scale of 3 asked for plays no part: both scales come from the second and third numbers,
    // each from 0.1 to just under 0.6, and the spin from the first lies from -0.01 to just under
    // 0.01.
    pool->AddEntry(16, WorldX(400), WorldY(300), 3.0f, 1.5f, 0.7f, -1, 0);
    EXPECT_FLOAT_EQ(pool->e.spin[0], static_cast<float>(r[0] % 20000) / 1000000.0f - 0.01f);
    EXPECT_FLOAT_EQ(pool->e.scaleX[0], static_cast<float>(r[1] % 10000) / 20000.0f + 0.1f);
    EXPECT_FLOAT_EQ(pool->e.scaleY[0], static_cast<float>(r[2] % 10000) / 20000.0f + 0.1f);
    EXPECT_EQ(pool->e.frame[0], r[3] % 4);
    EXPECT_EQ(pool->e.tick[0], r[4] % 10);
    EXPECT_EQ(pool->e.angle[0], 1.5f);
    EXPECT_EQ(pool->e.alpha[0], 255);
    EXPECT_EQ(pool->e.srcLeft[0], 256.0f);
    EXPECT_EQ(pool->e.srcTop[0], 448.0f);
    EXPECT_EQ(pool->e.red[0], 178); // 0.7 * 255 truncated
    EXPECT_EQ(pool->e.blue[0], 178);
}

TEST_F(Efect1FinalStageTest, ACloudsLayerComesFromTheScaleAskedForAndItsGreyFromItsDepth) {
    struct Case {
        float scale, param;
        int layer, grey;
    } cases[] = {
        {0.0f, 1.0f, 2, 255}, {0.4f, 0.5f, 2, 127}, {0.45f, 0.5f, 4, 127}, {0.5f, 0.3f, 4, 76},
        {0.55f, 0.3f, 6, 76}, {0.6f, 0.3f, 6, 76},  {0.65f, 0.3f, 8, 76},  {0.65f, 1.5f, 8, 255}, // no wrap
        {0.65f, -0.2f, 8, 0},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(11, WorldX(400), WorldY(300), c.scale, 0.0f, c.param, -1, 0);
        // The layer follows the scale asked for: up to 0.4 gives 2, 0.45 and 0.5 give 4, 0.55 and
        // 0.6 give 6, 0.65 gives 8; the green is param × 255 truncated and held within 0 to 255,
        // so 0.5 gives 127, 1.5 gives 255 and -0.2 gives 0.
        EXPECT_EQ(pool->e.drawLayer[0], c.layer) << c.scale;
        EXPECT_EQ(pool->e.green[0], c.grey) << c.param;
    }
}

TEST_F(Efect1FinalStageTest, AnIslandDrawsPictureSpinFrameTickThenItsScaleWhichIsAlsoItsDepth) {
    // The four picture corners the first number picks from modulo 4; each picture is 32 wide.
    const float corners[4][2] = {{256, 384}, {384, 384}, {256, 448}, {256, 480}};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const std::vector<int32_t> r = Peek(seed, 5);
        pool->ResetPool();
        pool->AddEntry(19, WorldX(400), WorldY(300), 0.45f, 0.0f, 0.1f, -1, 0);
        EXPECT_EQ(pool->e.srcLeft[0], corners[r[0] % 4][0]);
        EXPECT_EQ(pool->e.srcTop[0], corners[r[0] % 4][1]);
        EXPECT_EQ(pool->e.srcRight[0], corners[r[0] % 4][0] + 32.0f);
        EXPECT_FLOAT_EQ(pool->e.spin[0], static_cast<float>(r[1] % 20000) / 1000000.0f - 0.01f);
        EXPECT_EQ(pool->e.frame[0], r[2] % 4);
        EXPECT_EQ(pool->e.tick[0], r[3] % 10);
        // The fifth number sets both scales and the depth in param, from 0.5 to just under 0.75;
        // the 0.45 asked for sets none of them, and in every seeded case the layer is 4.
        const float s = static_cast<float>(r[4] % 10000) / 40000.0f + 0.5f;
        EXPECT_FLOAT_EQ(pool->e.scaleX[0], s);
        EXPECT_FLOAT_EQ(pool->e.scaleY[0], s);
        EXPECT_FLOAT_EQ(pool->e.param[0], s);
        EXPECT_EQ(pool->e.drawLayer[0], 4);
        EXPECT_EQ(pool->e.red[0], 255);
    }
}

TEST_F(Efect1FinalStageTest, ALandMassTakesLayerAndGreyFromItsDepthInSinglePrecision) {
    struct Case {
        float param;
        int layer, grey;
    } cases[] = {
        {0.95f, 9, 128}, {0.9f, 8, 96},  {0.86f, 8, 96}, {0.85f, 7, 64},
        {0.81f, 7, 64},  {0.8f, 6, 160}, {0.2f, 6, 160},
    };
    // Depth 0.95 gives layer 9 and grey 128, 0.86 to 0.9 give 8 and 96, 0.81 and 0.85 give 7 and
    // 64, 0.8 and below 6 and 160; 0.85f is 0.8500000238 as a double and would pass a double 0.85,
    // so the edges only hold when compared in single precision.
    for (const Case& c : cases) {
        // Peek seeds 9 each time, so frame and tick come from the same first two numbers in every
        // case.
        const std::vector<int32_t> r = Peek(9, 2);
        pool->ResetPool();
        pool->AddEntry(20, WorldX(400), WorldY(300), 1.25f, 0.5f, c.param, -1, 0);
        EXPECT_EQ(pool->e.drawLayer[0], c.layer) << c.param;
        EXPECT_EQ(pool->e.red[0], c.grey) << c.param;
        EXPECT_EQ(pool->e.scaleY[0], 1.25f);
        EXPECT_EQ(pool->e.frame[0], r[0] % 4);
        EXPECT_EQ(pool->e.tick[0], r[1] % 10);
    }
}

TEST_F(Efect1FinalStageTest, SceneryLiesOnItsParallaxLayer) {
    pool->AddEntry(20, cameraX + 100.0f, cameraY - 40.0f, 1.0f, 0.0f, 0.85f, -1, 0);
    pool->Update();
    // At depth 0.85 an offset of 100, -40 from the camera shows 85, -34 from the view anchor.
    EXPECT_FLOAT_EQ(pool->e.screenX[0], viewAnchorX + 85.0f);
    EXPECT_FLOAT_EQ(pool->e.screenY[0], viewAnchorY - 34.0f);
}

TEST_F(Efect1FinalStageTest, CloudsStepTheirPicturesAsTheirKindDoes) {
    struct Case {
        int kind;
        int updates; // from frame 0, tick 0
        int frame;
        float left, top, right, bottom;
    } cases[] = {
        {11, 10, 0, 0, 448, 64, 480},    {11, 11, 1, 64, 448, 128, 480},  {12, 33, 3, 192, 384, 256, 448},
        {12, 44, 0, 0, 384, 64, 448},    {16, 33, 3, 256, 448, 320, 480}, {16, 44, 0, 256, 448, 320, 480},
        {18, 44, 0, 256, 384, 320, 448}, {17, 21, 1, 256, 480, 384, 512}, // the whole wide cloud
        {17, 22, 0, 256, 480, 320, 512}, // from its first wrap on, only its left half
        {17, 66, 0, 256, 480, 320, 512},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(c.kind, WorldX(400), WorldY(300), 0.5f, 0.0f, 1.0f, -1, 0);
        pool->e.frame[0] = 0;
        pool->e.tick[0] = 0;
        // Zeroing frame and tick and fixing the spin makes the picture steps and the angle, 0.01
        // an update, predictable.
        pool->e.spin[0] = 0.01f;
        for (int n = 0; n < c.updates; ++n) {
            pool->Update();
        }
        // Each kind steps a frame on every eleventh update; 11 and 12 wrap after four frames (3
        // after 33, 0 after 44) with the picture 64 × frame from the left, 16 and 18 keep the
        // picture at x 256 whatever the frame, and 17 wraps after two, showing its 128-wide
        // picture until update 22 and only the left 64 after.
        EXPECT_EQ(pool->e.frame[0], c.frame) << c.kind << " " << c.updates;
        EXPECT_EQ(pool->e.srcLeft[0], c.left) << c.kind << " " << c.updates;
        EXPECT_EQ(pool->e.srcTop[0], c.top) << c.kind << " " << c.updates;
        EXPECT_EQ(pool->e.srcRight[0], c.right) << c.kind << " " << c.updates;
        EXPECT_EQ(pool->e.srcBottom[0], c.bottom) << c.kind << " " << c.updates;
        EXPECT_NEAR(pool->e.angle[0], 0.01f * c.updates, 1e-4f);
    }
}

TEST_F(Efect1FinalStageTest, CloudsAndIslandsShedAPuffOnTheirDepthJustAboveThem) {
    struct Case {
        int kind;
        float param;
        int layerAbove;
    } cases[] = {{11, 0.6f, 2}, {17, 0.9f, 2}, {19, 0.0f, 1}};
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(c.kind, WorldX(400), WorldY(300), 0.65f, 0.0f, c.param, -1, 0);
        // A first number of 3 modulo 40 is the chance that sheds a puff; the seed is found before
        // Peek, which seeds again, so the update then draws those seven numbers.
        const uint32_t seed = SeedWhoseFirst(40, 3);
        // the chance, angle, scale, y, x, then the puff's own frame and its first step's frame
        const std::vector<int32_t> r = Peek(seed, 7);
        EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 7u) << c.kind;
        ASSERT_EQ(pool->e.kind[1], 14) << c.kind;
        EXPECT_FLOAT_EQ(pool->e.angle[1], static_cast<float>(r[1] % 6280) / 1000.0f);
        // The scale is 0.2 to 0.7 plus 0.05 from the step taken in the pass that added it; the
        // position lies within -32 to +31 of the source on each axis.
        EXPECT_FLOAT_EQ(pool->e.scaleX[1], static_cast<float>(r[2] % 1000) / 2000.0f + 0.2f + 0.05f);
        EXPECT_FLOAT_EQ(pool->e.worldY[1], pool->e.worldY[0] - 32.0f + static_cast<float>(r[3] % 64));
        EXPECT_FLOAT_EQ(pool->e.worldX[1], pool->e.worldX[0] - 32.0f + static_cast<float>(r[4] % 64));
        EXPECT_EQ(pool->e.param[1], pool->e.param[0]);
        // The puff lies two layers above a cloud and one above an island.
        EXPECT_EQ(pool->e.drawLayer[1], pool->e.drawLayer[0] + c.layerAbove);
        EXPECT_EQ(pool->e.frame[1], r[6] % 4); // stepped in the pass that added it
        EXPECT_EQ(pool->e.timer[1], 1);
        const float depth = pool->e.param[1];
        // The puff takes its source's depth: screen x = anchor + (world x - camera x) × depth.
        EXPECT_NEAR(pool->e.screenX[1], viewAnchorX + (pool->e.worldX[1] - cameraX) * depth, 1e-3f);
    }
    pool->ResetPool();
    pool->AddEntry(12, WorldX(400), WorldY(300), 0.65f, 0.0f, 1.0f, -1, 0);
    GameSrand(SeedWhoseFirst(40, 4));
    // A residue of 4 modulo 40 sheds nothing: the update takes only the chance number and the pool
    // keeps its one entry.
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 1u);
    EXPECT_EQ(pool->usedCount(), 1);
}

TEST_F(Efect1FinalStageTest, APuffFadesInThenOutOverFortyNineFramesChangingItsPictureEverySeventh) {
    pool->AddEntry(14, WorldX(400), WorldY(300), 0.5f, 0.0f, 1.0f, -1, 11);
    // The last argument 11 becomes the puff's layer.
    EXPECT_EQ(pool->e.drawLayer[0], 11);
    EXPECT_EQ(pool->e.alpha[0], 0);
    uint64_t draws = 0;
    for (int n = 1; n <= 29; ++n) {
        draws += DrawsMadeBy([&] { pool->Update(); });
    }
    // Alpha rises 4 an update to 116 after 29, then falls 6 an update, 116 - 19 × 6 = 2 at update
    // 48, and the puff frees at 49; the scale grows 0.05 an update.
    EXPECT_EQ(pool->e.alpha[0], 116);
    EXPECT_NEAR(pool->e.scaleX[0], 0.5f + 29 * 0.05f, 1e-4f);
    for (int n = 30; n <= 48; ++n) {
        draws += DrawsMadeBy([&] { pool->Update(); });
    }
    EXPECT_EQ(pool->e.alpha[0], 2);
    draws += DrawsMadeBy([&] { pool->Update(); });
    EXPECT_EQ(pool->e.kind[0], 9999);
    EXPECT_EQ(pool->e.alpha[0], 0);
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(draws, 7u); // frames 1, 8, 15, 22, 29, 36 and 43
}

TEST_F(Efect1FinalStageTest, APuffAskedForANegativeLayerIsStillDrawn) {
    pool->AddEntry(14, WorldX(400), WorldY(300), 1.0f, 0.0f, 1.0f, -1, -3);
    // A layer of -3 is raised to zero or above, so Draw still reaches the puff.
    EXPECT_GE(pool->e.drawLayer[0], 0);
    pool->Draw(sprite.get());
    EXPECT_EQ(drawCount, 1);
}

TEST_F(Efect1FinalStageTest, TheHulkAddsItsPartWhichHangsOffItAndTurnsWithIt) {
    pool->AddEntry(45, WorldX(400), WorldY(300), 0.8f, 0.0f, 0.3f, -1, 0);
    ASSERT_EQ(pool->e.kind[1], 46);
    EXPECT_EQ(pool->e.timer[1], 0);
    EXPECT_EQ(pool->e.drawLayer[0], 9);
    EXPECT_EQ(pool->e.drawLayer[1], 10);
    // The hulk's param becomes its own scale 0.8 rather than the 0.3 asked for; the part gets 0.75
    // and a source x of 320.
    EXPECT_EQ(pool->e.param[0], 0.8f);
    EXPECT_EQ(pool->e.param[1], 0.75f);
    EXPECT_EQ(pool->e.srcLeft[1], 320.0f);
    for (float a : {0.0f, 1.0f, 2.5f, 4.0f}) {
        pool->e.angle[0] = a;
        pool->e.alpha[0] = 200;
        pool->e.worldX[0] += 10.0f;
        pool->Update();
        const float dx = pool->e.worldX[1] - pool->e.worldX[0];
        const float dy = pool->e.worldY[1] - pool->e.worldY[0];
        // After each update the part sits 174 pixels from the hulk, at -174 times cos and sin of
        // the hulk's angle plus 4.712389; at angle 0 that is dx 0, dy +174. Its angle is the
        // hulk's plus 1.57075, and it copies the hulk's width scale and alpha.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 174.0f, 1e-3f) << a;
        EXPECT_NEAR(dx, -174.0f * std::cos(a + 4.712389f), 1e-3f) << a;
        EXPECT_NEAR(dy, -174.0f * std::sin(a + 4.712389f), 1e-3f) << a;
        EXPECT_FLOAT_EQ(pool->e.angle[1], a + 1.57075f);
        EXPECT_EQ(pool->e.scaleX[1], 0.8f);
        EXPECT_EQ(pool->e.alpha[1], 200);
    }
}

TEST_F(Efect1FinalStageTest, APartWhoseHulkIndexIsOutsideThePoolStaysWhereItIs) {
    // Parents -1, 400 and 100000 each lie outside the pool, so the update leaves the part's
    // position and angle as added while still drawing at least one number.
    for (int parent : {-1, 400, 100000}) {
        pool->ResetPool();
        pool->AddEntry(46, WorldX(400), WorldY(300), 0.75f, 0.25f, 1.0f, -1, parent);
        const float x = pool->e.worldX[0];
        EXPECT_GE(DrawsMadeBy([&] { pool->Update(); }), 1u);
        EXPECT_EQ(pool->e.worldX[0], x);
        EXPECT_EQ(pool->e.angle[0], 0.25f);
    }
}

// Where the hulk (45) and its part (46) puff and blow up for each chance that does it.
struct BlastCase {
    int kind;
    // A first number that is chance modulo modulo sends the puff and the blast to this spot.
    int32_t modulo, chance;
    // Both land at x = source x + baseX + (number mod spanX) and y = source y + baseY + signY ×
    // (number mod spanY), so a signY of -1 spreads them upward from baseY.
    float baseX;
    int32_t spanX;
    float baseY;
    int32_t spanY;
    float signY;
};

TEST_F(Efect1FinalStageTest, TheHulkAndItsPartPuffAndBlowUpAtTheirSpots) {
    const BlastCase cases[] = {
        {45, 15, 3, -32, 64, -32, 64, 1}, {45, 15, 5, 0, 64, -192, 96, 1},   {45, 15, 8, -32, 64, 64, 64, 1},
        {46, 20, 3, -32, 64, -32, 64, 1}, {46, 20, 5, -128, 64, 0, 128, -1}, {46, 20, 8, 64, 64, 0, 128, -1},
    };
    for (const BlastCase& c : cases) {
        pool->ResetPool();
        KillTasksOfGroup(pool, TaskGroup::Explosion);
        CompactTaskArena();
        // Blasts from the previous case are killed and the arena compacted, and the pool pointer
        // is then fetched again rather than reused.
        pool = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
        // The source at index 0 alone: a hulk without its part, or a part hanging off a land mass.
        if (c.kind == 45) {
            pool->AddEntry(45, WorldX(400), WorldY(300), 0.8f, 0.0f, 0.3f, -1, 0);
            // Freeing index 1 drops the part the hulk adds, so the hulk is the only source.
            pool->FreeEntry(1);
        } else {
            // A land mass at index 0 is the entry the part hangs off, through its last argument 0.
            pool->AddEntry(20, WorldX(400), WorldY(300), 0.9f, 0.0f, 0.9f, -1, 0);
            pool->AddEntry(46, WorldX(400), WorldY(300), 0.75f, 0.25f, 1.0f, -1, 0);
        }
        const int src = c.kind == 45 ? 0 : 1;
        const int puff = c.kind == 45 ? 1 : 2;
        // chance; puff: angle, scale, y, x, its frame; blast: scale, y, x, its angle and row; the
        // puff's first step
        const std::vector<int32_t> r = Peek(SeedWhoseFirst(c.modulo, c.chance), 12);
        EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 12u) << c.kind << " " << c.chance;
        const float x = pool->e.worldX[src];
        const float y = pool->e.worldY[src];
        ASSERT_EQ(pool->e.kind[puff], 14);
        EXPECT_EQ(pool->e.drawLayer[puff], pool->e.drawLayer[src] + 2);
        EXPECT_FLOAT_EQ(pool->e.scaleX[puff], static_cast<float>(r[2] % 1000) / 1000.0f + 0.05f);
        EXPECT_FLOAT_EQ(pool->e.worldY[puff], y + c.baseY + c.signY * static_cast<float>(r[3] % c.spanY));
        EXPECT_FLOAT_EQ(pool->e.worldX[puff], x + c.baseX + static_cast<float>(r[4] % c.spanX));
        const Explosion* blast = FirstExplosion();
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->kind, 7);
        // The blast's priority is 0.0001 above the pool's; its scale from the sixth number is 0 to
        // 0.499, its depth the source's scaleX, and both velocities 0.75.
        EXPECT_FLOAT_EQ(blast->priority, pool->priority + 0.0001f);
        EXPECT_FLOAT_EQ(blast->scaleX, static_cast<float>(r[6] % 500) / 1000.0f);
        EXPECT_EQ(blast->depthFactor, pool->e.scaleX[src]);
        EXPECT_FLOAT_EQ(blast->worldY, y + c.baseY + c.signY * static_cast<float>(r[7] % c.spanY));
        EXPECT_FLOAT_EQ(blast->worldX, x + c.baseX + static_cast<float>(r[8] % c.spanX));
        EXPECT_EQ(blast->velocityX, 0.75f);
        EXPECT_EQ(blast->velocityY, 0.75f);
    }
}

TEST_F(Efect1FinalStageTest, OtherChancesNeitherPuffNorBlowUp) {
    pool->AddEntry(45, WorldX(400), WorldY(300), 0.8f, 0.0f, 0.3f, -1, 0);
    pool->FreeEntry(1);
    // 4 modulo 15 is none of the chances 3, 5 and 8, so only the chance is drawn and nothing is
    // added.
    GameSrand(SeedWhoseFirst(15, 4));
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 1u);
    EXPECT_EQ(pool->usedCount(), 1);
    EXPECT_EQ(FirstExplosion(), nullptr);
}

TEST_F(Efect1FinalStageTest, WithTheArenaFullTheHulkStillPuffsButNoBlastIsMadeOrDrawnFor) {
    pool->AddEntry(45, WorldX(400), WorldY(300), 0.8f, 0.0f, 0.3f, -1, 0);
    pool->FreeEntry(1);
    std::vector<void*> filler;
    const uint32_t blastSize = sizeof(Explosion);
    // Allocates blocks from 1 MiB down, halving each time but never below sizeof(Explosion), until
    // not even a block that size fits, so no blast can be made afterwards.
    for (uint32_t size = 1024u * 1024u; size >= blastSize;
         size = size / 2 > blastSize ? size / 2 : blastSize) {
        while (void* block = AllocTask(size, 0.9f)) {
            filler.push_back(block);
        }
        if (size == blastSize) {
            break;
        }
    }
    GameSrand(SeedWhoseFirst(15, 3));
    // chance, the puff's four numbers and its frame, then its first step
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 7u);
    // The puff goes into the pool's own entries, so a full arena does not stop it.
    EXPECT_EQ(pool->e.kind[1], 14);
    for (void* block : filler) {
        ReleaseTask(static_cast<Task*>(block));
    }
    // The filler is released before counting, and no Explosion task exists; the 7 numbers instead
    // of 12 show the blast's five were never drawn.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 0);
}

} // namespace

} // namespace Efect1FinalStageTest_file
