// 10,000 sprites of 32 x 32 cells a frame, through the null backend (the sprite's own cost:
// transform and batching) and the software backend (plus rasterising), with one texture and with
// two textures alternating (a draw call per sprite).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Graphics.h"
#include "platform/NullGraphics.h"
#include "platform/SoftwareGraphics.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kCell = 32;

// Builds a 128 x 128 sheet, which the placements cut into a 4 x 4 grid of 32-pixel cells. Alpha
// alternates in 8-pixel checks on bit 3 of x XOR y: for x 9, y 0 the XOR is 9, so the pixel is
// opaque (0xFF), otherwise half (0x80). Red is x * 2 and green is y * 2, each at most 254, so they
// stay in their bytes. The tint fills blue and tells the two sheets apart.
platform::Image Sheet(uint32_t tint) {
    platform::Image img;
    img.width = 128;
    img.height = 128;
    img.pixels.resize(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            img.At(x, y) =
                ((x ^ y) & 8 ? 0xFF000000u : 0x80000000u) | ((x * 2) << 16) | ((y * 2) << 8) | tint;
    return img;
}

struct Placement {
    platform::Matrix2D transform;
    platform::Vec3 position;
    platform::RectI src;
};

// Spread over the screen at three scales, every one turned differently, as the game draws them.
std::vector<Placement> Placements() {
    std::vector<Placement> out;
    out.reserve(kSprites);
    uint32_t seed = 1;
    // A linear congruential generator from a fixed seed keeps the upper 24 bits, so every run
    // draws the same placements.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < kSprites; ++i) {
        // Cycles the scale 0.5, 1.0, 1.5 by sprite index.
        const float scale = 0.5f + static_cast<float>(i % 3) * 0.5f;
        const platform::Vec2 scaling{scale, scale};
        const platform::Vec2 at{static_cast<float>(next() % 1024), static_cast<float>(next() % 768)};
        // A turn of 0 to 6.282 radians.
        const float turn = static_cast<float>(next() % 6283) / 1000.0f;
        // Picks one of the 16 cells: cell 6 is column 2, row 1, so the rectangle is {64, 32, 96,
        // 64}.
        const int cell = static_cast<int>(next() % 16);
        // The draw position is the screen point divided by the scale: x 300 at scale 1.5 gives
        // 200.
        out.push_back(
            {platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &at, turn, nullptr),
             {at.x / scale, at.y / scale, 0.0f},
             {(cell % 4) * kCell, (cell / 4) * kCell, (cell % 4 + 1) * kCell, (cell / 4 + 1) * kCell}});
    }
    return out;
}

// Everything before the loop is set up once and left out of the timing. With alternate, odd
// sprites use the second texture, so each sprite switches texture from the one before it.
template <class Device> void DrawFrames(benchmark::State& state, bool alternate) {
    Device device;
    platform::Sprite sprite(&device);
    const platform::Texture* textures[2] = {device.CreateTexture(Sheet(0x20)),
                                            device.CreateTexture(Sheet(0xC0))};
    const std::vector<Placement> placements = Placements();
    // The sprite's centre is the middle of a 32-pixel cell, (16, 16).
    const platform::Vec3 centre{kCell / 2.0f, kCell / 2.0f, 0.0f};
    for (auto _ : state) {
        sprite.Begin();
        for (int i = 0; i < kSprites; ++i) {
            const Placement& p = placements[static_cast<size_t>(i)];
            sprite.SetTransform(p.transform);
            sprite.Draw(textures[alternate ? i & 1 : 0], &p.src, &centre, &p.position, 0xFFFFFFFF);
        }
        sprite.End();
        // Keeps the frame's work from being optimised away.
        benchmark::DoNotOptimize(device.DrawCallCount());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    // The device's draw count at the end, divided by the number of frames.
    state.counters["draw_calls"] =
        static_cast<double>(device.DrawCallCount()) / static_cast<double>(state.iterations());
}

void BM_SpritesNullOneTexture(benchmark::State& state) {
    DrawFrames<platform::NullGraphics>(state, false);
}
void BM_SpritesNullAlternatingTextures(benchmark::State& state) {
    DrawFrames<platform::NullGraphics>(state, true);
}
void BM_SpritesSoftwareOneTexture(benchmark::State& state) {
    DrawFrames<platform::SoftwareGraphics>(state, false);
}
void BM_SpritesSoftwareAlternatingTextures(benchmark::State& state) {
    DrawFrames<platform::SoftwareGraphics>(state, true);
}

BENCHMARK(BM_SpritesNullOneTexture);
BENCHMARK(BM_SpritesNullAlternatingTextures);
BENCHMARK(BM_SpritesSoftwareOneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesSoftwareAlternatingTextures)->Unit(benchmark::kMillisecond);

} // namespace
