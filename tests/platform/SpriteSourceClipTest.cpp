// Source rectangles that reach past their texture draw only the part inside it, on every backend,
// and a rectangle given right to left spans left of its point.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/Graphics.h"
#include "platform/NullGraphics.h"
#include "platform/SdlGraphics.h"
#include "platform/SoftwareGraphics.h"

namespace SpriteSourceClipTest_file {

namespace {

using platform::RectI;
using platform::Vec3;

constexpr uint32_t kGround = 0xFF000000u;

// A 64 x 32 texture: the left half red, the right half green.
platform::Image HalfAndHalf() {
    platform::Image image;
    image.width = 64;
    image.height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            image.pixels.push_back(x < 32 ? 0xFFFF0000u : 0xFF00FF00u);
        }
    }
    return image;
}

struct Case {
    const char* name;
    RectI src;
    Vec3 centre;
    // Expected coverage along row y 110 from x 90 to 190: where red and green run (-1 none).
    int redFrom, redTo, greenFrom, greenTo;
};

// The texture drawn with its point at (100, 100) unless the case moves it.
const Case kCases[] = {
    {"InsideDrawsAsIs", {32, 0, 64, 32}, {}, -1, -1, 100, 132},
    // Columns 48..80 of a 64-wide texture: only 48..64 exist, drawn where they would have been.
    {"RightPartOutsideDrawsOnlyTheInside", {48, 0, 80, 32}, {}, -1, -1, 100, 116},
    {"LeftPartOutsideDrawsOnlyTheInside", {-16, 0, 16, 32}, {}, 116, 132, -1, -1},
    {"WhollyOutsideDrawsNothing", {64, 0, 96, 32}, {}, -1, -1, -1, -1},
    // Right to left: the cell spans left of its point, its texels still in their order.
    {"RightToLeftSpansLeftOfItsPoint", {64, 0, 0, 32}, {}, 36, 68, 68, 100},
    // Columns 80 down to 48: only 64..48 exist, at the offsets they have from 80.
    {"RightToLeftPartlyOutside", {80, 0, 48, 32}, {}, -1, -1, 68, 84},
};

class SpriteSourceClipTest : public testing::TestWithParam<Case> {};

// Reads row 110 of a picture into runs of red and green; pixels within `margin` of a run's end may
// be blended by a filtering renderer and are not compared.
template <class PixelAt> void ExpectRuns(const Case& c, PixelAt pixel, int margin = 0) {
    for (int x = 20; x < 190; ++x) {
        bool nearEdge = false;
        for (int edge : {c.redFrom, c.redTo, c.greenFrom, c.greenTo}) {
            nearEdge = nearEdge || (edge >= 0 && x >= edge - margin && x < edge + margin);
        }
        if (nearEdge) {
            continue;
        }
        const uint32_t p = pixel(x, 110) & 0xFFFFFFu;
        const bool red = x >= c.redFrom && x < c.redTo, green = x >= c.greenFrom && x < c.greenTo;
        const uint32_t want = red ? 0xFF0000u : (green ? 0x00FF00u : (kGround & 0xFFFFFFu));
        EXPECT_EQ(p, want) << c.name << " at x " << x;
        if (p != want) {
            return;
        }
    }
}

TEST_P(SpriteSourceClipTest, Software) {
    const Case& c = GetParam();
    platform::SoftwareGraphics gfx;
    platform::Sprite sprite(&gfx);
    gfx.Clear(kGround);
    const platform::Texture* texture = gfx.CreateTexture(HalfAndHalf());
    const Vec3 at{100.0f, 100.0f, 0.0f};
    sprite.Begin();
    sprite.Draw(texture, &c.src, &c.centre, &at, 0xFFFFFFFFu);
    sprite.End();
    ExpectRuns(c, [&](int x, int y) { return gfx.Pixel(x, y); });
}

TEST_P(SpriteSourceClipTest, Sdl) {
    const Case& c = GetParam();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    {
        platform::SdlGraphics gfx(surface);
        ASSERT_EQ(gfx.CreateDevice(platform::PresentParams{}, true), platform::GfxResult::Ok);
        gfx.Clear(kGround);
        platform::Texture* texture = gfx.CreateTexture(HalfAndHalf());
        platform::Sprite sprite(&gfx);
        const Vec3 at{100.0f, 100.0f, 0.0f};
        sprite.Begin();
        sprite.Draw(texture, &c.src, &c.centre, &at, 0xFFFFFFFFu);
        sprite.End();
        gfx.Present();
        ExpectRuns(
            c,
            [&](int x, int y) {
                return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
            },
            2);
        gfx.ReleaseTexture(texture);
        gfx.ReleaseDevice();
    }
    SDL_FreeSurface(surface);
}

// The quad the sprite hands on, cut by the backends' shared clip: nothing of it reads outside.
TEST_P(SpriteSourceClipTest, TheClipLeavesOnlyCoordinatesInside) {
    const Case& c = GetParam();
    platform::NullGraphics gfx;
    gfx.SetDrawLogSize(4);
    platform::Sprite sprite(&gfx);
    const platform::Texture* texture = gfx.CreateTexture(HalfAndHalf());
    const Vec3 at{100.0f, 100.0f, 0.0f};
    sprite.Draw(texture, &c.src, &c.centre, &at, 0xFFFFFFFFu);
    ASSERT_EQ(gfx.DrawLog().size(), 1u) << "the sprite hands every draw on";
    platform::SpriteQuad q = gfx.DrawLog().front().firstQuad;
    const bool drawn = c.redFrom >= 0 || c.greenFrom >= 0;
    ASSERT_EQ(platform::ClipQuadToTexture(q), drawn);
    if (drawn) {
        for (const platform::Vec2& uv : q.uv) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        const int from = c.redFrom >= 0 ? c.redFrom : c.greenFrom, to = c.greenTo >= 0 ? c.greenTo : c.redTo;
        EXPECT_FLOAT_EQ(std::min(q.pos[0].x, q.pos[1].x), static_cast<float>(from));
        EXPECT_FLOAT_EQ(std::max(q.pos[0].x, q.pos[1].x), static_cast<float>(to));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteSourceClipTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace SpriteSourceClipTest_file
