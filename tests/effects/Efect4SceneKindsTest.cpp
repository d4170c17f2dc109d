// The opening's figures in the general effect pool: bodies that add their own parts, parts that
// follow their body by index, the fleet that burns and bursts, the fortress that grows its beams,
// the flash, the record labels, and the teal panel sprites whose group slides as one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectFixture.h"
#include "effects/Efect4.h"
#include "harness/Draws.h"

namespace Efect4SceneKindsTest_file {

namespace {

// Each test starts at scene frame 0 with no forward scroll and stage 9999, so the frame-, scroll-
// and stage-driven behaviour under test begins from a known point.
class Efect4SceneKindsTest : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        pool = CreateTask<Efect4>(0.9951f);
        sceneFrame = 0;
        forwardSpeed = 0.0f;
        stageId = 9999;
    }
    // Gathers the kinds of every slot below usedCount that does not hold the free marker 9999, in
    // index order, so one comparison can check the whole layout an add produced; freed holes
    // inside the used range are skipped.
    std::vector<int32_t> LiveKinds() const {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            if (pool->e.kind[i] != 9999) {
                kinds.push_back(pool->e.kind[i]);
            }
        }
        return kinds;
    }
    // Counts only occupied slots, so a freed hole below usedCount does not count.
    int Live() const { return static_cast<int>(LiveKinds().size()); }
    // Index of the n-th live entry of kind k, or -1.
    int IndexOf(int32_t k, int n = 0) const {
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            // n is tested before it is lowered, so n = 0 returns the first match and n = 3 the
            // fourth; this is how the beam test checks that there is no fourth wing beam.
            if (pool->e.kind[i] == k && n-- == 0) {
                return i;
            }
        }
        return -1;
    }
    Efect4* pool = nullptr;
};

using Kinds = std::vector<int32_t>;

TEST_F(Efect4SceneKindsTest, EachBodyAddsItsPartsInOrderOnTheirLayers) {
    // The draws column counts generator calls made during AddEntry alone. The fortress's 12 are
    // three for each of its three wings and three for its core, as the next test traces, and the
    // drifter's 2 are its animation timer and its cell.
    struct Case {
        int32_t kind;
        float scale;
        int32_t link;
        Kinds kinds;                 // entries taken by the one add, in index order
        std::vector<int32_t> layers; // their draw layers
        uint64_t draws;              // made by the add
    } cases[] = {
        {1000, 2.0f, 11, {1000, 1001, 1002, 1003}, {11, 12, 12, 12}, 0},
        {1010, 0.3f, 2, {1010, 1002, 1003}, {2, 3, 3}, 0},
        {1030, 1.1f, 9, {1030, 1031, 1031, 1031, 1032, 1038, 1033}, {20, 22, 22, 22, 24, 25, 21}, 12},
        {1020, 0.55f, 2, {1020}, {3}, 2},
        {2001, 1.0f, -1, {2001}, {0}, 0},
        {3000, 2.0f, 14, {3000}, {50}, 0},
        {4000, 1.5f, -1, {4000}, {50}, 0},
        {4001, 1.5f, -1, {4001}, {50}, 0},
    };
    // ResetPool before each case puts the body at index 0, so a part's link of 0 names that body.
    for (const Case& c : cases) {
        pool->ResetPool();
        const uint64_t draws =
            DrawsMadeBy([&] { pool->AddEntry(c.kind, 500.0f, 400.0f, c.scale, 0.1f, c.link); });
        EXPECT_EQ(draws, c.draws) << c.kind;
        EXPECT_EQ(LiveKinds(), c.kinds) << c.kind;
        // The loop stops at the shorter list, so a case whose add took the wrong number of entries
        // fails on the kind comparison rather than reading past either list.
        for (size_t i = 0; i < c.layers.size() && i < c.kinds.size(); ++i) {
            EXPECT_EQ(pool->e.drawLayer[i], c.layers[i]) << c.kind << " entry " << i;
            if (i > 0) {
                // In the fortress the 1038 entry at index 5 names the 1032 entry at index 4, not
                // the body at 0; every other part names index 0.
                EXPECT_EQ(pool->e.link[i], c.kind == 1030 && c.kinds[i] == 1038 ? 4 : 0)
                    << "a part names its body by index";
            }
        }
    }
}

