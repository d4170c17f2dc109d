// The pool's draw: culling, layers, the colour of a hit, the shadow, the jet cell and the spawn sign.
#include <gtest/gtest.h>

#include "enemies/h/EnemyHFixture.h"
#include "text/TextFixtures.h"

namespace EnemyHDrawTest_file {

using namespace enemyh_test;

namespace {

class EnemyHDrawTest : public EnemyHTestBase {
  public:
    // Slots 2 and 17 get 512x512 textures, so Source(r, 512, 512) turns each draw's texture
    // coordinates back into pixels. Slot 17 is the texture the spawn sign is expected to come
    // from.
    void SetUp() override {
        EnemyHTestBase::SetUp();
        probe.GiveSlot(2, 512, 512);
        probe.GiveSlot(17, 512, 512);
    }
    // A plain entry on the screen at (x, y), drawn without shadow.
    int32_t At(int32_t kind, float x, float y) {
        // Put places the entry at the camera. Both the sprite and the box coordinates are then
        // overwritten, so the entry sits at (x, y) whichever pair the draw reads.
        const int32_t i = Put(kind, 0, 0);
        pool->e.spriteX[i] = pool->e.boxX[i] = x;
        pool->e.spriteY[i] = pool->e.boxY[i] = y;
        // Shadow mode 0 leaves one draw per visible entry. The culling and layer tests count on
        // that.
        pool->e.shadowMode[i] = 0;
        return i;
    }
    // Records each sprite draw: its texture, its first quad's colour and its corners.
    texttest::DrawProbe probe;
};

// Each row puts one entry just past the field's right edge. Kind 40 is still drawn 63 px out but
// culled at 64. Kind 2130 is kept at 191, kind 2131 is culled at 192, and kind 1550 is still drawn
// 150 px out.
TEST_F(EnemyHDrawTest, EntriesAreCulledByTheirKindsMargin) {
    struct Case {
        int32_t kind;
        float beyond;
        int draws;
    } cases[] = {{40, 63.0f, 1}, {40, 64.0f, 0}, {2130, 191.0f, 1}, {2131, 192.0f, 0}, {1550, 150.0f, 1}};
    for (const Case& c : cases) {
        // Emptying the pool each round leaves the single new entry as the only thing that can be
        // counted.
        pool->ResetPool();
        At(c.kind, fieldRight + c.beyond, 300.0f);
        drawCount = 0;
        // The sprite is null here, so the draws are read from drawCount rather than from the
        // probe.
        pool->Draw(nullptr);
        EXPECT_EQ(drawCount, c.draws) << c.kind << " at " << c.beyond;
    }
}

// The source rectangle is 32 px wide (64..96), and scale 2 makes it 64 px on screen, centred on
// the entry. Alpha 128 becomes the top byte 0x80 and colorR 10 becomes 0x0A, giving 0x800AFFFF.
TEST_F(EnemyHDrawTest, TheSpriteSitsOnItsCentreScaledAndRedWhenHit) {
    const int32_t i = At(40, 300.0f, 200.0f);
    pool->e.srcLeft[i] = 64.0f;
    pool->e.srcTop[i] = 128.0f;
    pool->e.srcRight[i] = 96.0f;
    pool->e.srcBottom[i] = 160.0f;
    pool->e.scaleX[i] = pool->e.scaleY[i] = 2.0f;
    pool->e.alpha[i] = 128;
    pool->e.colorR[i] = 10;
    probe.Clear();
    pool->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 1u);
    const auto& r = probe.Log()[0];
    EXPECT_NEAR(texttest::DrawProbe::Centre(r).x, 300.0f, 1e-3);
    EXPECT_NEAR(texttest::DrawProbe::Centre(r).y, 200.0f, 1e-3);
    EXPECT_NEAR(texttest::DrawProbe::Size(r).x, 64.0f, 1e-3);
    EXPECT_EQ(r.firstQuad.color, 0x800AFFFFu);
    const platform::RectI src = texttest::DrawProbe::Source(r, 512, 512);
    EXPECT_EQ(src.left, 64);
    EXPECT_EQ(src.top, 128);
    // State 3 replaces the entry's own colour and alpha with opaque red.
    pool->e.state[i] = 3;
    probe.Clear();
    pool->Draw(probe.Sprite());
    EXPECT_EQ(probe.Log()[0].firstQuad.color, 0xFFFF0000u);
}

// The first entry is raised to layer 1, so it is drawn last even though its index is lowest. The
// two entries on layer 0 keep their index order.
TEST_F(EnemyHDrawTest, LowerLayersAndLowerIndicesGoUnderneath) {
    const int32_t top = At(40, 100.0f, 100.0f);
    pool->e.drawLayer[top] = 1;
    At(40, 200.0f, 100.0f);
    At(40, 300.0f, 100.0f);
    probe.Clear();
    pool->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 3u);
    EXPECT_NEAR(texttest::DrawProbe::Centre(probe.Log()[0]).x, 200.0f, 1e-3);
    EXPECT_NEAR(texttest::DrawProbe::Centre(probe.Log()[1]).x, 300.0f, 1e-3);
    EXPECT_NEAR(texttest::DrawProbe::Centre(probe.Log()[2]).x, 100.0f, 1e-3);
}

