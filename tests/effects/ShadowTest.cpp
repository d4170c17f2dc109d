/*
 * Checks the Shadow pool, in which each entry follows an owner named by a source code and an id: a
 * boss by its serial, or an entry of an enemy pool by its index. Register adds an entry at a fixed
 * point with scale 1. Each Update copies the owner's position, offset 64 to the right, along with
 * its turn, its scale and a reduced alpha, or frees the entry by setting its owner to 9999 once
 * the owner is gone. MakeBoss gives bosses different x and y scales, so the test can tell which
 * scale was copied. The stage-3 test adds a tile stage and an effect pool, because in that stage
 * shadows are hidden or shown depending on what lies beneath them.
 */
#include "effects/Shadow.h"

#include "EffectFixture.h"
#include "bosses/Boss.h"
#include "effects/Efect1.h"
#include "effects/StageTiles.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/z/EnemyZ.h"

namespace ShadowTest_file {

namespace {

class ShadowTest : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        shadows = CreateTask<Shadow>(0.45f);
    }
    void Register(int32_t code, int32_t owner) {
        // Each entry starts at the world point for screen (400, 300) with scale 1, and its source
        // rectangle has a left edge of 0.
        shadows->AddEntry(code, owner, WorldX(400), WorldY(300), 1.0f, 1.0f, 0.0f, 2, 0, 32, 0, 32);
    }
    Boss* MakeBoss(int32_t serial, float x, int32_t alpha) {
        Boss* b = CreateTask<Boss>(0.5f);
        b->serial = serial;
        b->worldX = x;
        b->worldY = WorldY(300);
        b->alpha = alpha;
        b->scaleX = 0.8f;
        b->scaleY = 0.6f;
        return b;
    }
    Shadow* shadows = nullptr;
};

TEST_F(ShadowTest, FinalStageEntriesFollowTheirOwnPoolNotTheEnemyLEntryAtTheSameIndex) {
    EnemyL* small = CreateTask<EnemyL>(0.4f);
    EnemyZ* floor = CreateTask<EnemyZ>(0.41f);
    // Index 3 is live in both EnemyL and EnemyZ, so a shadow that read the wrong pool would land
    // at 164 instead of 564.
    small->e.kind[3] = 10;
    small->e.worldX[3] = WorldX(100);
    floor->e.kind[3] = 700;
    floor->e.worldX[3] = WorldX(500);
    floor->e.worldY[3] = WorldY(200);
    floor->e.scaleX[3] = 0.9f;
    Register(Shadow::kSourceEnemyZ, 3);
    shadows->Update();
    EXPECT_FLOAT_EQ(shadows->e.worldX[0], WorldX(564));
    EXPECT_FLOAT_EQ(shadows->e.worldY[0], WorldY(200));
    EXPECT_FLOAT_EQ(shadows->e.scaleX[0], 0.9f);
    // A shadow whose owner is in EnemyZ gets alpha 64.
    EXPECT_EQ(shadows->e.alpha[0], 64);
    floor->e.kind[3] = 9999; // the floor entry goes; the EnemyL entry 3 still lives
    shadows->Update();
    // The shadow is freed even though EnemyL entry 3 is still live.
    EXPECT_EQ(shadows->e.ownerId[0], 9999);
}

TEST_F(ShadowTest, AShadowCopiesItsOwnersTurnScaleAndAQuarterOfItsAlpha) {
    struct Case {
        int32_t bossAlpha, shadowAlpha;
    } cases[] = {{255, 63}, {3, 0}, {128, 32}};
    for (const Case& c : cases) {
        Boss* boss = MakeBoss(7, WorldX(300), c.bossAlpha);
        boss->angle = 1.25f;
        Register(Shadow::kSourceBoss, 7);
        shadows->Update();
        // The owner's alpha is divided by 4 and truncated: 255 gives 63, 128 gives 32 and 3 gives
        // 0.
        EXPECT_EQ(shadows->e.alpha[0], c.shadowAlpha);
        EXPECT_FLOAT_EQ(shadows->e.angle[0], 1.25f);
        EXPECT_FLOAT_EQ(shadows->e.scaleX[0], 0.8f);
        EXPECT_FLOAT_EQ(shadows->e.worldX[0], WorldX(364));
        DeleteTask(boss);
        shadows->Update(); // owner gone: freed
        EXPECT_EQ(shadows->usedCount(), 0);
    }
}

TEST_F(ShadowTest, SmallEnemiesOfTheLaterStagesCastHalfSizeShadows) {
    EnemyH* pool = CreateTask<EnemyH>(0.4f);
    // EnemyH kind 5 casts a shadow at half its owner's 0.75, which is 0.375 on both axes.
    pool->e.kind[0] = 5;
    pool->e.scaleX[0] = pool->e.scaleY[0] = 0.75f;
    Register(Shadow::kSourceEnemyH, 0);
    shadows->Update();
    EXPECT_FLOAT_EQ(shadows->e.scaleX[0], 0.375f);
    EXPECT_FLOAT_EQ(shadows->e.scaleY[0], 0.375f);
}