TEST_F(Efect4SceneKindsTest, TheFortressGrowsItsFourBeamsOnceEach) {
    // The twelve numbers seed 77 should give, consumed in order by the add: each wing takes a
    // timer mod 10, a frame mod 8 and an age mod 50, and the core then does the same except that
    // its frame is taken mod 4.
    const std::vector<int32_t> d = Draws(77, 12);
    pool->AddEntry(1030, 512.0f, 384.0f, 1.1f, 0.12f, 9);
    // The wings' draws in order: animation timer, frame, age; then the core's.
    for (int w = 0; w < 3; ++w) {
        EXPECT_EQ(pool->e.animTimer[1 + w], d[3 * w] % 10);
        EXPECT_EQ(pool->e.animFrame[1 + w], d[3 * w + 1] % 8);
        EXPECT_EQ(pool->e.timer[1 + w], d[3 * w + 2] % 50);
    }
    EXPECT_EQ(pool->e.animTimer[4], d[9] % 10);
    EXPECT_EQ(pool->e.animFrame[4], d[10] % 4);
    EXPECT_EQ(pool->e.timer[4], d[11] % 50);
    ASSERT_EQ(Live(), 7);
    // Ninety-nine updates leave no main beam (1037); the hundredth adds it.
    for (int n = 1; n < 100; ++n) {
        pool->Update();
    }
    EXPECT_EQ(IndexOf(1037), -1);
    pool->Update();
    EXPECT_NE(IndexOf(1037), -1) << "the main beam at the body's 100th frame";
    // Three hundred more updates take the count from 8 to 11, one 1039 beam for each wing. The
    // IndexOf probes below confirm there is no fourth wing beam and no second main beam.
    for (int n = 0; n < 300; ++n) {
        pool->Update();
    }
    EXPECT_EQ(Live(), 11) << "one beam per wing at its 200th frame, and no more";
    EXPECT_EQ(IndexOf(1039, 3), -1);
    EXPECT_EQ(IndexOf(1037, 1), -1);
}

TEST_F(Efect4SceneKindsTest, PartsStandWhereTheirBodyAndKindPutThem) {
    pool->AddEntry(1030, 512.0f, 384.0f, 1.0f, 0.5f, 9);
    // Wings: body angle + offset, 64 / 80 / 64 px out; their own turns off the body's angle.
    const float offsets[] = {-1.2f, 0.0f, 1.2f}, dist[] = {64.0f, 80.0f, 64.0f},
                turns[] = {-0.72f, 0.05f, 1.25f};
    // Wing w sits at index 1 + w. For the middle wing, with offset 0 and 80 px at body angle 0.5,
    // drawX is 512 + cos(0.5) × 80 ≈ 512 + 70.2 = 582.2.
    for (int w = 0; w < 3; ++w) {
        const int i = 1 + w;
        EXPECT_NEAR(pool->e.drawX[i], 512.0f + std::cos(0.5f + offsets[w]) * dist[w], 1e-3) << w;
        EXPECT_NEAR(pool->e.drawY[i], 384.0f + std::sin(0.5f + offsets[w]) * dist[w], 1e-3) << w;
        EXPECT_NEAR(pool->e.angle[i], 0.5f + turns[w], 1e-6) << w;
    }
    // The spine trails straight behind; the core sits on the centre.
    EXPECT_NEAR(pool->e.drawX[6], 512.0f + std::cos(0.5f + 3.1415f) * 80.0f, 1e-3);
    // The core (1032) at index 4 keeps the body's centre exactly.
    EXPECT_NEAR(pool->e.drawX[4], 512.0f, 1e-4);
    // Moving the body moves its parts next frame, scaled with the body.
    pool->e.drawX[0] = 600.0f;
    pool->e.drawY[0] = 300.0f;
    pool->Update();
    const float s = pool->e.scaleX[0];
    EXPECT_NEAR(pool->e.drawX[2], 600.0f + std::cos(0.5f) * 80.0f * s, 1e-3);
    EXPECT_NEAR(pool->e.drawY[2], 300.0f + std::sin(0.5f) * 80.0f * s, 1e-3);
    EXPECT_EQ(pool->e.scaleX[2], s);

    // The flagship's wake: a quarter turn off its own angle, 16 px times its own scale.
    pool->ResetPool();
    // For the flagship at scale 2 the wake (index 1) takes the body's post-update scaleX less
    // 0.25. If the body stays at 2.0, the wake is 1.75 and sits 16 × 1.75 = 28 px out at 1.57075 −
    // 0.025 rad.
    pool->AddEntry(1000, 562.0f, 434.0f, 2.0f, -0.025f, 11);
    pool->Update();
    const float wakeScale = pool->e.scaleX[0] - 0.25f;
    EXPECT_FLOAT_EQ(pool->e.scaleX[1], wakeScale);
    EXPECT_NEAR(pool->e.drawX[1], pool->e.drawX[0] + std::cos(1.57075f - 0.025f) * 16.0f * wakeScale, 1e-3);
    EXPECT_NEAR(pool->e.drawY[1], pool->e.drawY[0] + std::sin(1.57075f - 0.025f) * 16.0f * wakeScale, 1e-3);
    // The engine at index 2 does not follow the body, unlike the wake.
    EXPECT_EQ(pool->e.drawX[2], 562.0f) << "the engines stay where they were added";
}

