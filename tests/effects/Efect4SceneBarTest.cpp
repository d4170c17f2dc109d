// The bars that frame every story scene: one black texel of the shared sheet stretched over the
// top and the bottom 160 px, drawn over the scene's other entries, growing only at the end of the
// ending's last scene.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "effects/Efect4.h"

namespace Efect4SceneBarTest_file {

namespace {

class Efect4SceneBarTest : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        pool = CreateTask<Efect4>(0.9951f);
    }
    Efect4* pool = nullptr;
};

TEST_F(Efect4SceneBarTest, ABarIsOneWhiteTexelStretchedOverTheScreenWidth) {
    pool->e.mode[1] = 5; // what an earlier occupant of the slot left
    pool->AddEntry(9998, 512.0f, 80.0f, 1.0f, 0.0f, -1);
    pool->AddEntry(9998, 512.0f, 688.0f, 1.0f, 0.0f, -1);
    for (int i : {0, 1}) {
        EXPECT_EQ(pool->e.textureSlot[i], 0);
        EXPECT_EQ(pool->e.srcLeft[i], 8.0f);
        EXPECT_EQ(pool->e.srcTop[i], 500.0f);
        EXPECT_EQ(pool->e.srcRight[i], 9.0f);
        EXPECT_EQ(pool->e.srcBottom[i], 501.0f);
        EXPECT_EQ(pool->e.scaleX[i], 1280.0f);
        EXPECT_EQ(pool->e.scaleY[i], 160.0f);
        EXPECT_EQ(pool->e.alpha[i], 255);
        EXPECT_EQ(pool->e.drawLayer[i], 98);
        EXPECT_EQ(pool->e.red[i], 255) << "white, not the panel teal";
        EXPECT_EQ(pool->e.green[i], 255);
        EXPECT_EQ(pool->e.blue[i], 255);
        EXPECT_EQ(pool->e.drawX[i], 512.0f);
    }
    EXPECT_EQ(pool->e.drawY[0], 80.0f);
    EXPECT_EQ(pool->e.drawY[1], 688.0f);
    EXPECT_EQ(pool->e.mode[0], 1) << "a fresh slot's mode";
    EXPECT_EQ(pool->e.mode[1], 5) << "the mode is left as the slot holds it";

    // 1280 x 160 about its point, opaque white.
    sprite->Begin();
    pool->Draw(sprite.get());
    sprite->End();
    ASSERT_EQ(graphics.DrawLog().size(), 1u) << "one sheet: the two bars go in one batch";
    EXPECT_EQ(graphics.DrawLog()[0].quadCount, 2u);
    const platform::SpriteQuad& q = graphics.DrawLog()[0].firstQuad;
    EXPECT_NEAR(q.pos[2].x - q.pos[0].x, 1280.0f, 0.5f);
    EXPECT_NEAR(q.pos[2].y - q.pos[0].y, 160.0f, 0.5f);
    EXPECT_NEAR((q.pos[0].y + q.pos[2].y) / 2.0f, 80.0f, 0.5f);
    EXPECT_EQ(q.color, 0xFFFFFFFFu);
}

TEST_F(Efect4SceneBarTest, BarsGrowOnlyLateInTheEndingsLastScene) {
    struct Case {
        int32_t stage;
        int32_t frame;
        float scaleY; // after one update
    } cases[] = {
        {9997, 18101, 160.7f}, {9997, 18100, 160.0f}, {9996, 30000, 160.0f},
        {9999, 18101, 160.0f}, {9997, -1, 160.7f}, // the frame is compared unsigned
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->AddEntry(9998, 512.0f, 80.0f, 1.0f, 0.0f, -1);
        stageId = c.stage;
        sceneFrame = c.frame;
        pool->Update();
        EXPECT_FLOAT_EQ(pool->e.scaleY[0], c.scaleY) << c.stage << " at " << c.frame;
        EXPECT_EQ(pool->e.scaleX[0], 1280.0f);
    }
}

} // namespace

} // namespace Efect4SceneBarTest_file
