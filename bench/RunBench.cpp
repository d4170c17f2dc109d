// What a frame of a real run costs the game: stages 0 and 1 on HARD (their fullest population),
// played by a seeded random player that flies and fires, through the placement and the fighting
// into the boss fight. Every frame is the program's own frame function (update pass, draw
// submission to the null backend, present), timed alone; the medians and worst frames of the whole
// run, of the population and of the boss fight are reported as counters, with the heap
// allocations made inside the frames (counted by the replaced global allocator below).
//
// The game folder is made by the data tool next to this program (or named by
// OSTREVANE_BENCH_GAME). So that the boss comes at a fixed frame, the stage's remaining targets
// fall to the enemy pool's own destruction once the population has been fought for a while.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "core/Frame.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyL.h"
#include "frontend/ReplayRunner.h"
#include "platform/HeadlessPlatform.h"

namespace {

// ---------------------------------------------------------------- allocation count

// Armed only around the frame function; counts every operator new and keeps the first few call
// stacks so an allocation in a pass can be found.
std::atomic<bool> armed{false};
std::atomic<long> allocations{0};
std::atomic<long> allocatedBytes{0};
constexpr int kKeptStacks = 32;
constexpr int kStackDepth = 24;
void* keptStacks[kKeptStacks][kStackDepth];
int keptDepth[kKeptStacks];
std::atomic<int> keptCount{0};

void Count(std::size_t size) {
    if (!armed.load(std::memory_order_relaxed)) {
        return;
    }
    armed.store(false, std::memory_order_relaxed); // backtrace may allocate on its first call
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
    const int k = keptCount.load(std::memory_order_relaxed);
    if (k < kKeptStacks) {
        keptDepth[k] = backtrace(keptStacks[k], kStackDepth);
        keptCount.store(k + 1, std::memory_order_relaxed);
    }
    armed.store(true, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    Count(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count(size);
    const std::size_t a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- the run

constexpr int32_t kHard = 28;
constexpr int kPopulationFrames = 1500; // fought before the targets fall
constexpr int kBossFightFrames = 3000;  // at most, measured in the fight
constexpr int kMaxFrames = 6000;

// A player that holds a random mix of directions and weapons for a random number of frames. Its
// own generator: the game's random sequence belongs to the run.
class RandomPlayer {
  public:
    explicit RandomPlayer(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    bool Next(int frame, uint32_t& bits) {
        if (frame < until_) {
            return false;
        }
        const uint32_t r = Draw();
        static const uint32_t kMoves[] = {KeyBit::Up,
                                          KeyBit::Up,
                                          KeyBit::Up | KeyBit::Right,
                                          KeyBit::Up | KeyBit::Left,
                                          KeyBit::Up | KeyBit::LockOnMode,
                                          KeyBit::Right,
                                          KeyBit::Left,
                                          KeyBit::Down,
                                          0u};
        bits = kMoves[r % 9] | ((r >> 8) % 3 != 0 ? KeyBit::MainWeapon : 0u) |
               ((r >> 12) % 7 == 0 ? KeyBit::SubWeapon : 0u);
        until_ = frame + 10 + static_cast<int>((r >> 16) % 50);
        return true;
    }

  private:
    uint32_t Draw() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t state_;
    int until_ = 0;
};

// The game folder: named by the environment, else made once by the data tool beside this program.
std::string GameFolder() {
    static std::string folder = [] {
        if (const char* named = std::getenv("OSTREVANE_BENCH_GAME"); named != nullptr && *named != '\0') {
            return std::string(named);
        }
        std::error_code ec;
        const fs::path tool = fs::read_symlink("/proc/self/exe", ec).parent_path() / "makedata";
        char pattern[] = "/tmp/ostrevane-runbench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (ec || dir == nullptr || !fs::exists(tool)) {
            return std::string();
        }
        const std::string cmd = "'" + tool.string() + "' '" + dir + "' >/dev/null";
        if (std::system(cmd.c_str()) != 0) {
            return std::string();
        }
        return std::string(dir);
    }();
    return folder;
}

struct Timed {
    double ms;
    int frame;
};

struct Figures {
    double medianMs = 0.0, worstMs = 0.0;
    int worstFrame = 0;
    size_t frames = 0;
};

Figures Summarise(std::vector<Timed> t) {
    Figures f;
    f.frames = t.size();
    if (t.empty()) {
        return f;
    }
    std::sort(t.begin(), t.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
    f.medianMs = t[t.size() / 2].ms;
    f.worstMs = t.back().ms;
    f.worstFrame = t.back().frame;
    return f;
}

struct RunResult {
    Figures all, population, boss;
    long allocations = 0;
    long bytes = 0;
    int bossFrames = 0;
    bool ok = false;
};

// The remaining mission targets of the stage fall, as the ship's shots would destroy them.
void DestroyTargets(int32_t stage) {
    auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    if (pool == nullptr) {
        return;
    }
    const int32_t targetKind = stage == 0 ? 302 : 300;
    for (int32_t i = 0; i < EnemyL::kEntries; ++i) {
        if (pool->e.kind[i] == targetKind && pool->e.state[i] != 45) {
            pool->DestroyEntry(EntryIndex(i), 9000.0f);
        }
    }
}

RunResult MeasureRun(int32_t stage) {
    RunResult r;
    const std::string folder = GameFolder();
    if (folder.empty() || chdir(folder.c_str()) != 0) {
        return r;
    }
    InitGameGlobals();
    windowed = 1;
    GameSrand(1);
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    if (!run.Start()) {
        return r;
    }
    run.BeginRecord(stage, kHard, 20240601 + stage);
    RandomPlayer player(11u + static_cast<uint32_t>(stage));
    std::vector<Timed> all, population, boss;
    all.reserve(kMaxFrames);
    population.reserve(kMaxFrames);
    boss.reserve(kMaxFrames);
    allocations = 0;
    allocatedBytes = 0;
    keptCount = 0;
    for (int f = 0; f < kMaxFrames && r.bossFrames < kBossFightFrames; ++f) {
        uint32_t bits = 0;
        if (player.Next(f, bits)) {
            run.SetInput(bits, false, 0, 0);
        }
        if (f == kPopulationFrames && gamePhase == 2) {
            DestroyTargets(stage);
        }
        const int32_t phase = gamePhase;
        p.Tick();
        const auto t0 = std::chrono::steady_clock::now();
        armed = true;
        const bool going = RunFrame();
        armed = false;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!going || FindTaskByGroup(TaskGroup::KeyGet, 0) == nullptr) {
            break; // the run is over
        }
        all.push_back({ms, f + 1});
        if (phase == 2 && f >= 1) {
            population.push_back({ms, f + 1});
        } else if (phase == 13) {
            boss.push_back({ms, f + 1});
            ++r.bossFrames;
        }
    }
    r.all = Summarise(all);
    r.population = Summarise(population);
    r.boss = Summarise(boss);
    r.allocations = allocations;
    r.bytes = allocatedBytes;
    r.ok = !all.empty();
    run.Finish();
    return r;
}

void BM_RunFrameHard(benchmark::State& state) {
    const int32_t stage = static_cast<int32_t>(state.range(0));
    RunResult r;
    for (auto _ : state) {
        r = MeasureRun(stage);
    }
    if (!r.ok) {
        state.SkipWithError("no game folder (build makedata or set OSTREVANE_BENCH_GAME)");
        return;
    }
    state.counters["frames"] = static_cast<double>(r.all.frames);
    state.counters["median_ms"] = r.all.medianMs;
    state.counters["worst_ms"] = r.all.worstMs;
    state.counters["crowd_median_ms"] = r.population.medianMs;
    state.counters["crowd_worst_ms"] = r.population.worstMs;
    state.counters["boss_frames"] = static_cast<double>(r.boss.frames);
    state.counters["boss_median_ms"] = r.boss.medianMs;
    state.counters["boss_worst_ms"] = r.boss.worstMs;
    state.counters["allocs"] = static_cast<double>(r.allocations);
    std::fprintf(stderr,
                 "stage %d HARD: %zu frames, median %.4f ms, worst %.4f ms (frame %d); population median "
                 "%.4f worst %.4f (frame %d); boss fight %zu frames median %.4f worst %.4f (frame %d); "
                 "%ld allocations (%ld bytes) in the frames\n",
                 static_cast<int>(stage), r.all.frames, r.all.medianMs, r.all.worstMs, r.all.worstFrame,
                 r.population.medianMs, r.population.worstMs, r.population.worstFrame, r.boss.frames,
                 r.boss.medianMs, r.boss.worstMs, r.boss.worstFrame, r.allocations, r.bytes);
    // The call stacks of the first allocations, for addr2line, when asked for.
    const bool stacks = std::getenv("OSTREVANE_BENCH_STACKS") != nullptr;
    for (int k = 0; stacks && k < keptCount && k < kKeptStacks; ++k) {
        std::fprintf(stderr, "allocation %d in a frame:\n", k + 1);
        backtrace_symbols_fd(keptStacks[k], keptDepth[k], 2);
    }
}
BENCHMARK(BM_RunFrameHard)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