// Alpha 3 keeps the wake and alpha 2 frees it. Scale 0.26 keeps it and 0.2 frees it, which fits a
// wake sized as the body less 0.25 (0.01 against −0.05). The body is never freed with it.
TEST_F(Efect4SceneKindsTest, AWakeGoesWithItsBodysFadeAndSize) {
    struct Case {
        float scale;
        int32_t bodyAlpha;
        bool freed;
    } cases[] = {
        {1.0f, 255, false}, {1.0f, 3, false}, {1.0f, 2, true}, {0.2f, 255, true}, {0.26f, 255, false}};
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(1000, 500.0f, 400.0f, c.scale, 0.0f, 11);
        pool->e.alpha[0] = c.bodyAlpha;
        pool->Update();
        EXPECT_EQ(pool->e.kind[1] == 9999, c.freed) << c.scale << " " << c.bodyAlpha;
        EXPECT_EQ(pool->e.kind[0], 1000) << "the body lives on";
    }
}

TEST_F(Efect4SceneKindsTest, TheBurningFleetDrawsFadeBurstThenTheBlastsOffsetsYBeforeX) {
    // A seed whose second number says "burst".
    uint32_t seed = 1;
    // Searches for the first seed whose second number mod 8 is 4; the update reads its first
    // number as the fade and its second as the burst choice.
    while (Draws(seed, 2)[1] % 8 != 4) {
        ++seed;
    }
    pool->AddEntry(1000, 562.0f, 434.0f, 2.0f, -0.025f, 11);
    // Frame 281 is the first burning frame; the case at the end shows that 280 draws nothing.
    sceneFrame = 281;
    const std::vector<int32_t> d = Draws(seed, 5);
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 5u) << "fade, burst, y, x, the blast's row";
    const float sx = pool->e.scaleX[0], sy = pool->e.scaleY[0];
    EXPECT_EQ(pool->e.alpha[0], 255 - d[0] % 3);
    EXPECT_EQ(pool->e.red[0], 128);
    EXPECT_EQ(pool->e.green[0], 0);
    // The body, wake and two engines fill slots 0 to 3, so the blast (1500) takes slot 4.
    const int b = IndexOf(1500);
    ASSERT_EQ(b, 4);
    // For a body near scale 2, x ranges over drawX − 256 plus d[3] mod 512, that is within 256 px
    // of the centre. y takes its base offset from sx but its range from 96 × sy, and its number is
    // drawn before x's.
    const float x =
        pool->e.drawX[0] - 128.0f * sx + static_cast<float>(d[3] % static_cast<int32_t>(256.0f * sx));
    const float y =
        pool->e.drawY[0] - 48.0f * sx + static_cast<float>(d[2] % static_cast<int32_t>(96.0f * sy));
    EXPECT_FLOAT_EQ(pool->e.worldX[b], x);
    EXPECT_FLOAT_EQ(pool->e.worldY[b], y);
    EXPECT_FLOAT_EQ(pool->e.scaleX[b], 0.5f * sx);
    EXPECT_EQ(pool->e.textureSlot[b], 4);
    EXPECT_EQ(pool->e.srcTop[b], 384.0f + 64.0f * static_cast<float>(d[4] % 2));
    EXPECT_EQ(pool->e.drawLayer[b], 13) << "two over the body";
    // Nine cells, five frames each.
    EXPECT_EQ(UpdatesUntilFree(pool, b, 60), 44) << "one of its 45 frames ran in the pass that added it";

    // Until frame 281 nothing burns and nothing is drawn.
    pool->ResetPool();
    // At frame 280 nothing burns: no draws are made and red stays at 255 instead of turning to
    // 128.
    pool->AddEntry(1000, 562.0f, 434.0f, 2.0f, 0.0f, 11);
    sceneFrame = 280;
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 0u);
    EXPECT_EQ(pool->e.red[0], 255);
}

