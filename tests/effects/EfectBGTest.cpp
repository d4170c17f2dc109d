#include "effects/EfectBG.h"

#include <cmath>

#include "EffectFixture.h"
#include "effects/Efect1.h"
#include "effects/Efect4.h"

namespace EfectBGTest_file {

namespace {

class EfectBGTest : public EffectFixture {
  protected:
    EfectBG* Make(int32_t k, float priority = 0.2f) { return CreateTask<EfectBG>(priority, k); }
};

TEST_F(EfectBGTest, EachKindTakesItsPictureScaleAndAnchor) {
    struct Case {
        int32_t kind;
        int32_t slot;
        float sx, sy;
        float anchorX;
    } cases[] = {{3, 6, 2.5f, 2.5f, 0.0f},      {9, 6, 2.5f, 2.5f, 0.0f},
                 {13, 6, 2.5f, 2.5f, 0.0f},     {997, 8, 4.0f, 1.0f, 2560.0f},
                 {998, 9, 4.0f, 3.0f, 2560.0f}, {999, 6, 4.05f, 2.7f, 2560.0f}};
    for (const Case& c : cases) {
        EfectBG* bg = Make(c.kind);
        EXPECT_EQ(bg->groupId, TaskGroup::EfectBG);
        EXPECT_EQ(bg->textureSlot, c.slot) << c.kind;
        EXPECT_EQ(bg->layerScaleX, c.sx) << c.kind;
        EXPECT_EQ(bg->layerScaleY, c.sy) << c.kind;
        EXPECT_EQ(bg->screenX, c.anchorX) << c.kind;
        EXPECT_EQ(bg->worldX, 400.0f);
        EXPECT_EQ(bg->worldY, 384.0f);
        EXPECT_EQ(bg->brightness, 255);
        DeleteTask(bg);
    }
}

TEST_F(EfectBGTest, AFullViewPictureDimsToHalfOnceTheTargetsAreDone) {
    EfectBG* bg = Make(9);
    gamePhase = 10;
    for (int i = 0; i < 50; ++i) {
        bg->Update();
    }
    EXPECT_EQ(bg->brightness, 255);
    gamePhase = 11;
    bg->Update();
    EXPECT_EQ(bg->brightness, 254);
    for (int i = 0; i < 300; ++i) {
        bg->Update();
    }
    EXPECT_EQ(bg->brightness, 128);
    gamePhase = 12; // the boss is here: it stays dim
    bg->Update();
    EXPECT_EQ(bg->brightness, 128);
    bg->Draw(sprite.get());
    ASSERT_EQ(graphics.DrawLog().size(), 1u);
    EXPECT_EQ(graphics.DrawLog()[0].firstQuad.color, 0xFF808080u);
}

TEST_F(EfectBGTest, ThePulsingLayerRunsBetween96And255) {
    EfectBG* bg = Make(997);
    std::vector<int32_t> seen;
    for (int i = 0; i < 170; ++i) {
        bg->Update();
        seen.push_back(bg->brightness);
    }
    EXPECT_EQ(seen[0], 255); // brightening first, clamped at once
    EXPECT_EQ(seen[1], 253);
    // 255 - 2k reaches 97 at k = 79, then 96 (clamped), then up from 98.
    EXPECT_EQ(seen[79], 97);
    EXPECT_EQ(seen[80], 96);
    EXPECT_EQ(seen[81], 98);
    EXPECT_EQ(seen[159], 254);
    EXPECT_EQ(seen[160], 255);
    EXPECT_EQ(seen[161], 253);
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 96);
}

TEST_F(EfectBGTest, ADistantLayerSitsMidFieldAtTheAnchorAndMovesAgainstTheCamera) {
    EfectBG* bg = Make(998);
    cameraX = 2560.0f;
    cameraY = 3040.0f;
    bg->Update();
    EXPECT_NEAR(bg->worldX, 400.0f, 1e-3);
    EXPECT_NEAR(bg->worldY, 384.0f, 1e-3);
    cameraX = 1560.0f; // 1000 px left of the anchor
    bg->Update();
    EXPECT_NEAR(bg->worldX, 550.0f, 1e-3);
    EXPECT_NEAR(bg->worldY, 384.0f, 1e-3);
    viewAngle = 1.5707963f; // the offset turns with the view
    bg->Update();
    EXPECT_NEAR(bg->worldX, 400.0f, 1e-2);
    EXPECT_NEAR(bg->worldY, 534.0f, 1e-2);
}

TEST_F(EfectBGTest, ThePictureIsDrawnWholeScaledAndTurnedAboutItsCentre) {
    EfectBG* bg = Make(13);
    viewAngle = 0.3f;
    bg->Draw(sprite.get());
    ASSERT_EQ(graphics.DrawLog().size(), 1u);
    EXPECT_EQ(DrawnSlots(), std::vector<int>{6});
    // The quad spans 512 * 2.5 = 1280 px: its corners are 905 px from the centre.
    const auto& q = graphics.DrawLog()[0].firstQuad;
    const float dx = q.pos[0].x - 400.0f;
    const float dy = q.pos[0].y - 384.0f;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 640.0f * std::sqrt(2.0f), 1.0f);
}

TEST_F(EfectBGTest, TheLayersAreDrawnBeneathEverythingElseOfTheFrame) {
    // Built in the order a run builds them: the general pool first, the layer last, yet the
    // layer's lower priority puts it first in the draw pass.
    Efect4* general = CreateTask<Efect4>(0.798f);
    general->AddEntry(13, WorldX(400), WorldY(300), 1.0f, 0.0f, 0);
    Efect1* scenery = CreateTask<Efect1>(0.3f);
    scenery->AddEntry(3, WorldX(420), WorldY(300), 1.0f, 0.0f, 1.0f, -1, 0);
    Make(3, 0.198f);
    Make(999, 0.2001f);
    d3dSprite = sprite.get();
    DrawAllTasks();
    d3dSprite = nullptr;
    const std::vector<int> slots = DrawnSlots();
    ASSERT_GE(slots.size(), 4u);
    EXPECT_EQ(slots[0], 6);
    EXPECT_EQ(slots[1], 6);
    // Both first draws are the big pictures, not a small sprite that happens to use slot 6.
    for (int n = 0; n < 2; ++n) {
        const auto& q = graphics.DrawLog()[n].firstQuad;
        EXPECT_GT(std::fabs(q.pos[1].x - q.pos[0].x) + std::fabs(q.pos[1].y - q.pos[0].y), 1000.0f);
    }
    EXPECT_EQ(slots.back(), 4); // the general pool's blast comes last
}

TEST_F(EfectBGTest, TheLayersAreNotCountedAmongTheFramesSprites) {
    EfectBG* layer = Make(3, 0.198f);
    drawCount = 5;
    layer->Draw(sprite.get());
    EXPECT_EQ(drawCount, 5);
    EXPECT_EQ(graphics.DrawLog().size(), 1u); // it is still drawn
}

} // namespace

} // namespace EfectBGTest_file
