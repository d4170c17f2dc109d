// What a frame of a real run costs the game: every stage on HARD (its fullest population), played
// by a seeded random player that flies and fires, through the placement and the fighting until the
// stage's clock runs out and its boss comes, then into the boss fight. Every frame is the program's
// own frame function (update pass, draw submission to the null backend, present), timed alone; the
// medians and worst frames of the whole run, of the population and of the boss fight are reported
// as counters, with the heap allocations made inside the frames (counted by the replaced global
// allocator below). The run is given 99 ships (a value its replay carries), so that the random
// player lasts until the boss.
//
// Each run is then played back from its replay without a per-frame digest: the timedemo of the
// same run, in frames per second, with the final digest compared. With OSTREVANE_BENCH_REPLAYS
// naming a folder, the replays are kept there (stageNN.dat, and stageNN.digest with the recording's
// final digest) for bench/replay_timedemo.sh.
//
// The kept runs of the test autopilot on NORMAL are timed the same way, frame by frame in playback
// (BM_KeptRunNormal): they reach the boss fights and boards the random player does not.
//
// The headless audio keeps no call log here: its growth would be timed as the game's own work.
//
// The game folder is made by the data tool next to this program (or named by
// OSTREVANE_BENCH_GAME).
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
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/ReplayRunner.h"
#include "frontend/StageSelect.h"
#include "platform/HeadlessPlatform.h"
#include "replay/RandomPlayer.h"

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
// Set after the frame that builds the run (the stage, its maps and sheets are loaded there): the
// allocations of the frames after it are counted apart, and only theirs are kept.
std::atomic<bool> pastStart{false};
std::atomic<long> laterAllocations{0};

void Count(std::size_t size) {
    if (!armed.load(std::memory_order_relaxed)) {
        return;
    }
    armed.store(false, std::memory_order_relaxed); // backtrace may allocate on its first call
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
    if (!pastStart.load(std::memory_order_relaxed)) {
        armed.store(true, std::memory_order_relaxed);
        return;
    }
    laterAllocations.fetch_add(1, std::memory_order_relaxed);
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
constexpr int32_t kShips = 99;
constexpr int kBossFightFrames = 3000; // at most, measured in the fight
constexpr int kMaxFrames = 36000;      // stage 8's HARD clock is 29700 frames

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
        const std::string cmd = std::string("'").append(tool.string()) + "' '" + dir + "' >/dev/null";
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
    double p999Ms = 0.0; // the frame time that 99.9% of the frames keep within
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
    f.p999Ms = t[std::min(t.size() - 1, t.size() * 999 / 1000)].ms;
    f.worstMs = t.back().ms;
    f.worstFrame = t.back().frame;
    return f;
}

struct RunResult {
    Figures all, population, boss;
    long allocations = 0;
    long laterAllocations = 0; // in the frames after the one that builds the run
    long bytes = 0;
    int bossFrames = 0;
    int32_t peakPopulation = 0; // live enemies (pool entries and objects) at the fullest frame
    std::string end;            // why the run stopped
    std::string replay;         // its replay file
    uint64_t digest = 0;        // the state after its last frame (a run the game ended: none)
    bool haveDigest = false;
    bool ok = false;
};

// Live enemies: the pools' live entries and the objects.
int32_t Population() {
    int32_t n = 0;
    for (int32_t group : {TaskGroup::EnemyL, TaskGroup::EnemyH, TaskGroup::EnemyZ, TaskGroup::EnemyX}) {
        if (const TaskEx* pool = FindTaskByGroup(group, 0)) {
            n += std::max(0, pool->LiveEntryCount());
        }
    }
    return n + CountTasksOfGroup(TaskGroup::EnemyM);
}

// The replay files the game has saved itself in the game folder.
std::vector<fs::path> SavedReplays() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("DATA/Replay", ec)) {
        if (e.path().filename().string().rfind("Repdata", 0) == 0) {
            files.push_back(e.path());
        }
    }
    return files;
}

// No message boxes on the console and no log of the sounds played: the frames time the game alone.
void Silence(platform::HeadlessPlatform& p) {
    p.system.SetQuiet(true);
    p.audio.SetCallLog(false);
}

// The game started on `p` and the replay `file` begun, silenced; false (with `error` for a bad file)
// when either fails.
bool BeginQuietPlayback(platform::HeadlessPlatform& p, ReplayRunner& run, const std::string& file,
                        std::string& error) {
    Silence(p);
    return run.Start() && run.BeginPlay(file, error);
}