TEST_F(Efect4SceneKindsTest, ABodyTooThinToBurstDrawsNoOffsetsAndAddsNoBlast) {
    uint32_t seed = 1;
    while (Draws(seed, 2)[1] % 8 != 4) {
        ++seed;
    }
    // At scale 0.01 the 96 px height truncates to 0, so the update draws only the fade and the
    // burst, skips both offsets and adds no blast.
    pool->AddEntry(1010, 500.0f, 400.0f, 0.01f, 0.0f, 2); // 96 * 0.01 is 0 px
    sceneFrame = 300;
    // Used here only to start the generator from the burst seed found above, so the update's
    // second number chooses the burst.
    Draws(seed, 0);
    EXPECT_EQ(DrawsMadeBy([&] { pool->Update(); }), 2u);
    EXPECT_EQ(IndexOf(1500), -1);
}

TEST_F(Efect4SceneKindsTest, ABodyThatFadesOutIsFreedAndItsStepStillEnds) {
    pool->AddEntry(1010, 500.0f, 400.0f, 0.3f, 0.0f, 2);
    sceneFrame = 400;
    pool->e.alpha[0] = 0;
    // A fixed seed makes the update's draws repeatable. The 20-update cap ends the loop even if
    // the body were never freed.
    GameSrand(3);
    int n = 0;
    while (pool->e.kind[0] == 1010 && n < 20) {
        pool->Update();
        ++n;
    }
    EXPECT_LT(n, 20);
    EXPECT_NE(pool->e.kind[0], 1010);
    // Freeing the body does not free its engine part at index 1.
    EXPECT_EQ(pool->e.kind[1], 1002) << "the engines outlive their body";
}

TEST_F(Efect4SceneKindsTest, TheFlashAddsItsGlareAndRingExactlyOnce) {
    pool->AddEntry(2001, 400.0f, 300.0f, 1.0f, 0.0f, -1);
    int adds = 0;
    int freedAt = -1;
    // The flash's alpha falls from 192 by 4 each update. On the 36th update it reaches 48, and
    // that pass adds the glare and the ring; the flash itself is freed on the 44th.
    for (int n = 1; n <= 60 && freedAt < 0; ++n) {
        const int before = Live();
        pool->Update();
        if (Live() > before) {
            ++adds;
            EXPECT_EQ(n, 36) << "alpha 192 - 4 * 36 = 48";
        }
        if (pool->e.kind[0] != 2001) {
            freedAt = n;
        }
    }
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(freedAt, 44);
    const int glare = IndexOf(2002), ring = IndexOf(2000);
    ASSERT_GE(glare, 0);
    ASSERT_GE(ring, 0);
    EXPECT_LT(glare, ring) << "the glare first";
    EXPECT_EQ(pool->e.textureSlot[glare], 18);
    EXPECT_EQ(pool->e.green[ring], 192);
    EXPECT_EQ(pool->e.blue[ring], 0);
    // The ring rises over everything on the frame it passes 8.
    while (pool->e.scaleX[ring] <= 8.0f) {
        EXPECT_EQ(pool->e.drawLayer[ring], 0);
        pool->Update();
    }
    EXPECT_EQ(pool->e.drawLayer[ring], 50);
    EXPECT_NE(UpdatesUntilFree(pool, ring, 1000), -1);
    // By the time the ring is freed, the glare is gone too.
    EXPECT_EQ(pool->e.kind[glare], 9999);
}

