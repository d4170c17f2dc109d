// 10,000 sprites a frame through the SDL2 device on SDL's software renderer over an offscreen
// surface (no display needed): turned sprites with one texture (one SDL_RenderGeometry call),
// with two textures alternating (a call per sprite), and upright ones, which SDL's software
// renderer can copy as rectangles.
//
// Then the game's own frames on the SDL2 device in a window (a display is needed: under Xvfb, set
// DISPLAY): stage 11 on HARD, the fullest population of the run benchmark, played by its random
// player with 99 ships. Each frame's update pass and its drawing (submission and present, unpaced)
// are timed apart, with the sprites drawn and the draw calls they were batched into.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Frame.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/ReplayRunner.h"
#include "frontend/StageSelect.h"
#include "platform/Graphics.h"
#include "platform/HeadlessPlatform.h"
#include "platform/SdlGraphics.h"
#include "platform/SdlWindow.h"
#include "replay/RandomPlayer.h"

namespace {

// A 128-pixel sheet split into 32-pixel cells gives a 4x4 grid, which is the 16 cells Placements
// picks from.
constexpr int kSprites = 10000;
constexpr int kCell = 32;

// Alpha alternates between full and half in an 8-pixel checker, because (x^y)&8 is set on
// alternate blocks. Red is x*2 and green is y*2, at most 254 each. The tint fills the low byte, so
// the two sheets differ. For example, x=3, y=10 gives 3^10=9 with bit 8 set, so the pixel is
// 0xFF000000 | 6<<16 | 20<<8 | tint.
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

// All of each sprite's geometry is worked out before timing, so the timed loop only submits.
struct Placement {
    platform::Matrix2D transform;
    platform::Vec3 position;
    platform::RectI src;
};

// A linear congruential generator with the fixed seed 7 gives every run the same 10,000
// placements. next() drops the low 8 bits. Positions fall in 0-1023 by 0-767, and turns fall in 0
// to 6.282. Cell 6, for example, is column 2, row 1, so its source is {64, 32, 96, 64}. Upright
// placements pass turn 0.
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
        // The device lives in an inner block, so it is destroyed before SDL_FreeSurface frees the
        // surface it renders into.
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
        // With the centre at half a cell (16,16), each sprite is placed by its middle.
        const platform::Vec3 centre{kCell / 2.0f, kCell / 2.0f, 0.0f};
        // Calls made before the loop, such as texture creation, are subtracted. The counter is the
        // average per iteration.
        const uint64_t callsBefore = device.DrawCallCount();
        for (auto _ : state) {
            device.Clear(0xFF000000);
            sprite.Begin();
            for (int i = 0; i < kSprites; ++i) {
                const Placement& p = placements[static_cast<size_t>(i)];
                sprite.SetTransform(p.transform);
                // When alternate is set, i&1 switches texture on every sprite, so no two
                // neighbours can share a batch.
                sprite.Draw(textures[alternate ? i & 1 : 0], &p.src, &centre, &p.position, 0xFFFFFFFF);
            }
            sprite.End();
            device.Present(); // the software renderer rasterises the batch here
        }
        // Items are sprites: 10,000 per iteration.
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

// ---------------------------------------------------------------- the game's frames in a window

// The SDL2 device, counting the sprites handed to it (its own count is of the calls they make).
class CountingSdlGraphics : public platform::SdlGraphics {
  public:
    using SdlGraphics::SdlGraphics;
    // Each quad handed to the device is counted before being passed on, so sprites counts quads
    // while DrawCallCount counts batches.
    void DrawQuads(const platform::Texture* texture, const platform::SpriteQuad* quads,
                   size_t count) override {
        sprites += count;
        SdlGraphics::DrawQuads(texture, quads, count);
    }
    uint64_t sprites = 0;
};

struct Spread {
    double median = 0.0, p95 = 0.0, worst = 0.0;
};

// The input is sorted as a copy. The 95th percentile index is size*95/100, which is always below
// size. For example, 2800 values give index 2660, and one value gives index 0. An empty input
// returns all zeros.
Spread SpreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) {
        return s;
    }
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p95 = v[v.size() * 95 / 100];
    s.worst = v.back();
    return s;
}