TEST_F(ShadowTest, WhenTwoOwnersGoTogetherTheSecondShadowIsFreedAFrameLater) {
    EnemyL* pool = CreateTask<EnemyL>(0.4f);
    pool->e.kind[0] = pool->e.kind[1] = 10;
    Register(Shadow::kSourceEnemyL, 0);
    Register(Shadow::kSourceEnemyL, 1);
    shadows->Update();
    // Both owners vanish at once; one update frees only the first shadow, and the second keeps
    // owner id 1 until the next update.
    pool->e.kind[0] = pool->e.kind[1] = 9999;
    shadows->Update();
    EXPECT_EQ(shadows->e.ownerId[0], 9999);
    EXPECT_EQ(shadows->e.ownerId[1], 1);
    shadows->Update();
    EXPECT_EQ(shadows->e.ownerId[1], 9999);
    EXPECT_EQ(shadows->usedCount(), 0);
}

TEST_F(ShadowTest, AFullPoolDropsANewShadow) {
    for (int i = 0; i < Shadow::kEntries; ++i) {
        // Distinct ids under source 99 fill every slot; the count after the overflow shows that
        // kEntries is 400.
        Register(99, i);
    }
    // The extra entry is dropped without error, and no slot holds its owner 1234.
    Register(99, 1234);
    EXPECT_EQ(shadows->usedCount(), 400);
    for (int i = 0; i < Shadow::kEntries; ++i) {
        ASSERT_NE(shadows->e.ownerId[i], 1234);
    }
}

TEST_F(ShadowTest, TheRectangleSetterReachesEveryShadowOfThatIdWhateverItsSource) {
    Register(Shadow::kSourceBoss, 7);
    Register(Shadow::kSourceEnemyL, 7);
    Register(Shadow::kSourceEnemyL, 8);
    // Entries are matched by owner id alone: the boss entry and the EnemyL entry with id 7 both
    // change, while id 8 keeps its left edge of 0.
    shadows->SetSourceRect(7, 64, 128, 32, 96);
    for (int i : {0, 1}) {
        EXPECT_EQ(shadows->e.srcLeft[i], 64.0f);
        EXPECT_EQ(shadows->e.srcRight[i], 128.0f);
        EXPECT_EQ(shadows->e.srcTop[i], 32.0f);
        EXPECT_EQ(shadows->e.srcBottom[i], 96.0f);
    }
    EXPECT_EQ(shadows->e.srcLeft[2], 0.0f);
}

TEST_F(ShadowTest, InStageThreeShadowsStayPutShrinkAndHideOverCover) {
    stageId = 3;
    // With the tile stage's cell set to 63 the shadow is hidden, shown by drawFlag -1 and no draw.
    CreateTask<FixedTileStage>(0.2f)->cell = 63;
    MakeBoss(5, WorldX(700), 255)->scaleX = 1.0f;
    Register(Shadow::kSourceBoss, 5);
    // In stage 3 the shadow keeps the point set here instead of following the boss at 700, and its
    // scale is 0.4 of the boss's 1.0.
    shadows->SetPosition(5, WorldX(200), WorldY(200));
    shadows->Update();
    EXPECT_FLOAT_EQ(shadows->e.worldX[0], WorldX(200));
    EXPECT_FLOAT_EQ(shadows->e.scaleX[0], 0.4f);
    EXPECT_EQ(shadows->e.drawFlag[0], -1);
    shadows->Draw(sprite.get());
    EXPECT_EQ(drawCount, 0);
    // A solid obstacle under the shadow shows it again.
    Efect1* effects = CreateTask<Efect1>(0.3f);
    // An Efect1 entry of kind 5 at the shadow's screen point (200, 200) sets drawFlag back to 1.
    effects->AddEntry(5, 0, 0, 1.0f, 0.0f, 1.0f, -1, 0);
    effects->e.screenX[0] = 200.0f;
    effects->e.screenY[0] = 200.0f;
    shadows->Update();
    EXPECT_EQ(shadows->e.drawFlag[0], 1);
    shadows->Draw(sprite.get());
    EXPECT_EQ(drawCount, 1);
    // The shadow is drawn in black at alpha 0x3F, which is 63, a quarter of the boss's 255.
    EXPECT_EQ(graphics.DrawLog().back().firstQuad.color, 0x3F000000u);
}

TEST_F(ShadowTest, AReusedEnemyLIndexIsFollowedByItsNewEnemy) {
    EnemyL* pool = CreateTask<EnemyL>(0.4f);
    pool->e.kind[2] = 10;
    pool->e.worldX[2] = WorldX(100);
    Register(Shadow::kSourceEnemyL, 2);
    shadows->Update();
    // Only the index is followed, so a new enemy at index 2 is tracked without the shadow being
    // freed in between.
    pool->e.kind[2] = 20; // replaced within one frame
    pool->e.worldX[2] = WorldX(600);
    shadows->Update();
    EXPECT_FLOAT_EQ(shadows->e.worldX[0], WorldX(664));
}

} // namespace

} // namespace ShadowTest_file
