// 10,000 sprites a frame through the SDL2 device on SDL's software renderer over an offscreen
// surface (no display needed): turned sprites with one texture (one SDL_RenderGeometry call),
// with two textures alternating (a call per sprite), and upright ones, which SDL's software
// renderer can copy as rectangles.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "platform/Graphics.h"
#include "platform/SdlGraphics.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kCell = 32;

platform::Image Sheet(uint32_t tint) {
    platform::Image img;
    img.width = 128;
    img.height = 128;
    img.pixels.resize(128 * 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            img.At(x, y) =
                ((x ^ y) & 8 ? 0xFF000000u : 0x80000000u) | ((x * 2) << 16) | ((y * 2) << 8) | tint;
        }
    }
    return img;
}

struct Placement {
    platform::Matrix2D transform;
    platform::Vec3 position;
    platform::RectI src;
};

std::vector<Placement> Placements(bool turned) {
    std::vector<Placement> out;
    out.reserve(kSprites);
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < kSprites; ++i) {
        const platform::Vec2 at{static_cast<float>(next() % 1024), static_cast<float>(next() % 768)};
        const float turn = turned ? static_cast<float>(next() % 6283) / 1000.0f : 0.0f;
        const int cell = static_cast<int>(next() % 16);
        out.push_back(
            {platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &at, turn, nullptr),
             {at.x, at.y, 0.0f},
             {(cell % 4) * kCell, (cell / 4) * kCell, (cell % 4 + 1) * kCell, (cell / 4 + 1) * kCell}});
    }
    return out;
}

void DrawFrames(benchmark::State& state, bool turned, bool alternate) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        platform::SdlGraphics device(surface);
        if (surface == nullptr ||
            device.CreateDevice(platform::PresentParams{}, true) != platform::GfxResult::Ok) {
            state.SkipWithError("no SDL software renderer");
            return;
        }
        platform::Sprite sprite(&device);
        const platform::Texture* textures[2] = {device.CreateTexture(Sheet(0x20)),
                                                device.CreateTexture(Sheet(0xC0))};
        const std::vector<Placement> placements = Placements(turned);
        const platform::Vec3 centre{kCell / 2.0f, kCell / 2.0f, 0.0f};
        const uint64_t callsBefore = device.DrawCallCount();
        for (auto _ : state) {
            device.Clear(0xFF000000);
            sprite.Begin();
            for (int i = 0; i < kSprites; ++i) {
                const Placement& p = placements[static_cast<size_t>(i)];
                sprite.SetTransform(p.transform);
                sprite.Draw(textures[alternate ? i & 1 : 0], &p.src, &centre, &p.position, 0xFFFFFFFF);
            }
            sprite.End();
            device.Present(); // the software renderer rasterises the batch here
        }
        state.SetItemsProcessed(state.iterations() * kSprites);
        state.counters["draw_calls"] = static_cast<double>(device.DrawCallCount() - callsBefore) /
                                       static_cast<double>(state.iterations());
    }
    SDL_FreeSurface(surface);
}

void BM_SdlSpritesTurnedOneTexture(benchmark::State& state) {
    DrawFrames(state, true, false);
}
void BM_SdlSpritesTurnedAlternating(benchmark::State& state) {
    DrawFrames(state, true, true);
}
void BM_SdlSpritesUprightOneTexture(benchmark::State& state) {
    DrawFrames(state, false, false);
}

BENCHMARK(BM_SdlSpritesTurnedOneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlSpritesTurnedAlternating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlSpritesUprightOneTexture)->Unit(benchmark::kMillisecond);

} // namespace
