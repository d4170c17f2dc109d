// The shared draw: colour by state and class, drop shadow, sprite and entry glow.
#include <cmath>

#include "BossFixture.h"
#include "bosses/Boss0.h"

namespace BossDrawTest_file {

namespace {

using namespace boss_test;

class BossDrawTest : public BossFixture {
  protected:
    // Builds a boss with a 64 by 32 source cell drawn at (300, 200), no shadow mode and full
    // alpha, so each case sets only the fields it tests.
    ProbeBoss* Make(BossClass c, int32_t kind) {
        ProbeBoss* b = CreateBoss<ProbeBoss>(0.655f, c, kind, WorldX(400.0f), WorldY(300.0f), nullptr);
        b->srcLeft = 0.0f;
        b->srcTop = 0.0f;
        b->srcRight = 64.0f;
        b->srcBottom = 32.0f;
        b->drawX = 300.0f;
        b->drawY = 200.0f;
        b->shadowMode = 0.0f;
        b->alpha = 255;
        return b;
    }
    // The i-th logged draw; at() throws if fewer draws were logged, which is why each test asserts
    // the log size before reading records.
    const platform::NullGraphics::DrawRecord& Record(size_t i) const { return graphics.DrawLog().at(i); }
    // The mean of the four corners is the quad's midpoint whatever its rotation or scale, so
    // positions can be checked apart from the turn.
    static platform::Vec2 Centre(const platform::SpriteQuad& q) {
        return {(q.pos[0].x + q.pos[1].x + q.pos[2].x + q.pos[3].x) / 4.0f,
                (q.pos[0].y + q.pos[1].y + q.pos[2].y + q.pos[3].y) / 4.0f};
    }
    // The length of the edge from corner 0 to corner 1; for the 64-wide cell it is 64 times the
    // scale, e.g. a glow scale of 2.7 gives 172.8.
    static float Width(const platform::SpriteQuad& q) {
        return std::hypot(q.pos[1].x - q.pos[0].x, q.pos[1].y - q.pos[0].y);
    }
    // The angle of that same edge in radians, which atan2 returns in (-π, π], so callers compare
    // it modulo 2π.
    static float Turn(const platform::SpriteQuad& q) {
        return std::atan2(q.pos[1].y - q.pos[0].y, q.pos[1].x - q.pos[0].x);
    }
};

// The expected colours put alpha in the top byte and the tint in the other three: alpha 200 gives
// 0xC8FFFFFF, and tint 128 gives 0xFF808080.
TEST_F(BossDrawTest, ColourByStateAndClass) {
    struct Case {
        const char* what;
        BossClass c;
        int32_t state;
        float maxHp;
        int32_t alpha, tint;
        uint32_t colour;
    };
    const Case cases[] = {
        {"in play", BossClass::Boss0, 2, 100.0f, 200, 255, 0xC8FFFFFFu},
        {"tinted", BossClass::Boss0, 2, 100.0f, 255, 128, 0xFF808080u},
        {"hit flash", BossClass::Boss0, 3, 100.0f, 10, 255, 0xFFFF0000u},
        {"dying", BossClass::Boss0, 18, 100.0f, 10, 255, 0xFFFF0000u},
        {"Boss5 dying keeps its alpha", BossClass::Boss5, 18, 100.0f, 100, 255, 0x64FF0000u},
        {"Boss5 hit flash", BossClass::Boss5, 3, 100.0f, 100, 255, 0xFFFF0000u},
        {"Boss9 immune part is grey, even flashing", BossClass::Boss9, 3, 99999.0f, 100, 255, 0x64C0C0C0u},
        {"Boss9 mortal part", BossClass::Boss9, 3, 100.0f, 100, 255, 0xFFFF0000u},
        {"Boss0 immune part is not grey", BossClass::Boss0, 2, 99999.0f, 100, 255, 0x64FFFFFFu},
    };
    for (const Case& c : cases) {
        // Shrinking the log to nothing and back to 100 entries empties it, so the size check below
        // counts only this case's draw.
        graphics.SetDrawLogSize(0);
        graphics.SetDrawLogSize(100);
        // Reset so the check of 1 counts the single Draw call of this case.
        drawCount = 0;
        // Kind 1000 with shadow mode 0 logs no drop shadow (see the Boss0 ground part case below),
        // so the only record is the sprite.
        ProbeBoss* b = Make(c.c, 1000);
        b->state = c.state;
        b->maxHp = c.maxHp;
        b->alpha = c.alpha;
        b->tint = c.tint;
        b->Draw(sprite.get());
        ASSERT_EQ(graphics.DrawLog().size(), 1u) << c.what;
        EXPECT_EQ(Record(0).firstQuad.color, c.colour) << c.what;
        EXPECT_EQ(drawCount, 1) << c.what;
        // The sprite is centred on drawX and drawY, whatever its colour.
        EXPECT_NEAR(Centre(Record(0).firstQuad).x, 300.0f, 1e-3) << c.what;
        EXPECT_NEAR(Centre(Record(0).firstQuad).y, 200.0f, 1e-3) << c.what;
    }
}

// When a shadow is logged it comes first, at the sprite's place pushed along viewAngle by the
// case's distance; Boss1 mode 3 at 32 gives (300 + 28.08, 200 + 15.34).
TEST_F(BossDrawTest, DropShadowDistanceAndAlpha) {
    struct Case {
        const char* what;
        BossClass c;
        int32_t kind;
        float mode;
        bool drawn;
        float distance;
        uint32_t alpha;
    };
    const Case cases[] = {
        {"Boss0 flying part", BossClass::Boss0, 1005, 1.0f, true, 64.0f, 66u},
        {"Boss0 cover", BossClass::Boss0, 99999, 1.0f, true, 8.0f, 100u},
        {"Boss0 hub", BossClass::Boss0, 1004, 1.0f, true, 16.0f, 100u},
        {"Boss0 ground part", BossClass::Boss0, 1000, 0.0f, false, 0.0f, 0u},
        {"Boss1 mode 2", BossClass::Boss1, 1000, 2.0f, true, 16.0f, 66u},
        {"Boss1 mode 3", BossClass::Boss1, 1000, 3.0f, true, 32.0f, 66u},
        {"Boss2 mode 97", BossClass::Boss2, 2000, 97.0f, true, 4.0f, 66u},
        {"Boss2 other", BossClass::Boss2, 2000, 1.0f, true, 16.0f, 66u},
        {"Boss3 mode 96", BossClass::Boss3, 1000, 96.0f, true, 64.0f, 66u},
        {"Boss4 mode 3", BossClass::Boss4, 1000, 3.0f, true, 4.0f, 66u},
        {"Boss6 mode 99999", BossClass::Boss6, 1000, 99999.0f, false, 0.0f, 0u},
        {"Boss7 mode 99", BossClass::Boss7, 1000, 99.0f, false, 0.0f, 0u},
        {"Boss8 its own mode", BossClass::Boss8, 1000, 40.0f, true, 40.0f, 66u},
        {"BossC", BossClass::BossC, 111, 1.0f, true, 4.0f, 66u},
    };
    // The shadow's direction in radians, shared by every case.
    viewAngle = 0.5f;
    for (const Case& c : cases) {
        graphics.SetDrawLogSize(0);
        graphics.SetDrawLogSize(100);
        ProbeBoss* b = Make(c.c, c.kind);
        b->shadowMode = c.mode;
        // The same source alpha in every case, so the expected shadow alphas differ only by class,
        // kind and mode.
        b->alpha = 200;
        b->Draw(sprite.get());
        // Two records with a shadow (shadow, then sprite), one without.
        ASSERT_EQ(graphics.DrawLog().size(), c.drawn ? 2u : 1u) << c.what;
        if (!c.drawn) {
            continue;
        }
        const platform::SpriteQuad& shadow = Record(0).firstQuad;
        // Only the top byte is set, so the shadow is black; 66 << 24 is 0x42000000.
        EXPECT_EQ(shadow.color, c.alpha << 24) << c.what;
        EXPECT_NEAR(Centre(shadow).x, 300.0f + std::cos(0.5f) * c.distance, 1e-3) << c.what;
        EXPECT_NEAR(Centre(shadow).y, 200.0f + std::sin(0.5f) * c.distance, 1e-3) << c.what;
        EXPECT_NEAR(Centre(Record(1).firstQuad).x, 300.0f, 1e-3) << c.what;
    }
}

// In the entry-glow state a second draw with texture slot 17 lies over the sprite, centred on it,
// its size, alpha and turn set by the scale and the class; Boss0 at 1.2 expects a width of 64 ×
// 2.7 = 172.8 and a turn of 1.77.
TEST_F(BossDrawTest, EntryGlowByClass) {
    struct Case {
        const char* what;
        BossClass c;
        float scale;
        uint32_t alpha;
        float glowScale;
        float turn;
    };
    const Case cases[] = {
        {"large, fading in", BossClass::Boss0, 1.2f, 51u, 2.7f, 1.77f},
        {"small, growing", BossClass::Boss0, 0.8f, 51u, 2.6f, 1.37f},
        {"clamped", BossClass::Boss0, 2.5f, 255u, 4.0f, 3.07f},
        {"at 1.0", BossClass::Boss7, 1.0f, 0u, 2.5f, 1.57f},
        {"BossA grows less", BossClass::BossA, 1.2f, 51u, 2.45f, 1.77f},
        {"Boss3 turns twice as fast", BossClass::Boss3, 1.2f, 56u, 2.7f, 2.97f},
        {"Boss3 below 1", BossClass::Boss3, 0.8f, 51u, 1.8f, 2.17f},
        {"Boss3 keeps only the low byte", BossClass::Boss3, 4.0f, 80u, 5.5f, 8.57f - 6.2831853f},
        {"the final boss below 1.5", BossClass::BossC, 0.5f, 170u, 5.0f, 1.07f},
        {"the final boss from 1.5", BossClass::BossC, 2.0f, 50u, 3.5f, 2.57f},
        {"Boss8 below 0.8", BossClass::Boss8, 0.5f, 96u, 5.0f, 1.07f},
        {"Boss8 from 0.8", BossClass::Boss8, 1.0f, 63u, 2.5f, 1.57f},
    };
    for (const Case& c : cases) {
        graphics.SetDrawLogSize(0);
        graphics.SetDrawLogSize(100);
        ProbeBoss* b = Make(c.c, 1000);
        b->state = Boss::kEntryGlow;
        b->scaleX = b->scaleY = c.scale;
        b->Draw(sprite.get());
        ASSERT_EQ(graphics.DrawLog().size(), 2u) << c.what;
        const auto& glow = Record(1);
        EXPECT_EQ(glow.texture, textureSlots[17]) << c.what;
        // The glow's alpha over white.
        EXPECT_EQ(glow.firstQuad.color, c.alpha << 24 | 0xFFFFFFu) << c.what;
        EXPECT_NEAR(Width(glow.firstQuad), 64.0f * c.glowScale, 1e-2) << c.what;
        // The remainder by 2π folds turns past π back into atan2's range, so the Boss3 case
        // written as 8.57 − 2π matches.
        EXPECT_NEAR(std::remainder(Turn(glow.firstQuad) - c.turn, 6.2831853f), 0.0f, 1e-3) << c.what;
        EXPECT_NEAR(Centre(glow.firstQuad).x, 300.0f, 1e-2) << c.what;
    }
}

// Swapping left with right and top with bottom in the source cell must give the same corners and
// the same texture coordinates as the proper cell.
TEST_F(BossDrawTest, AnInvertedCellShowsTheSamePicture) {
    ProbeBoss* proper = Make(BossClass::Boss2, 10003);
    ProbeBoss* inverted = Make(BossClass::Boss2, 10003);
    inverted->srcLeft = 64.0f;
    inverted->srcRight = 0.0f;
    inverted->srcTop = 32.0f;
    inverted->srcBottom = 0.0f;
    proper->Draw(sprite.get());
    inverted->Draw(sprite.get());
    ASSERT_EQ(graphics.DrawLog().size(), 2u);
    const platform::SpriteQuad& a = Record(0).firstQuad;
    const platform::SpriteQuad& b = Record(1).firstQuad;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.pos[k].x, b.pos[k].x);
        EXPECT_EQ(a.pos[k].y, b.pos[k].y);
        EXPECT_EQ(a.uv[k].x, b.uv[k].x);
        EXPECT_EQ(a.uv[k].y, b.uv[k].y);
    }
}

// The cell from 608 to 640 logs no draw at all; the cell from 224 to 256 logs exactly one, since
// the log is not cleared in between.
TEST_F(BossDrawTest, ASatelliteCellPastTheSheetShowsNothing) {
    Boss0* satellite = CreateBoss<Boss0>(0.655f, Boss0::kSatellite, WorldX(400.0f), WorldY(300.0f), 1, 0);
    satellite->scaleX = satellite->scaleY = 1.0f;
    satellite->srcLeft = 608.0f;
    satellite->srcRight = 640.0f;
    satellite->Draw(sprite.get());
    EXPECT_TRUE(graphics.DrawLog().empty());
    satellite->srcLeft = 224.0f;
    satellite->srcRight = 256.0f;
    satellite->Draw(sprite.get());
    EXPECT_EQ(graphics.DrawLog().size(), 1u) << "a ground object: no drop shadow";
}

} // namespace

} // namespace BossDrawTest_file
