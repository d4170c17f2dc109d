// What a large enemy puts on the screen: colour of the hit flash, the pursuer's cell and the target
// marker beside it.
#include "enemies/m/EnemyMFixture.h"
#include "text/TextFixtures.h"

namespace enemym_test {
namespace EnemyMDrawTest_file {
namespace {

// Gives the probe 512 × 512 textures in slots 6 and 23, and captures what a single Draw call of
// one object emits.
class EnemyMDrawTest : public EnemyMTestBase {
  public:
    texttest::DrawProbe probe;
    void SetUp() override {
        EnemyMTestBase::SetUp();
        probe.GiveSlot(6, 512, 512);
        probe.GiveSlot(23, 512, 512);
    }
    std::vector<platform::NullGraphics::DrawRecord> Drawn(EnemyM* m) {
        // Cleared first, so the log holds only the records of this Draw, bracketed by its own
        // Begin and End.
        probe.Clear();
        std::vector<platform::NullGraphics::DrawRecord> out;
        probe.Sprite()->Begin();
        m->Draw(probe.Sprite());
        probe.Sprite()->End();
        for (const auto& r : probe.Log()) {
            out.push_back(r);
        }
        return out;
    }
};

TEST_F(EnemyMDrawTest, AHitFlashIsOpaqueRedEvenWhenTransparent) {
    EnemyM* m = Make(77, 50.0f, 0.0f);
    // No shadow and no target marker, so the last record is the object alone.
    m->shadowMode = 0.0f;
    m->targetMark = -1;
    m->scaleX = m->scaleY = 1.0f;
    m->alpha = 0;
    // State 3 is the hit flash, drawn opaque red even with alpha 0.
    m->state = 3;
    const auto log = Drawn(m);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().firstQuad.color, 0xFFFF0000u);
    const platform::Vec2 c = texttest::DrawProbe::Centre(log.back());
    // Centred at the view anchor plus the object's offset of 50 px from the camera.
    EXPECT_NEAR(c.x, viewAnchorX + 50.0f, 0.01f);
    EXPECT_NEAR(c.y, viewAnchorY, 0.01f);
    const platform::RectI src = texttest::DrawProbe::Source(log.back(), 512, 512);
    EXPECT_EQ(src.left, 0);
    // The flash cell spans x 0 to 128 and y 384 to 448 in the 512 × 512 texture.
    EXPECT_EQ(src.top, 384);
    EXPECT_EQ(src.right, 128);
    EXPECT_EQ(src.bottom, 448);
}

TEST_F(EnemyMDrawTest, TheTargetMarkerBlinksBesideTheObject) {
    EnemyM* m = Make(77);
    m->shadowMode = 0.0f;
    m->scaleX = m->scaleY = 1.0f;
    m->alpha = 255;
    m->state = 2;
    // With angle 0 the marks are not turned, so the first one is centred at anchor + (−28, 40).
    m->angle = 0.0f; // unturned: the marks sit at (-28, 40) and (28, 40)
    // Frame 7 draws the marker at alpha 0x80 and frame 8 at 0x40, so the blink follows sceneFrame.
    sceneFrame = 7;
    const auto log = Drawn(m);
    ASSERT_GE(log.size(), 2u); // the marks first, the object last
    const platform::RectI src = texttest::DrawProbe::Source(log[0], 512, 512);
    // The marker cell starts at (32, 480).
    EXPECT_EQ(src.left, 32);
    EXPECT_EQ(src.top, 480);
    EXPECT_EQ(log[0].firstQuad.color, 0x80FFFFFFu);
    const platform::Vec2 c = texttest::DrawProbe::Centre(log[0]);
    EXPECT_NEAR(c.x, viewAnchorX - 28.0f, 0.01f);
    EXPECT_NEAR(c.y, viewAnchorY + 40.0f, 0.01f);
    // The object itself keeps full alpha and white while the marker blinks.
    EXPECT_EQ(log.back().firstQuad.color, 0xFFFFFFFFu);
    sceneFrame = 8;
    EXPECT_EQ(Drawn(m)[0].firstQuad.color, 0x40FFFFFFu);
}

} // namespace
} // namespace EnemyMDrawTest_file
} // namespace enemym_test