void BM_SdlFramesOfTheBusiestStage(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    const char* game = std::getenv("OSTREVANE_BENCH_GAME");
    // The game folder becomes the working directory, so the game's relative data paths resolve
    // inside it.
    if (display == nullptr || *display == '\0' || game == nullptr || chdir(game) != 0) {
        state.SkipWithError("needs DISPLAY and OSTREVANE_BENCH_GAME (a game folder made by makedata)");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("SDL video does not start");
        return;
    }
    // Of up to 3000 frames, the first 200 are played but not recorded.
    constexpr int32_t kStage = 11, kFrames = 3000, kSkipped = 200; // the launch run is left out
    std::vector<double> update, draw, calls, sprites;
    std::string renderer = "?";
    for (auto _ : state) {
        platform::SdlWindow window(true, "");
        if (!window.Create("Ostrevane frame bench", 1024, 768)) {
            state.SkipWithError("no window");
            break;
        }
        auto device = std::make_unique<CountingSdlGraphics>(&window);
        // The raw pointer is taken before ownership moves into the platform, so the counts can
        // still be read each frame.
        CountingSdlGraphics* sdl = device.get();
        platform::HeadlessPlatform p(std::move(device));
        p.system.SetQuiet(true);
        InitGameGlobals();
        windowed = 1;
        GameSrand(1);
        ReplayRunner run(p);
        if (!run.Start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        // Unpaced: the frame's own cost, not the wait for the next tick.
        platform::PresentParams unpaced;
        unpaced.presentImmediate = true;
        if (sdl->CreateDevice(unpaced, true) != platform::GfxResult::Ok) {
            state.SkipWithError("no unpaced SDL renderer");
            break;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(SDL_GetRenderer(window.Handle()), &info) == 0) {
            renderer = info.name;
        }
        // 28 is the difficulty code RunBench names kHard. The seed and the player seed below
        // follow the run benchmark's formula for the same stage.
        run.BeginRecord(kStage, 28, 20240601 + kStage);
        if (auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0))) {
            select->ships = 99;
        }
        RandomPlayer player(11u + kStage);
        // The stage select builds the run in the first frame's update; the run ends with its recorder.
        for (int f = 0; f < kFrames && (f == 0 || FindTaskByGroup(TaskGroup::KeyGet, 0) != nullptr); ++f) {
            uint32_t bits = 0;
            bool stick = false;
            int32_t stickX = 0, stickY = 0;
            if (player.Next(f, bits, stick, stickX, stickY)) {
                run.SetInput(bits, false, 0, 0);
            }
            p.Tick();
            // Both counters are snapshotted before the frame, so the pushed differences belong to
            // this frame alone.
            const uint64_t calls0 = sdl->DrawCallCount(), sprites0 = sdl->sprites;
            const auto t0 = std::chrono::steady_clock::now();
            UpdateAllTasks();
            const auto t1 = std::chrono::steady_clock::now();
            // Update and render are called separately rather than through one frame call, so the
            // two times can be taken apart.
            RenderFrame();
            const auto t2 = std::chrono::steady_clock::now();
            // The skip comes after the frame has run, so skipped frames still advance the game.
            if (f < kSkipped) {
                continue;
            }
            update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            calls.push_back(static_cast<double>(sdl->DrawCallCount() - calls0));
            sprites.push_back(static_cast<double>(sdl->sprites - sprites0));
        }
        run.Finish();
    }
    // If the loop was left early, the vectors are short or empty, and empty ones report zeros.
    const Spread u = SpreadOf(update), d = SpreadOf(draw), c = SpreadOf(calls), s = SpreadOf(sprites);
    state.counters["frames"] = static_cast<double>(draw.size());
    state.counters["update_median_ms"] = u.median;
    state.counters["draw_median_ms"] = d.median;
    state.counters["draw_worst_ms"] = d.worst;
    state.counters["calls_median"] = c.median;
    state.counters["sprites_median"] = s.median;
    std::fprintf(
        stderr,
        "stage %d HARD on the SDL2 device (renderer %s), %zu frames: update median %.3f ms (95%% %.3f, "
        "worst %.3f); drawing (submission and present) median %.3f ms (95%% %.3f, worst %.3f); sprites "
        "a frame median %.0f (95%% %.0f, most %.0f) in draw calls median %.0f (95%% %.0f, most %.0f)\n",
        static_cast<int>(kStage), renderer.c_str(), draw.size(), u.median, u.p95, u.worst, d.median, d.p95,
        d.worst, s.median, s.p95, s.worst, c.median, c.p95, c.worst);
    // Every break from the loop still reaches this, so video is shut down once the subsystem has
    // started.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_SdlFramesOfTheBusiestStage)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