RunResult MeasureRun(int32_t stage) {
    RunResult r;
    const std::string folder = GameFolder();
    if (folder.empty() || chdir(folder.c_str()) != 0) {
        return r;
    }
    for (const fs::path& old : SavedReplays()) {
        fs::remove(old);
    }
    InitGameGlobals();
    windowed = 1;
    GameSrand(1);
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    Silence(p);
    ReplayRunner run(p);
    if (!run.Start()) {
        return r;
    }
    run.BeginRecord(stage, kHard, 20240601 + stage);
    if (auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0))) {
        select->ships = kShips;
    }
    RandomPlayer player(11u + static_cast<uint32_t>(stage));
    std::vector<Timed> all, population, boss;
    all.reserve(kMaxFrames);
    population.reserve(kMaxFrames);
    boss.reserve(kMaxFrames);
    allocations = 0;
    allocatedBytes = 0;
    laterAllocations = 0;
    keptCount = 0;
    r.end = "the frame limit";
    for (int f = 0; f < kMaxFrames; ++f) {
        if (r.bossFrames >= kBossFightFrames) {
            r.end = "3000 frames of the boss fight";
            break;
        }
        uint32_t bits = 0;
        bool stick = false;
        int32_t stickX = 0, stickY = 0;
        if (player.Next(f, bits, stick, stickX, stickY)) {
            run.SetInput(bits, false, 0, 0);
        }
        const int32_t phase = gamePhase;
        p.Tick();
        pastStart = f >= 1;
        const auto t0 = std::chrono::steady_clock::now();
        armed = true;
        const bool going = RunFrame();
        armed = false;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!going || FindTaskByGroup(TaskGroup::KeyGet, 0) == nullptr) {
            r.end = "the run's own end in frame " + std::to_string(f + 1);
            break;
        }
        all.push_back({ms, f + 1});
        if (phase == 2 && f >= 1) {
            population.push_back({ms, f + 1});
            r.peakPopulation = std::max(r.peakPopulation, Population());
        } else if (phase == 13) {
            boss.push_back({ms, f + 1});
            ++r.bossFrames;
        }
    }
    r.all = Summarise(all);
    r.population = Summarise(population);
    r.boss = Summarise(boss);
    r.allocations = allocations;
    r.laterAllocations = laterAllocations;
    pastStart = false;
    r.bytes = allocatedBytes;
    r.ok = !all.empty();
    // Its replay: written here while the recorder stands, else the one the game saved at the end.
    const fs::path own = fs::path(folder) / ("bench-stage" + std::to_string(stage) + ".dat");
    if (FindTaskByGroup(TaskGroup::KeyGet, 0) != nullptr) {
        r.digest = StateDigest();
        r.haveDigest = true;
    }
    if (run.SaveRecording(own.string())) {
        r.replay = own.string();
    } else if (const std::vector<fs::path> saved = SavedReplays(); saved.size() == 1) {
        r.replay = saved[0].string();
    }
    run.Finish();
    return r;
}

struct Timedemo {
    size_t frames = 0;
    double fps = 0.0;
    bool same = false; // as long as the recording, and with its final digest where that is known
};