TEST_F(Efect4SceneKindsTest, ANamePlateBlinksItsCountThenStaysLit) {
    struct Case {
        int32_t link;
        int blinks;
    } cases[] = {{14, 9}, {15, 19}, {3, 4}};
    forwardSpeed = 0.5f;
    // The plate's cell row is 32 × link; link 14, for example, reads from srcTop 448. While mode
    // is −1 each blink takes 32 frames, and links 14, 15 and 3 blink 9, 19 and 4 times.
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(3000, 192.0f, 488.0f, 2.0f, 0.0f, c.link);
        EXPECT_EQ(pool->e.srcTop[0], 32.0f * static_cast<float>(c.link));
        EXPECT_EQ(pool->e.red[0], 192);
        int blinks = 0, frames = 0;
        while (pool->e.mode[0] == -1 && frames < 2000) {
            const int32_t before = pool->e.alpha[0];
            pool->Update();
            ++frames;
            blinks += pool->e.alpha[0] > before ? 1 : 0;
        }
        EXPECT_EQ(blinks, c.blinks) << c.link;
        EXPECT_EQ(frames, 32 * c.blinks) << c.link;
        for (int n = 0; n < 50; ++n) {
            pool->Update();
        }
        EXPECT_EQ(pool->e.alpha[0], 255) << c.link;
        // The plate scrolls up by forwardSpeed every update, blinking or not. For link 14 that is
        // 488 − 0.5 × (288 + 50) = 319.
        EXPECT_FLOAT_EQ(pool->e.drawY[0], 488.0f - 0.5f * static_cast<float>(frames + 50))
            << "rolls with the scroll";
    }
}

TEST_F(Efect4SceneKindsTest, DriftersLayerBySizeAndStepTheirFourCells) {
    struct Case {
        float scale;
        int32_t layer;
    } cases[] = {{0.2f, 0}, {0.35f, 1}, {0.69f, 4}, {0.7f, 5}, {1.19f, 9}, {1.2f, 2}, {2.0f, 2}};
    // Below scale 1.2 the layers fit (scale − 0.2) × 10 truncated: 0.69 gives 4.9, hence 4, and
    // 0.7 gives 5. From 1.2 upward the layer is 2.
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(1020, 300.0f, 100.0f, c.scale, 0.25f, 2);
        EXPECT_EQ(pool->e.drawLayer[0], c.layer) << c.scale;
    }
    pool->ResetPool();
    const std::vector<int32_t> d = Draws(5, 2);
    pool->AddEntry(1020, 300.0f, 100.0f, 0.6f, 0.25f, 2);
    EXPECT_EQ(pool->e.animTimer[0], d[0] % 12);
    EXPECT_EQ(pool->e.animFrame[0], d[1] % 3);
    // Starting from the fourth cell with its timer at 0, thirteen updates wrap the cell back to 0,
    // whose srcLeft is 0.
    pool->e.animTimer[0] = 0;
    pool->e.animFrame[0] = 3;
    for (int n = 0; n < 13; ++n) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.animFrame[0], 0) << "after the fourth cell back to the first";
    EXPECT_EQ(pool->e.srcLeft[0], 0.0f);
    // A drifter moves scale / 15 in x and scale / 10 in y each update: 13 × 0.6 / 15 = 0.52 and 13
    // × 0.6 / 10 = 0.78.
    EXPECT_NEAR(pool->e.drawX[0], 300.0f + 13 * 0.6f / 15.0f, 1e-3);
    EXPECT_NEAR(pool->e.drawY[0], 100.0f + 13 * 0.6f / 10.0f, 1e-3);
}

TEST_F(Efect4SceneKindsTest, APartAddedWithALinkOutsideThePoolFreesItselfAtItsStep) {
    // Each link lies outside slots 0 to 399. Both parts free themselves on their first update, and
    // since they were the top entries usedCount falls back to 0.
    for (int32_t link : {-1, 400, 100000}) {
        pool->ResetPool();
        pool->AddEntry(1001, 300.0f, 100.0f, 1.0f, 0.0f, link);
        pool->AddEntry(1039, 300.0f, 100.0f, 1.0f, 0.0f, link);
        EXPECT_EQ(Live(), 2);
        pool->Update();
        EXPECT_EQ(Live(), 0) << link;
        EXPECT_EQ(pool->usedCount(), 0);
    }
    // A flash or a label that takes no body keeps its -1.
    pool->ResetPool();
    // Kind 4000 takes no body, so its −1 link does not free it.
    pool->AddEntry(4000, 192.0f, 352.0f, 1.5f, 0.0f, -1);
    pool->Update();
    EXPECT_EQ(Live(), 1);
}

