#!/usr/bin/env bash
# Builds the benchmarks with the optimised build (build/bench) and runs them; arguments go to Google
# Benchmark (e.g. --benchmark_filter=Run). The test build does not build them: no test runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DOSTREVANE_TESTS=OFF -DOSTREVANE_BENCH=ON >/dev/null
cmake --build build/bench -j "$jobs" --target ostrevane_bench makedata ostrevane-replay
build/bench/ostrevane_bench "$@"
