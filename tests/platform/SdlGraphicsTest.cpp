/*
 * Tests SdlGraphics by drawing onto an off-screen ARGB8888 SDL surface and reading its pixels back
 * after Present. The fixture gives every test a fresh 1024 x 768 device cleared to blue. Tests
 * make textures from Images, draw quads through DrawQuads, and compare pixels channel by channel.
 * Later tests walk the device life cycle: RenderReset and Minimized window events, Reset, and
 * ReleaseDevice followed by CreateDevice, with textures surviving the gap. The last tests check
 * that malformed images and unsupported format pairs are refused.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/SdlGraphics.h"

namespace SdlGraphicsTest_file {

using platform::GfxResult;
using platform::Image;
using platform::SdlGraphics;
using platform::SpriteQuad;
using platform::Texture;
using platform::WindowEvent;
using platform::WindowEventType;

namespace {

// Every pixel gets the same ARGB value. The count is multiplied in size_t, so a large w * h is not
// computed in int first.
Image Solid(int w, int h, uint32_t argb) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, argb);
    return img;
}

// Corners go clockwise from the top left: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
// The uv run over the whole texture in the same order, so texel (0, 0) lands at the top left.
SpriteQuad Quad(float left, float top, float right, float bottom, uint32_t color) {
    SpriteQuad q;
    q.pos[0] = {left, top};
    q.pos[1] = {right, top};
    q.pos[2] = {right, bottom};
    q.pos[3] = {left, bottom};
    q.uv[0] = {0, 0};
    q.uv[1] = {1, 0};
    q.uv[2] = {1, 1};
    q.uv[3] = {0, 1};
    q.color = color;
    return q;
}

// Shift 16 gives red, 8 green and 0 blue; for example Channel(0xFF123456, 8) is 0x34.
int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Colours compare channel by channel, allowing for the rounding of blending.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    // Alpha (shift 24) is never compared, because the surface's alpha after blending is not what
    // these tests check.
    for (int shift : {16, 8, 0}) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > 2) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// The SDL device on a software renderer over a surface of the given size: no display needed.
class SdlGraphicsTest : public testing::Test {
  protected:
    // Each test starts from a 1024 x 768 surface; PictureIsScaledToTheTarget reopens at another
    // size.
    void SetUp() override { Open(1024, 768); }
    void TearDown() override { Close(); }

    // A failed ASSERT here returns only from Open, not from the calling test. Clearing to kClear
    // gives untouched pixels a known colour to compare against.
    void Open(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        gfx_ = std::make_unique<SdlGraphics>(surface_);
        ASSERT_EQ(gfx_->CreateDevice(platform::PresentParams{}, true), GfxResult::Ok);
        gfx_->Clear(kClear);
    }
    // gfx_ is destroyed before the surface it was built over is freed.
    void Close() {
        gfx_.reset();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    // Present comes first so the surface holds what was drawn. Pitch is in bytes, so it is divided
    // by 4 to get a stride in uint32_t; a 1024-wide row gives pitch 4096 and row y starts at y *
    // 1024.
    uint32_t Pixel(int x, int y) {
        gfx_->Present();
        auto* row = static_cast<uint32_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch / 4;
        return row[x];
    }
    void Draw(const Texture* texture, const SpriteQuad& quad) { gfx_->DrawQuads(texture, &quad, 1); }

    // Opaque blue in ARGB; it differs from every texel colour the tests draw.
    static constexpr uint32_t kClear = 0xFF0000FF; // blue
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlGraphics> gfx_;
};

// A 4 x 4 texture is stretched over the 64 x 32 quad from (100, 100) to (164, 132). Pixels one or
// two inside the corners show the texel, and pixels just outside the left, right and bottom edges
// stay clear; the one- or two-pixel margins keep edge rounding out of the comparison.
TEST_F(SdlGraphicsTest, QuadCoversItsCornersWithTheTexels) {
    Texture* tex = gfx_->CreateTexture(Solid(4, 4, 0xFF123456));
    ASSERT_NE(tex, nullptr);
    Draw(tex, Quad(100, 100, 164, 132, 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(101, 101), 0xFF123456));
    EXPECT_TRUE(Near(Pixel(162, 130), 0xFF123456));
    EXPECT_TRUE(Near(Pixel(99, 110), kClear));
    EXPECT_TRUE(Near(Pixel(166, 110), kClear));
    EXPECT_TRUE(Near(Pixel(130, 134), kClear));
}

// A white texture times the vertex colour gives the colour itself. 0x804020 shows that partial
// channel values are scaled, not just passed when full.
TEST_F(SdlGraphicsTest, ColourModulatesTheTexels) {
    Texture* tex = gfx_->CreateTexture(Solid(4, 4, 0xFFFFFFFF));
    Draw(tex, Quad(0, 0, 32, 32, 0xFF00FF00));
    Draw(tex, Quad(40, 0, 72, 32, 0xFF804020));
    EXPECT_TRUE(Near(Pixel(16, 16), 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(56, 16), 0xFF804020));
}

// Half-alpha red over blue gives red 0xFF * 0x80 / 255, about 0x80, and blue 0xFF * (1 - 0x80 /
// 255), about 0x7F. A texel with alpha 0 leaves the pixel blue even under an opaque colour, so the
// texel's alpha weights the blend too.
TEST_F(SdlGraphicsTest, AlphaBlendsOverWhatIsThere) {
    Texture* tex = gfx_->CreateTexture(Solid(4, 4, 0xFFFFFFFF));
    Draw(tex, Quad(0, 0, 32, 32, 0x80FF0000)); // half red over blue
    Texture* seeThrough = gfx_->CreateTexture(Solid(4, 4, 0x00FFFFFF));
    Draw(seeThrough, Quad(40, 0, 72, 32, 0xFFFFFFFF)); // a transparent texel leaves the blue alone
    EXPECT_TRUE(Near(Pixel(16, 16), 0xFF80007F));
    EXPECT_TRUE(Near(Pixel(56, 16), kClear));
}

// The texture's columns 0..3 are red and 4..7 green. Drawn plainly over 0..64, x 8 is red and x 56
// green. The mirrored copy at 100..164 shows green at 108 and red at 156.
TEST_F(SdlGraphicsTest, TextureCoordinatesRunAcrossTheQuad) {
    Image img = Solid(8, 8, 0xFFFF0000);
    for (int y = 0; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) {
            img.At(x, y) = 0xFF00FF00;
        }
    }
    Texture* tex = gfx_->CreateTexture(img);
    SpriteQuad q = Quad(0, 0, 64, 64, 0xFFFFFFFF);
    Draw(tex, q);
    // Mirrored: the right half of the texture on the left.
    std::swap(q.uv[0], q.uv[1]);
    std::swap(q.uv[2], q.uv[3]);
    for (auto& p : q.pos) {
        p.x += 100;
    }
    Draw(tex, q);
    EXPECT_TRUE(Near(Pixel(8, 32), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(56, 32), 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(108, 32), 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(156, 32), 0xFFFF0000));
}

// 100 quads of 10 x 10 sit on a 20-pixel grid, and the blue channel of each colour is its index.
// The whole array must cost exactly one draw call. Pixel (185, 185) lies in column 9, row 9, so
// index 99 = 0x63 and 0xFF0000FF... rather 0xFFFF0063. Pixel (15, 5) falls in the gap between
// columns 0 (0..10) and 1 (20..30).
TEST_F(SdlGraphicsTest, AllQuadsOfOneCallAreOneDrawCall) {
    Texture* tex = gfx_->CreateTexture(Solid(4, 4, 0xFFFFFFFF));
    std::vector<SpriteQuad> quads;
    for (int i = 0; i < 100; ++i) {
        float x = static_cast<float>((i % 10) * 20);
        float y = static_cast<float>((i / 10) * 20);
        quads.push_back(Quad(x, y, x + 10, y + 10, 0xFFFF0000 | static_cast<uint32_t>(i)));
    }
    uint64_t before = gfx_->DrawCallCount();
    gfx_->DrawQuads(tex, quads.data(), quads.size());
    EXPECT_EQ(gfx_->DrawCallCount(), before + 1);
    EXPECT_TRUE(Near(Pixel(5, 5), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(185, 185), 0xFFFF0063));
    EXPECT_TRUE(Near(Pixel(15, 5), kClear)); // the gaps between quads stay clear
}

// With no texture, DrawQuads fills the quad with the vertex colour.
TEST_F(SdlGraphicsTest, NullTextureDrawsTheColourAlone) {
    Draw(nullptr, Quad(10, 10, 20, 20, 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(15, 15), 0xFF00FF00));
}

// On a 2048 x 1536 surface the test expects drawing coordinates to be doubled: the quad at
// 100..110 covers 200..220, so 210 is inside and 225 outside.
TEST_F(SdlGraphicsTest, PictureIsScaledToTheTarget) {
    Close();
    Open(2048, 1536);
    Draw(nullptr, Quad(100, 100, 110, 110, 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(210, 210), 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(225, 210), kClear));
}

// After RenderReset, TestCooperativeLevel reports DeviceNotReset and Present reports DeviceLost
// until Reset succeeds. The texture made before the event still draws afterwards.
TEST_F(SdlGraphicsTest, RenderResetNeedsAResetThenTexturesDrawAgain) {
    Texture* tex = gfx_->CreateTexture(Solid(4, 4, 0xFF00FF00));
    WindowEvent reset;
    reset.type = WindowEventType::RenderReset;
    gfx_->OnWindowEvent(reset);
    EXPECT_EQ(gfx_->TestCooperativeLevel(), GfxResult::DeviceNotReset);
    EXPECT_EQ(gfx_->Present(), GfxResult::DeviceLost);
    ASSERT_EQ(gfx_->Reset(platform::PresentParams{}), GfxResult::Ok);
    EXPECT_EQ(gfx_->TestCooperativeLevel(), GfxResult::Ok);
    Draw(tex, Quad(0, 0, 16, 16, 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(8, 8), 0xFF00FF00));
}

// While minimised the device is lost and Reset itself is refused with DeviceLost. Restored moves
// it to DeviceNotReset, and only then does Reset give Ok.
TEST_F(SdlGraphicsTest, MinimisedDeviceIsLostUntilRestoredAndReset) {
    WindowEvent event;
    event.type = WindowEventType::Minimized;
    gfx_->OnWindowEvent(event);
    EXPECT_EQ(gfx_->TestCooperativeLevel(), GfxResult::DeviceLost);
    EXPECT_EQ(gfx_->Reset(platform::PresentParams{}), GfxResult::DeviceLost);
    EXPECT_EQ(gfx_->Present(), GfxResult::DeviceLost);
    event.type = WindowEventType::Restored;
    gfx_->OnWindowEvent(event);
    EXPECT_EQ(gfx_->TestCooperativeLevel(), GfxResult::DeviceNotReset);
    EXPECT_EQ(gfx_->Reset(platform::PresentParams{}), GfxResult::Ok);
    EXPECT_EQ(gfx_->Present(), GfxResult::Ok);
}

// Without a device, HasDevice is false, CreateTexture returns null, and drawing an existing
// texture has no effect. Once a device is created again, the same texture pointer draws its
// texels. The final ReleaseTexture(nullptr) call is accepted.
TEST_F(SdlGraphicsTest, TexturesOutliveADeviceAndComeBackWithTheNext) {
    Texture* tex = gfx_->CreateTexture(Solid(4, 4, 0xFF00FF00));
    gfx_->ReleaseDevice();
    EXPECT_FALSE(gfx_->HasDevice());
    EXPECT_EQ(gfx_->CreateTexture(Solid(4, 4, 0xFFFFFFFF)), nullptr);
    Draw(tex, Quad(0, 0, 16, 16, 0xFFFFFFFF)); // nothing to draw with, nothing drawn
    ASSERT_EQ(gfx_->CreateDevice(platform::PresentParams{}, true), GfxResult::Ok);
    gfx_->Clear(kClear);
    Draw(tex, Quad(0, 0, 16, 16, 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(8, 8), 0xFF00FF00));
    gfx_->ReleaseTexture(tex);
    gfx_->ReleaseTexture(nullptr);
}

// A default Image and a 4 x 4 image holding 15 pixels instead of 16 both yield null.
TEST_F(SdlGraphicsTest, MalformedImagesMakeNoTexture) {
    EXPECT_EQ(gfx_->CreateTexture(Image{}), nullptr);
    Image wrongSize = Solid(4, 4, 0xFFFFFFFF);
    wrongSize.pixels.pop_back();
    EXPECT_EQ(gfx_->CreateTexture(wrongSize), nullptr);
}

// Matching display and back-buffer formats pass and mismatched ones fail. D24S8 is accepted as a
// depth-stencil format, while A8R8G8B8 is refused in that role.
TEST_F(SdlGraphicsTest, FormatChecksAcceptTheCandidatesTheGameTries) {
    using platform::ColorFormat;
    EXPECT_TRUE(gfx_->CheckDeviceType(ColorFormat::X8R8G8B8, ColorFormat::X8R8G8B8, true));
    EXPECT_TRUE(gfx_->CheckDeviceType(ColorFormat::R5G6B5, ColorFormat::R5G6B5, false));
    EXPECT_FALSE(gfx_->CheckDeviceType(ColorFormat::X8R8G8B8, ColorFormat::X1R5G5B5, true));
    EXPECT_TRUE(gfx_->CheckDepthStencil(ColorFormat::X8R8G8B8, ColorFormat::X8R8G8B8, ColorFormat::D24S8));
    EXPECT_FALSE(
        gfx_->CheckDepthStencil(ColorFormat::X8R8G8B8, ColorFormat::X8R8G8B8, ColorFormat::A8R8G8B8));
}

} // namespace

} // namespace SdlGraphicsTest_file