TEST_F(Efect4SceneKindsTest, AFullPoolDropsTheLastPartsAndTheBodyStandsAlone) {
    // 398 labels fill slots 0 to 397. That leaves the body at 398 and its wake at 399, and the
    // engines find no room.
    for (int n = 0; n < Efect4::kEntries - 2; ++n) {
        pool->AddEntry(4000, 100.0f, 100.0f, 1.0f, 0.0f, -1);
    }
    pool->AddEntry(1000, 562.0f, 434.0f, 2.0f, 0.0f, 11);
    EXPECT_EQ(pool->e.kind[398], 1000);
    EXPECT_EQ(pool->e.kind[399], 1001);
    EXPECT_EQ(IndexOf(1002), -1);
    // From frame 300 the body burns, but every blast it tries is dropped for lack of room. The
    // draw pass below then runs over a completely full pool.
    sceneFrame = 300;
    for (int n = 0; n < 20; ++n) {
        pool->Update(); // bursts find no room either
    }
    EXPECT_EQ(IndexOf(1500), -1);
    sprite->Begin();
    pool->Draw(sprite.get());
    sprite->End();
}

TEST_F(Efect4SceneKindsTest, PanelSpritesTakeTheirCellsLinksAndScales) {
    struct Case {
        int32_t kind;
        float scale;
        int32_t link;
        float left, top, right, bottom;
        int32_t alpha, layer, mode;
        float scaleX, scaleY;
        int32_t frame;
    } cases[] = {
        {9000, 1.2f, -1, 0, 0, 256, 256, 128, 4, -1, 2.2f, 2.2f, 0},
        {9003, 1.0f, -1, 0, 0, 256, 256, 128, 4, -1, 4.0f, 4.0f, 0},
        {9006, 1.0f, -1, 0, 384, 64, 448, 255, 4, 5, 0.5f, 0.5f, 0},
        {9007, 1.0f, 1, 128, 480, 240, 512, 255, 4, 5, 1.0f, 1.0f, 1},
        {9010, 1.0f, -1, 64, 384, 96, 416, 192, 3, 5, 1.0f, 1.0f, 0},
        {9010, 1.0f, 9999, 160, 384, 192, 416, 192, 3, 5, 1.25f, 1.25f, 0},
        {9011, 1.0f, -1, 64, 384, 96, 416, 192, 4, 5, 1.0f, 1.0f, 0},
        {9020, 1.0f, 3, 0, 496, 112, 512, 192, 4, 5, 1.0f, 1.0f, 3},
        {9025, 1.0f, 1, 240, 464, 320, 480, 192, 4, 5, 1.0f, 1.0f, 1},
        {9030, 1.0f, 0, 128, 416, 160, 448, 192, 4, 5, 1.0f, 1.0f, 0},
        {9800, 1.2f, -1, 128, 256, 256, 384, 192, 5, -1, 1.0f, 1.0f, 0},
        {9990, 1.0f, -1, 96, 416, 128, 448, 255, 0, -1, 1.0f, 30.0f, 0},
        {9991, 1.0f, -1, 64, 416, 96, 448, 255, 0, -1, 40.0f, 1.0f, 0},
        {9992, 6.0f, 0, 224, 416, 256, 448, 255, 0, 5, 6.0f, 1.0f, 0},
        {9993, 1.5f, 0, 320, 480, 384, 512, 255, 10, -1, 1.5f, 1.5f, 0},
    };
    // Every panel kind uses texture slot 22 and the teal 0, 167, 153, and keeps the given angle
    // and point. The scales differ by kind: 9000 at 1.2 becomes 2.2, 9003 becomes 4, 9990 and 9991
    // stretch one axis to 30 or 40, and 9992 applies the caller's scale to x only. A 9010 with
    // link 9999 moves its cell 96 px right and grows to 1.25. For 9007, 9020 and 9025, frame
    // copies the link.
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(c.kind, 700.0f, 384.0f, c.scale, 0.3f, c.link);
        EXPECT_EQ(pool->e.textureSlot[0], 22) << c.kind;
        EXPECT_EQ(pool->e.srcLeft[0], c.left) << c.kind << " " << c.link;
        EXPECT_EQ(pool->e.srcTop[0], c.top) << c.kind << " " << c.link;
        EXPECT_EQ(pool->e.srcRight[0], c.right) << c.kind << " " << c.link;
        EXPECT_EQ(pool->e.srcBottom[0], c.bottom) << c.kind << " " << c.link;
        EXPECT_EQ(pool->e.alpha[0], c.alpha) << c.kind;
        EXPECT_EQ(pool->e.drawLayer[0], c.layer) << c.kind;
        EXPECT_EQ(pool->e.mode[0], c.mode) << c.kind;
        EXPECT_EQ(pool->e.scaleX[0], c.scaleX) << c.kind;
        EXPECT_EQ(pool->e.scaleY[0], c.scaleY) << c.kind;
        EXPECT_EQ(pool->e.frame[0], c.frame) << c.kind;
        EXPECT_EQ(pool->e.angle[0], 0.3f) << c.kind;
        EXPECT_EQ(pool->e.drawX[0], 700.0f) << c.kind;
        EXPECT_EQ(pool->e.red[0], 0) << "teal";
        EXPECT_EQ(pool->e.green[0], 167);
        EXPECT_EQ(pool->e.blue[0], 153);
    }
}

