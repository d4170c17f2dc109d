// Every effect pool full, updated and drawn through the null backend: what a frame of heavy battle
// costs the effects.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Shadow.h"
#include "enemies/l/EnemyL.h"
#include "platform/Graphics.h"
#include "platform/NullGraphics.h"

namespace {

// Sets up the shared state every pool benchmark needs. It initialises the globals and the task
// arena, marks the run as running on stage 1, makes the world 4096 square and puts the camera at
// its centre. Each benchmark builds a World before CreateTask, because the arena is only
// initialised here.
struct World {
    World() {
        InitGameGlobals();
        InitTaskArena();
        runState = kRunRunning;
        stageId = 1;
        worldWidth = worldHeight = 4096.0f;
        cameraX = cameraY = 2048.0f;
        platform::Image img;
        img.width = img.height = 8;
        img.pixels.assign(64, 0xFFFFFFFFu);
        for (auto& slot : textureSlots) {
            // Every texture slot gets the same 8x8 opaque white texture from the null backend, so
            // no draw finds an empty slot.
            slot = graphics.CreateTexture(img);
        }
        sprite = std::make_unique<platform::Sprite>(&graphics);
        // The sprite batch is opened once here and closed in the destructor, so every Draw in the
        // timed loops submits into one open batch.
        sprite->Begin();
    }
    ~World() {
        sprite->End();
        for (auto& slot : textureSlots) {
            // The slots are cleared after the batch is ended and before the arena is shut down.
            slot = nullptr;
        }
        ShutdownTaskArena();
    }
    // Spread over the play field and a little beyond.
    static float X(int i) { return cameraX - 500.0f + static_cast<float>((i * 37) % 1000); }
    // Both helpers step by a fixed prime stride, so consecutive indices scatter across the field.
    // X spans cameraX-500 to cameraX+499 and Y spans cameraY-450 to cameraY+449. For example, i=20
    // gives X = 2048-500+740 = 2288 and Y = 2048-450+160 = 1758.
    static float Y(int i) { return cameraY - 450.0f + static_cast<float>((i * 53) % 900); }

    platform::NullGraphics graphics;
    std::unique_ptr<platform::Sprite> sprite;
};

// Long-lived kinds, so the pools stay full for the whole run.
void BM_Efect1Full(benchmark::State& state) {
    World w;
    Efect1* pool = CreateTask<Efect1>(0.3f);
    // The loop adds exactly kEntries entries, one per slot, so the pool starts full.
    for (int i = 0; i < Efect1::kEntries; ++i) {
        pool->AddEntry(i % 2 == 0 ? 0 : 100, World::X(i), World::Y(i), 1.0f, 0.0f, 1.0f, -1, 0);
    }
    // Nothing is added inside the timed loop. The pool stays full only as long as its entries
    // outlive the run.
    for (auto _ : state) {
        pool->Update();
        pool->Draw(w.sprite.get());
    }
    // usedCount is read after the timed loop, so a value below kEntries shows that entries expired
    // during the run.
    state.counters["entries"] = pool->usedCount();
}
BENCHMARK(BM_Efect1Full);

void BM_Efect2Full(benchmark::State& state) {
    World w;
    Efect2* pool = CreateTask<Efect2>(0.475f);
    for (int i = 0; i < Efect2::kEntries; ++i) {
        pool->AddEntry(i % 2 == 0 ? 15 : 16, World::X(i), World::Y(i), 1.0f, 0.5f + (i % 5) * 0.1f, 0.0f,
                       1.0f, 0);
    }
    for (auto _ : state) {
        pool->Update();
        pool->Draw(w.sprite.get());
    }
    state.counters["entries"] = pool->usedCount();
}
BENCHMARK(BM_Efect2Full);

void BM_Efect3Full(benchmark::State& state) {
    World w;
    Efect3* pool = CreateTask<Efect3>(0.678f);
    for (int i = 0; i < Efect3::kEntries; ++i) {
        pool->AddEntry(61 + i % 4, World::X(i), World::Y(i), 1.0f, 0.0f);
    }
    for (auto _ : state) {
        pool->Update();
        pool->Draw(w.sprite.get());
    }
    state.counters["entries"] = pool->usedCount();
}
BENCHMARK(BM_Efect3Full);

void BM_ShadowFull(benchmark::State& state) {
    World w;
    EnemyL* enemies = CreateTask<EnemyL>(0.4f);
    Shadow* shadows = CreateTask<Shadow>(0.45f);
    for (int i = 0; i < Shadow::kEntries; ++i) {
        // Shadow i is added with source kSourceEnemyL and index i, so EnemyL entry i is filled
        // first with a kind and the same position. The EnemyL arrays are indexed up to
        // Shadow::kEntries here.
        enemies->e.kind[i] = 10;
        enemies->e.worldX[i] = World::X(i);
        enemies->e.worldY[i] = World::Y(i);
        shadows->AddEntry(Shadow::kSourceEnemyL, i, World::X(i), World::Y(i), 1.0f, 1.0f, 0.0f, 2, 0, 32, 0,
                          32);
    }
    for (auto _ : state) {
        shadows->Update();
        shadows->Draw(w.sprite.get());
    }
    state.counters["entries"] = shadows->usedCount();
}
BENCHMARK(BM_ShadowFull);

} // namespace
