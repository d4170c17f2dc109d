#!/usr/bin/env bash
# Fuzzes one loader for a while: fuzz/run.sh TARGET SECONDS (TARGET: image, savefile, messagefile,
# replayfile, or any fuzz/Fuzz<Name>.cpp). Builds with clang and libFuzzer in build/fuzz; new inputs
# that find new paths go to build/fuzz/corpus-TARGET, crashes to build/fuzz/artifacts-TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh TARGET SECONDS}
seconds=${2:?usage: fuzz/run.sh TARGET SECONDS}
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOSTREVANE_FUZZ=ON -DOSTREVANE_TESTS=OFF -DOSTREVANE_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "fuzz_$target" -j "$(nproc)"
# Absolute paths: some targets work in a folder of their own once started.
work=$PWD/build/fuzz/corpus-$target
artifacts=$PWD/build/fuzz/artifacts-$target
mkdir -p "$work" "$artifacts"
cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
export ASAN_OPTIONS=detect_leaks=0
"$PWD/build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" "$work"
