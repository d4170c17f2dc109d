#!/usr/bin/env bash
# Builds the game (Release), makes the game folder with the stand-in data, starts the game in it.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DOSTREVANE_TESTS=OFF -DOSTREVANE_BENCH=OFF >/dev/null
cmake --build build/release -j "$jobs"
mkdir -p build/game
# The stand-in data is remade every time (a second or so), so it always matches the program; the
# save file and recorded replays in the folder are left alone.
build/release/makedata build/game
cd build/game
exec ../release/ostrevane