// The recorded run played back headless as fast as it goes, without a per-frame digest.
Timedemo PlayBack(const std::string& file, const RunResult& r) {
    Timedemo t;
    InitGameGlobals();
    windowed = 1;
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner run(p);
    std::string error;
    if (!BeginQuietPlayback(p, run, file, error)) {
        return t;
    }
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t digest = 0;
    while (run.Step()) {
        if (++t.frames == r.all.frames && r.haveDigest) {
            digest = StateDigest();
        }
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t.fps = s > 0.0 ? static_cast<double>(t.frames) / s : 0.0;
    t.same = t.frames == r.all.frames && (!r.haveDigest || digest == r.digest);
    run.Finish();
    return t;
}

// Keeps the replay and its final digest where OSTREVANE_BENCH_REPLAYS says.
void KeepReplay(int32_t stage, const RunResult& r) {
    const char* dir = std::getenv("OSTREVANE_BENCH_REPLAYS");
    if (dir == nullptr || *dir == '\0' || r.replay.empty() || !r.haveDigest) {
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d", static_cast<int>(stage));
    fs::copy_file(r.replay, fs::path(dir) / (std::string(name) + ".dat"),
                  fs::copy_options::overwrite_existing, ec);
    if (std::FILE* f = std::fopen((fs::path(dir) / (std::string(name) + ".digest")).c_str(), "w")) {
        std::fprintf(f, "%zu %016llx\n", r.all.frames, static_cast<unsigned long long>(r.digest));
        std::fclose(f);
    }
}

// The call stacks of the first allocations after the run's first frame, for addr2line, when
// asked for.
void PrintKeptStacks() {
    const bool stacks = std::getenv("OSTREVANE_BENCH_STACKS") != nullptr;
    for (int k = 0; stacks && k < keptCount && k < kKeptStacks; ++k) {
        std::fprintf(stderr, "allocation %d in a frame:\n", k + 1);
        backtrace_symbols_fd(keptStacks[k], keptDepth[k], 2);
    }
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
    const Timedemo demo = r.replay.empty() ? Timedemo{} : PlayBack(r.replay, r);
    KeepReplay(stage, r);
    state.counters["frames"] = static_cast<double>(r.all.frames);
    state.counters["median_ms"] = r.all.medianMs;
    state.counters["worst_ms"] = r.all.worstMs;
    state.counters["crowd_median_ms"] = r.population.medianMs;
    state.counters["crowd_worst_ms"] = r.population.worstMs;
    state.counters["crowd_peak"] = static_cast<double>(r.peakPopulation);
    state.counters["boss_frames"] = static_cast<double>(r.boss.frames);
    state.counters["boss_median_ms"] = r.boss.medianMs;
    state.counters["boss_worst_ms"] = r.boss.worstMs;
    state.counters["allocs"] = static_cast<double>(r.allocations);
    state.counters["allocs_after_start"] = static_cast<double>(r.laterAllocations);
    state.counters["timedemo_fps"] = demo.fps;
    std::fprintf(
        stderr,
        "stage %d HARD: %zu frames (ended by %s), median %.4f ms, worst %.4f ms (frame %d); "
        "population (peak %d) median %.4f 99.9%% %.4f worst %.4f (frame %d); boss fight %zu frames "
        "median %.4f 99.9%% %.4f worst %.4f (frame %d); %ld allocations (%ld bytes) in the frames, %ld "
        "after the first; "
        "timedemo %zu frames "
        "%.0f fps, %s\n",
        static_cast<int>(stage), r.all.frames, r.end.c_str(), r.all.medianMs, r.all.worstMs, r.all.worstFrame,
        r.peakPopulation, r.population.medianMs, r.population.p999Ms, r.population.worstMs,
        r.population.worstFrame, r.boss.frames, r.boss.medianMs, r.boss.p999Ms, r.boss.worstMs,
        r.boss.worstFrame, r.allocations, r.bytes, r.laterAllocations, demo.frames, demo.fps,
        r.replay.empty() ? "no replay"
        : !demo.same     ? "THE PLAYBACK DIFFERS FROM THE RUN"
        : r.haveDigest   ? "same final digest"
                         : "same length");
    if (!r.replay.empty() && !demo.same) {
        state.SkipWithError("the playback of the run did not reach the recording's end and digest");
    }
    PrintKeptStacks();
}
BENCHMARK(BM_RunFrameHard)->DenseRange(0, 4)->DenseRange(6, 13)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the kept runs on NORMAL

// The test autopilot's kept runs (tests/replay/saved/stageNN-normal.dat) reach their result boards,
// so they time the boss fights the random player does not reach (stage 13's, whose HARD run above
// ends at its first lost section). Each is played back with the frames timed one by one, as above.
void BM_KeptRunNormal(benchmark::State& state) {
    const int32_t stage = static_cast<int32_t>(state.range(0));
    char name[48];
    std::snprintf(name, sizeof name, "tests/replay/saved/stage%02d-normal.dat", static_cast<int>(stage));
    const fs::path file = fs::path(OSTREVANE_SOURCE_DIR) / name;
    const std::string folder = GameFolder();
    if (!fs::exists(file) || folder.empty() || chdir(folder.c_str()) != 0) {
        state.SkipWithError("no kept run of this stage, or no game folder");
        return;
    }
    std::vector<Timed> all, population, boss;
    long later = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        InitGameGlobals();
        windowed = 1;
        platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
        ReplayRunner run(p);
        std::string error;
        if (!BeginQuietPlayback(p, run, file.string(), error)) {
            state.SkipWithError(("the kept run does not play: " + error).c_str());
            return;
        }
        allocations = 0;
        laterAllocations = 0;
        keptCount = 0;
        for (int f = 0;; ++f) {
            const int32_t phase = gamePhase;
            pastStart = f >= 1;
            const auto t0 = std::chrono::steady_clock::now();
            armed = true;
            const bool going = run.Step();
            armed = false;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (!going) {
                break;
            }
            seconds += ms / 1000.0;
            all.push_back({ms, f + 1});
            if (phase == 2 && f >= 1) {
                population.push_back({ms, f + 1});
            } else if (phase == 13) {
                boss.push_back({ms, f + 1});
            }
        }
        pastStart = false;
        later = laterAllocations;
        run.Finish();
    }
    const Figures a = Summarise(all), c = Summarise(population), b = Summarise(boss);
    state.counters["frames"] = static_cast<double>(a.frames);
    state.counters["median_ms"] = a.medianMs;
    state.counters["crowd_worst_ms"] = c.worstMs;
    state.counters["boss_median_ms"] = b.medianMs;
    state.counters["boss_worst_ms"] = b.worstMs;
    state.counters["allocs_after_start"] = static_cast<double>(later);
    PrintKeptStacks();
    std::fprintf(
        stderr,
        "stage %d NORMAL (kept run): %zu frames, median %.4f ms, worst %.4f ms (frame %d); targets' "
        "phase %zu frames median %.4f 99.9%% %.4f worst %.4f (frame %d); boss fight %zu frames median "
        "%.4f 99.9%% %.4f worst %.4f (frame %d); %ld allocations after the first frame; %.0f frames/s\n",
        static_cast<int>(stage), a.frames, a.medianMs, a.worstMs, a.worstFrame, c.frames, c.medianMs,
        c.p999Ms, c.worstMs, c.worstFrame, b.frames, b.medianMs, b.p999Ms, b.worstMs, b.worstFrame, later,
        seconds > 0.0 ? static_cast<double>(a.frames) / seconds : 0.0);
}
BENCHMARK(BM_KeptRunNormal)
    ->DenseRange(0, 4)
    ->DenseRange(6, 13)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