TEST_F(Efect4SceneKindsTest, TheGroupSlidesWithTheDiscUntilBothStopsAreReached) {
    pool->screenX = pool->screenY = 0.0f;
    pool->AddEntry(9000, 512.0f, 384.0f, 1.2f, 0.0f, -1);
    pool->AddEntry(9030, 300.0f, 200.0f, 1.0f, 0.0f, 0);
    // For frames 0 to 120 the disc (9000) makes no one slide, and the member keeps its point.
    for (sceneFrame = 0; sceneFrame <= 120; ++sceneFrame) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.drawX[1], 300.0f);
    EXPECT_EQ(pool->e.drawY[1], 200.0f);
    for (; sceneFrame < 1000; ++sceneFrame) {
        pool->Update();
    }
    // By frame 999 the shared offset has passed −306 in x and +174 in y and stopped there. The
    // member's point moves with it: 300 − 306 = −6 and 200 + 174 = 374.
    EXPECT_NEAR(pool->e.drawX[1], -6.0f, 1.1f);
    EXPECT_NEAR(pool->e.drawY[1], 374.0f, 0.7f);
    EXPECT_LE(pool->screenX, -306.0f);
    EXPECT_GE(pool->screenY, 174.0f);
    EXPECT_EQ(pool->e.drawX[0], 512.0f) << "the disc stays";
    // The loops run 121 + 879 = 1000 updates at 0.01 rad each, which gives 10 rad.
    EXPECT_NEAR(pool->e.angle[0], 0.01f * 1000.0f, 0.01f) << "and turns";
    const float x = pool->screenX, y = pool->screenY;
    pool->ResetPool();
    EXPECT_EQ(pool->screenX, x) << "the reset leaves the offset";
    EXPECT_EQ(pool->screenY, y);
    // Without a disc nothing slides.
    pool->AddEntry(9030, 300.0f, 200.0f, 1.0f, 0.0f, 0);
    // With no disc in the pool, an update leaves the offset alone.
    pool->Update();
    EXPECT_EQ(pool->screenX, x);
}

TEST_F(Efect4SceneKindsTest, PulsesAndTheTargetMarksFadeAsTheyShould) {
    pool->AddEntry(9006, 124.0f, 384.0f, 1.0f, 0.0f, -1);
    pool->AddEntry(9011, 820.0f, 210.0f, 1.0f, 0.0f, -1);
    pool->AddEntry(9035, 300.0f, 384.0f, 2.4f, 0.0f, 0);
    std::vector<int> restarts, contactRestarts;
    int fades = 0;
    // Kind 9006 comes back to alpha 255 and scale 0.5 every 64 updates. Kind 9011 starts its first
    // fade from 192, so it first returns on update 49 and then every 64. The 9035 mark brightens 4
    // times and then holds at 192.
    for (int n = 1; n <= 200; ++n) {
        const int32_t markBefore = pool->e.alpha[2];
        pool->Update();
        if (pool->e.alpha[0] == 255) {
            restarts.push_back(n);
            EXPECT_FLOAT_EQ(pool->e.scaleX[0], 0.5f);
        }
        if (pool->e.alpha[1] == 255) {
            contactRestarts.push_back(n);
            EXPECT_FLOAT_EQ(pool->e.scaleX[1], 1.0f);
        }
        fades += pool->e.alpha[2] > markBefore ? 1 : 0;
    }
    EXPECT_EQ(restarts, (std::vector<int>{64, 128, 192})) << "a pulse every 64 frames";
    EXPECT_EQ(contactRestarts, (std::vector<int>{49, 113, 177})) << "from 192 the first time";
    EXPECT_EQ(fades, 4);
    EXPECT_EQ(pool->e.alpha[2], 192) << "then the mark stays";
}

} // namespace

} // namespace Efect4SceneKindsTest_file