// flameMode 14 adds a jet draw under the sprite. subState 43 with ringAlpha 100 adds the sign on
// top, so there are three draws. Frame 7 is odd, so the jet is drawn at half opacity.
TEST_F(EnemyHDrawTest, TheJetCellUnderneathAndTheSpawnSignOnTop) {
    sceneFrame = 7;
    const int32_t i = At(40, 300.0f, 300.0f);
    pool->e.flameMode[i] = 14;
    pool->e.subState[i] = 43;
    pool->e.ringAlpha[i] = 100;
    pool->e.hitLayer[i] = 77;
    pool->e.scaleX[i] = pool->e.scaleY[i] = 1.0f;
    probe.Clear();
    pool->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 3u);
    const auto& jet = probe.Log()[0];
    EXPECT_EQ(jet.firstQuad.color, 0x80FFFFFFu) << "an odd frame: opacity 128";
    // 300 - 28 = 272 on screen, with the scale at 1.
    EXPECT_NEAR(texttest::DrawProbe::Centre(jet).y, 272.0f, 1e-3) << "28 px toward the sprite's top";
    EXPECT_EQ(texttest::DrawProbe::Source(jet, 512, 512).left, 32);
    const auto& sign = probe.Log()[2];
    EXPECT_EQ(sign.texture, textureSlots[17]);
    // The sign's alpha byte 0x64 is the ringAlpha of 100.
    EXPECT_EQ(sign.firstQuad.color, 0x64FFFFFFu);
    EXPECT_NEAR(texttest::DrawProbe::Centre(sign).x, 300.0f, 1e-3);
}

// Style 6 moves the shadow 64 px along x, and style 11 moves it 8 px. Style 2 moves it 64 px and
// also draws it at 0.4 of the 32 px sprite, which is 12.8 px. In every style the shadow stays at
// the sprite's y.
TEST_F(EnemyHDrawTest, TheShadowFallsAlongTheViewsXAxis) {
    struct Case {
        int32_t style;
        float dx, size;
    } cases[] = {{6, 64.0f, 32.0f}, {11, 8.0f, 32.0f}, {2, 64.0f, 0.4f * 32.0f}};
    for (const Case& c : cases) {
        pool->ResetPool();
        const int32_t i = At(40, 300.0f, 300.0f);
        pool->e.srcRight[i] = 32.0f;
        pool->e.srcBottom[i] = 32.0f;
        pool->e.scaleX[i] = pool->e.scaleY[i] = pool->e.targetScale[i] = 1.0f;
        pool->e.alpha[i] = 255;
        pool->e.shadowMode[i] = c.style;
        probe.Clear();
        pool->Draw(probe.Sprite());
        ASSERT_EQ(probe.Log().size(), 2u) << c.style;
        const auto& shadow = probe.Log()[0];
        // The sprite's alpha is 255, and a third of that is 85, or 0x55.
        EXPECT_EQ(shadow.firstQuad.color, 0x55000000u) << "black at a third of the opacity";
        EXPECT_NEAR(texttest::DrawProbe::Centre(shadow).x, 300.0f + c.dx, 1e-3) << c.style;
        EXPECT_NEAR(texttest::DrawProbe::Centre(shadow).y, 300.0f, 1e-3) << c.style;
        EXPECT_NEAR(texttest::DrawProbe::Size(shadow).x, c.size, 1e-3) << c.style;
    }
}

// With no entries, neither the draw counter nor the probe sees anything.
TEST_F(EnemyHDrawTest, AnEmptyPoolDrawsNothing) {
    drawCount = 0;
    pool->Draw(probe.Sprite());
    EXPECT_EQ(drawCount, 0);
    EXPECT_TRUE(probe.Log().empty());
}

} // namespace

} // namespace EnemyHDrawTest_file
