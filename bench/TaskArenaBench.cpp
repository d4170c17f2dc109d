// Task arena: allocation with many live tasks, and one compaction of a fragmented full arena.
#include <benchmark/benchmark.h>

#include "core/TaskArena.h"

namespace {

class BenchTask : public TaskEx {
  public:
    explicit BenchTask(int32_t k) { kind = k; }
    uint8_t payload[200];
};

void BM_AllocTaskWith2000Live(benchmark::State& state) {
    InitTaskArena();
    for (int i = 0; i < 2000; ++i) {
        CreateTask<BenchTask>(static_cast<float>(i % 100) / 100.0f, i);
    }
    int n = 0;
    for (auto _ : state) {
        // A new task in the middle of the priorities walks half the list, then goes again.
        BenchTask* t = CreateTask<BenchTask>(0.5f, n++);
        benchmark::DoNotOptimize(t);
        state.PauseTiming();
        DeleteTask(t);
        if (n % 1000 == 0) {
            CompactTaskArena();
        }
        state.ResumeTiming();
    }
    ShutdownTaskArena();
}
BENCHMARK(BM_AllocTaskWith2000Live);

void BM_CompactFragmentedFullArena(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        InitTaskArena();
        int i = 0;
        while (CreateTask<BenchTask>(0.5f, i) != nullptr) {
            ++i;
        }
        // Every other task deleted: the worst case for the sliding move.
        Task* t = taskListHead;
        for (int k = 0; k < i; ++k) {
            Task* following = t->next;
            if (k % 2 == 0) {
                DeleteTask(t);
            }
            t = following;
        }
        state.ResumeTiming();
        CompactTaskArena();
        state.PauseTiming();
        ShutdownTaskArena();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompactFragmentedFullArena)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
