/*
 * Tests Sprite twice over: drawing through SoftwareGraphics, pixel by pixel, and batching through
 * the draw log of NullGraphics. The parameterised SpriteDrawTest clears to a background, creates a
 * texture, and draws one sprite between Begin and End. It then compares every pixel of a checked
 * rectangle with an expected-screen function built by Block or Picture. A separate test shows that
 * quads sharing a slanted edge cover each pixel once. The batching tests count device draw calls
 * to show that consecutive draws of one texture merge, a texture change flushes, draws outside
 * Begin/End go out at once, and OnLostDevice drops the pending batch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/NullGraphics.h"
#include "platform/SoftwareGraphics.h"

namespace SpriteSoftwareTest_file {

using platform::Image;
using platform::Matrix2D;
using platform::MatrixTransformation2D;
using platform::NullGraphics;
using platform::RectI;
using platform::SoftwareGraphics;
using platform::Sprite;
using platform::SpriteQuad;
using platform::Texture;
using platform::Vec2;
using platform::Vec3;

namespace {

// A quarter turn in radians.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBlue = 0xFF0000FF;
// An opaque background that differs from every texel the cases draw.
constexpr uint32_t kGrey = 0xFF203040;

// Texels are pushed row by row, so the texel for (x, y) ends at pixels[y * w + x].
Image Filled(int w, int h, const std::function<uint32_t(int, int)>& texel) {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels.push_back(texel(x, y));
    return img;
}

// Every texel different, so any shift, flip or wrong scale shows.
uint32_t DistinctTexel(int x, int y) {
    // Red is x * 50 + 20 and green y * 50 + 20; for a 4 x 4 image both stay within 20..170. For
    // example, (1, 2) gives 0xFF467833.
    return 0xFF000000u | (x * 50 + 20) << 16 | (y * 50 + 20) << 8 | 0x33;
}
Image Distinct4x4() {
    return Filled(4, 4, DistinctTexel);
}

// An 8 x 8 sheet of four 4 x 4 cells; the blue channel names the cell, red and green the texel.
uint32_t SheetTexel(int x, int y) {
    // The cell index x / 4 + 2 * (y / 4) runs 0..3, so the blue channel is 10, 70, 130 or 190. Red
    // and green are x * 30 and y * 30, at most 210.
    return 0xFF000000u | (x * 30) << 16 | (y * 30) << 8 | ((x / 4 + 2 * (y / 4)) * 60 + 10);
}

// A cell that is not symmetric under any turn or flip: left half red, right half blue, with a
// green texel in its top-left corner.
const std::vector<std::string> kMarkedCell = {"GRBB", "RRBB", "RRBB", "RRBB"};

// Any letter other than R, G or B maps to 0, fully transparent.
uint32_t Colour(char c) {
    switch (c) {
    case 'R':
        return 0xFFFF0000;
    case 'G':
        return 0xFF00FF00;
    case 'B':
        return 0xFF0000FF;
    default:
        return 0;
    }
}

// The width comes from the first row, so all rows must be as long as it.
Image FromPicture(const std::vector<std::string>& rows) {
    return Filled(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                  [&](int x, int y) { return Colour(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]); });
}

// Expected screen: `rows` drawn from (left, top), each character covering scale x scale pixels,
// the background elsewhere.
std::function<uint32_t(int, int)> Picture(std::vector<std::string> rows, int left, int top, int scale,
                                          uint32_t background) {
    // A negative offset is mapped to -1 explicitly, because integer division truncates toward
    // zero. Without that, (-1) / 2 would give 0 and put a pixel left of the picture into its first
    // column.
    return [=](int x, int y) {
        const int cx = (x - left) >= 0 ? (x - left) / scale : -1;
        const int cy = (y - top) >= 0 ? (y - top) / scale : -1;
        if (cy < 0 || cy >= static_cast<int>(rows.size()) || cx < 0 || cx >= static_cast<int>(rows[0].size()))
            return background;
        return Colour(rows[static_cast<size_t>(cy)][static_cast<size_t>(cx)]);
    };
}

// Expected screen: texel(x - left, y - top) inside w x h at (left, top), the background elsewhere.
std::function<uint32_t(int, int)> Block(int left, int top, int w, int h, uint32_t background,
                                        std::function<uint32_t(int, int)> texel) {
    return [=](int x, int y) {
        if (x < left || y < top || x >= left + w || y >= top + h)
            return background;
        return texel(x - left, y - top);
    };
}

// An empty src passes a null rectangle, drawing the whole texture. Cases that leave transform as
// {} expect the sprite drawn untransformed.
struct DrawCase {
    const char* name;
    Image texture;
    std::optional<RectI> src;
    Vec3 center;
    Vec3 position;
    Matrix2D transform;
    uint32_t color;
    uint32_t background;
    RectI checked; // compared pixel by pixel; includes a margin of background
    std::function<uint32_t(int, int)> expected;
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

// Scales about the origin and turns by `turn` about `at`, with no translation. A sprite placed at
// at / scale therefore lands on at; for example, position (150, 100) with scale 2 goes to (300,
// 200).
Matrix2D DrawIdiom(float scale, Vec2 at, float turn) {
    const Vec2 scaling{scale, scale};
    return MatrixTransformation2D(nullptr, 0.0f, &scaling, &at, turn, nullptr);
}

// A scale of -1 on x about the centre maps x to 2 * cx - x, so the picture flips around cx.
Matrix2D MirrorAbout(Vec2 centre) {
    const Vec2 scaling{-1.0f, 1.0f};
    return MatrixTransformation2D(&centre, 0.0f, &scaling, nullptr, 0.0f, nullptr);
}

// Draws cell (cellX, cellY) of the 8 x 8 sheet, picked by a source rectangle, at (10, 10) with no
// centre. The checked area 8..16 leaves a two-pixel margin around the 4 x 4 result.
DrawCase SheetCell(const char* name, int cellX, int cellY) {
    const int left = cellX * 4, top = cellY * 4;
    return DrawCase{name,
                    Filled(8, 8, SheetTexel),
                    RectI{left, top, left + 4, top + 4},
                    {},
                    {10, 10, 0},
                    {},
                    0xFFFFFFFF,
                    kGrey,
                    {8, 8, 16, 16},
                    Block(10, 10, 4, 4, kGrey, [=](int x, int y) { return SheetTexel(left + x, top + y); })};
}

// gfx is declared before sprite, so it is constructed first and the pointer handed to the Sprite
// is to a live object.
class SpriteDrawTest : public testing::TestWithParam<DrawCase> {
  protected:
    SoftwareGraphics gfx;
    Sprite sprite{&gfx};
};

// Every mismatch is counted, but the && short-circuits so only the first 8 are written into the
// message.
TEST_P(SpriteDrawTest, PutsExactPixels) {
    const DrawCase& c = GetParam();
    gfx.Clear(c.background);
    const Texture* texture = gfx.CreateTexture(c.texture);
    ASSERT_NE(texture, nullptr);
    sprite.Begin();
    sprite.SetTransform(c.transform);
    sprite.Draw(texture, c.src ? &*c.src : nullptr, &c.center, &c.position, c.color);
    sprite.End();

    std::ostringstream wrong;
    int mismatches = 0;
    for (int y = c.checked.top; y < c.checked.bottom; ++y)
        for (int x = c.checked.left; x < c.checked.right; ++x)
            if (gfx.Pixel(x, y) != c.expected(x, y) && ++mismatches <= 8)
                wrong << " (" << x << "," << y << ")=" << std::hex << gfx.Pixel(x, y) << " want "
                      << c.expected(x, y) << std::dec;
    EXPECT_EQ(mismatches, 0) << wrong.str();
}

// Each case's checked rectangle extends two pixels beyond the drawn area, so stray pixels are
// caught. In the first case, centre (1, 2) and position (100, 50) put the top-left at (99, 48).
// The clipped cases start at (-2, -2) and at (1022, 766) on the 1024 x 768 target, and their
// checked areas stop at the target's edges, so only the visible 2 x 2 texels are read.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteDrawTest,
    testing::Values(
        DrawCase{"UnscaledCellLandsAtPositionMinusCentre",
                 Distinct4x4(),
                 {},
                 {1, 2, 0},
                 {100, 50, 0},
                 {},
                 0xFFFFFFFF,
                 kGrey,
                 {97, 46, 105, 54},
                 Block(99, 48, 4, 4, kGrey, DistinctTexel)},
        // Scale 2 about the origin, sprite at P / 2 with its centre on the cell centre: the cell
        // covers P +- 4, each texel a 2 x 2 block.
        DrawCase{"DrawIdiomScaledTwiceCoversTheDoubledArea",
                 Distinct4x4(),
                 {},
                 {2, 2, 0},
                 {150, 100, 0},
                 DrawIdiom(2.0f, {300, 200}, 0.0f),
                 0xFFFFFFFF,
                 kGrey,
                 {294, 194, 306, 206},
                 Block(296, 196, 8, 8, kGrey, [](int x, int y) { return DistinctTexel(x / 2, y / 2); })},
        // A quarter turn is clockwise on screen: the left (red) half goes to the top, the right
        // (blue) half to the bottom, and the top-left corner to the top right.
        DrawCase{"QuarterTurnIsClockwise",
                 FromPicture(kMarkedCell),
                 {},
                 {2, 2, 0},
                 {400, 300, 0},
                 DrawIdiom(1.0f, {400, 300}, kHalfPi),
                 0xFFFFFFFF,
                 kGrey,
                 {396, 296, 404, 304},
                 Picture({"RRRG", "RRRR", "BBBB", "BBBB"}, 398, 298, 1, kGrey)},
        DrawCase{"DrawIdiomScaledAndTurned",
                 FromPicture(kMarkedCell),
                 {},
                 {2, 2, 0},
                 {250, 150, 0},
                 DrawIdiom(2.0f, {500, 300}, kHalfPi),
                 0xFFFFFFFF,
                 kGrey,
                 {494, 294, 506, 306},
                 Picture({"RRRG", "RRRR", "BBBB", "BBBB"}, 496, 296, 2, kGrey)},
        // No culling: a mirrored quad winds the other way and must still be drawn, flipped.
        DrawCase{"MirroredCellIsDrawnFlipped",
                 FromPicture(kMarkedCell),
                 {},
                 {2, 2, 0},
                 {500, 500, 0},
                 MirrorAbout({500, 500}),
                 0xFFFFFFFF,
                 kGrey,
                 {496, 496, 504, 504},
                 Picture({"BBRG", "BBRR", "BBRR", "BBRR"}, 498, 498, 1, kGrey)},
        // (t * c + 127) / 255 per channel: 0xFF -> 0x80, 0xC8 -> 0x64, 0x64 -> 0x32, 0x32 -> 0x19.
        DrawCase{"ColourHalvesTheChannels",
                 Filled(2, 1, [](int x, int) { return x == 0 ? 0xFFFFFFFFu : 0xFFC86432u; }),
                 {},
                 {},
                 {10, 10, 0},
                 {},
                 0xFF808080,
                 kGrey,
                 {9, 9, 13, 12},
                 Block(10, 10, 2, 1, kGrey, [](int x, int) { return x == 0 ? 0xFF808080u : 0xFF643219u; })},
        // Half-transparent red over blue: R = 128, B = 127; uniform over the whole cell, so the
        // diagonal the two triangles share is blended once.
        DrawCase{"HalfAlphaBlendsOverTheBackground",
                 Filled(8, 8, [](int, int) { return 0xFFFF0000u; }),
                 {},
                 {},
                 {20, 20, 0},
                 {},
                 0x80FFFFFF,
                 kBlue,
                 {19, 19, 29, 29},
                 Block(20, 20, 8, 8, kBlue, [](int, int) { return 0xFF80007Fu; })},
        // Texel alpha 0x80 times colour alpha 0x80 gives 64: R = 64, B = 191.
        DrawCase{"TexelAndColourAlphaMultiply",
                 Filled(2, 2, [](int, int) { return 0x80FF0000u; }),
                 {},
                 {},
                 {30, 30, 0},
                 {},
                 0x80FFFFFF,
                 kBlue,
                 {29, 29, 33, 33},
                 Block(30, 30, 2, 2, kBlue, [](int, int) { return 0xFF4000BFu; })},
        DrawCase{"TransparentTexelsLeaveTheBackground",
                 Filled(2, 2, [](int x, int y) { return x == y ? 0x00FFFFFFu : 0xFF00FF00u; }),
                 {},
                 {},
                 {40, 40, 0},
                 {},
                 0xFFFFFFFF,
                 kGrey,
                 {39, 39, 43, 43},
                 Block(40, 40, 2, 2, kGrey, [](int x, int y) { return x == y ? kGrey : 0xFF00FF00u; })},
        SheetCell("SourceRectTopLeftCell", 0, 0), SheetCell("SourceRectTopRightCell", 1, 0),
        SheetCell("SourceRectBottomLeftCell", 0, 1), SheetCell("SourceRectBottomRightCell", 1, 1),
        DrawCase{"ClippedAtTheTopLeftCorner",
                 Distinct4x4(),
                 {},
                 {},
                 {-2, -2, 0},
                 {},
                 0xFFFFFFFF,
                 kGrey,
                 {0, 0, 4, 4},
                 Block(-2, -2, 4, 4, kGrey, DistinctTexel)},
        DrawCase{"ClippedAtTheBottomRightCorner",
                 Distinct4x4(),
                 {},
                 {},
                 {1022, 766, 0},
                 {},
                 0xFFFFFFFF,
                 kGrey,
                 {1018, 762, 1024, 768},
                 Block(1022, 766, 4, 4, kGrey, DistinctTexel)}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST(SoftwareGraphicsTest, QuadsSharingASlantedEdgeCoverEachPixelOnce) {
    // Two half-transparent parallelograms meet along a 45-degree edge that runs through pixel
    // centres. Their union is 20 pixels wide on every row; a pixel drawn twice would be 0xBF, a
    // pixel dropped would shorten the run.
    SoftwareGraphics gfx;
    // Black is the background, so a single half-white blend gives 0x80 in every channel.
    gfx.Clear(kBlack);
    SpriteQuad quads[2];
    const Vec2 corners[2][4] = {{{10, 10}, {20, 10}, {30, 20}, {20, 20}},
                                {{20, 10}, {30, 10}, {40, 20}, {30, 20}}};
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 4; ++k)
            quads[i].pos[k] = corners[i][k];
        quads[i].color = 0x80FFFFFF;
    }
    gfx.DrawQuads(nullptr, quads, 2); // no texture: white
    // Rows 8, 9, 20 and 21 must stay black. Row 10 has pixel centres at y 10.5, inside the quads,
    // while row 20 has them at 20.5, below the bottom edge.
    for (int y = 8; y < 22; ++y) {
        int covered = 0;
        for (int x = 0; x < 50; ++x) {
            const uint32_t p = gfx.Pixel(x, y);
            // Any colour other than black or one blend means a pixel was drawn twice or blended
            // wrongly.
            ASSERT_TRUE(p == kBlack || p == 0xFF808080)
                << std::hex << p << " at " << std::dec << x << "," << y;
            covered += p != kBlack;
        }
        EXPECT_EQ(covered, (y >= 10 && y < 20) ? 20 : 0) << "row " << y;
    }
}

// a and b hold identical texels but are distinct textures, so any merging the tests see is by
// texture identity, not content. The draw log is sized before any draw, and the tests read it back
// through DrawLog.
class SpriteBatchingTest : public testing::Test {
  protected:
    void SetUp() override {
        gfx.SetDrawLogSize(16);
        a = gfx.CreateTexture(Filled(2, 2, DistinctTexel));
        b = gfx.CreateTexture(Filled(2, 2, DistinctTexel));
    }
    // With no source rectangle and no centre, the quad's first corner sits at (x, 0).
    void DrawAt(const Texture* t, float x) {
        const Vec3 pos{x, 0, 0};
        sprite.Draw(t, nullptr, nullptr, &pos, 0xFFFFFFFF);
    }

    NullGraphics gfx;
    Sprite sprite{&gfx};
    const Texture* a = nullptr;
    const Texture* b = nullptr;
};

// Three draws of a are held back, so there are 0 calls. Switching to b sends the a batch (1 call),
// and switching back to a sends the b batch (2 calls). End sends the last a (3 calls), for 5 quads
// in all.
TEST_F(SpriteBatchingTest, ConsecutiveDrawsOfOneTextureReachTheDeviceAsOneCall) {
    sprite.Begin();
    DrawAt(a, 0);
    DrawAt(a, 1);
    DrawAt(a, 2);
    EXPECT_EQ(gfx.DrawCallCount(), 0u);
    DrawAt(b, 3);
    DrawAt(a, 4);
    EXPECT_EQ(gfx.DrawCallCount(), 2u);
    sprite.End();

    ASSERT_EQ(gfx.DrawCallCount(), 3u);
    EXPECT_EQ(gfx.QuadCount(), 5u);
    const auto& log = gfx.DrawLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].texture, a);
    EXPECT_EQ(log[0].quadCount, 3u);
    EXPECT_EQ(log[1].texture, b);
    EXPECT_EQ(log[1].quadCount, 1u);
    EXPECT_FLOAT_EQ(log[1].firstQuad.pos[0].x, 3.0f);
    EXPECT_EQ(log[2].texture, a);
    EXPECT_EQ(log[2].quadCount, 1u);
    EXPECT_FLOAT_EQ(log[2].firstQuad.pos[0].x, 4.0f);
}

// The source 2..6 x 1..3 is 4 x 2 texels. Centre (2, 1), position (10, 20) and a translation of
// 100 give corners from (108, 19) to (112, 21). The uv are 2 / 8 = 0.25 and 6 / 8 = 0.75 across, 1
// / 4 and 3 / 4 down. A transform set before Begin still applies, and the colour is passed on
// unchanged.
TEST_F(SpriteBatchingTest, QuadCarriesCornersSourceUvAndColour) {
    const Texture* sheet = gfx.CreateTexture(Filled(8, 4, DistinctTexel));
    const RectI src{2, 1, 6, 3};
    const Vec3 centre{2, 1, 0};
    const Vec3 pos{10, 20, 0};
    sprite.SetTransform(Matrix2D::Translation(100, 0));
    sprite.Begin();
    sprite.Draw(sheet, &src, &centre, &pos, 0x12345678);
    sprite.End();

    ASSERT_EQ(gfx.DrawLog().size(), 1u);
    const SpriteQuad& q = gfx.DrawLog()[0].firstQuad;
    const Vec2 corners[4] = {{108, 19}, {112, 19}, {112, 21}, {108, 21}};
    const Vec2 uvs[4] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(q.pos[k].x, corners[k].x) << k;
        EXPECT_FLOAT_EQ(q.pos[k].y, corners[k].y) << k;
        EXPECT_FLOAT_EQ(q.uv[k].x, uvs[k].x) << k;
        EXPECT_FLOAT_EQ(q.uv[k].y, uvs[k].y) << k;
    }
    EXPECT_EQ(q.color, 0x12345678u);
}

// Without Begin, each Draw reaches the device as its own call with one quad.
TEST_F(SpriteBatchingTest, DrawOutsideBeginEndGoesOutAtOnce) {
    DrawAt(a, 0);
    EXPECT_EQ(gfx.DrawCallCount(), 1u);
    DrawAt(a, 1);
    EXPECT_EQ(gfx.DrawCallCount(), 2u);
    EXPECT_EQ(gfx.QuadCount(), 2u);
}

// The Sprite skips a null texture both inside and outside a batch.
TEST_F(SpriteBatchingTest, NullTextureDrawsNothing) {
    sprite.Begin();
    DrawAt(nullptr, 0);
    sprite.End();
    DrawAt(nullptr, 0);
    EXPECT_EQ(gfx.DrawCallCount(), 0u);
}

// OnLostDevice before End discards the two pending quads. The next frame's batch holds only the
// quad at x 2, with nothing left from before.
TEST_F(SpriteBatchingTest, LostDeviceDropsTheBatch) {
    sprite.Begin();
    DrawAt(a, 0);
    DrawAt(a, 1);
    sprite.OnLostDevice();
    sprite.End();
    EXPECT_EQ(gfx.DrawCallCount(), 0u);

    // Nothing stale comes back with the next frame.
    sprite.Begin();
    DrawAt(a, 2);
    sprite.End();
    ASSERT_EQ(gfx.DrawLog().size(), 1u);
    EXPECT_EQ(gfx.DrawLog()[0].quadCount, 1u);
    EXPECT_FLOAT_EQ(gfx.DrawLog()[0].firstQuad.pos[0].x, 2.0f);
}

} // namespace

} // namespace SpriteSoftwareTest_file
