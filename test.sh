#!/usr/bin/env bash
# Installs what is missing (as root), builds with AddressSanitizer and UBSan, runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

# Only the platform layer may talk to SDL.
bad=$(grep -rlE '#include *[<"]SDL' src --include='*.cpp' --include='*.h' | grep -v '^src/platform/' || true)
if [ -n "$bad" ]; then
    echo "SDL is included outside src/platform/:" >&2
    echo "$bad" >&2
    exit 1
fi

# Game code draws its random numbers from its own generator only (replays depend on the order).
bad=$(grep -rnE '(std::)?\b(s?rand)\s*\(|<random>' src --include='*.cpp' --include='*.h' | grep -v '^src/platform/' |
    grep -vE '^[^:]+:[0-9]+:\s*//' | grep -vE 'Game(S)?rand|GameSrand' || true)
if [ -n "$bad" ]; then
    echo "Game code must use GameRand/GameSrand:" >&2
    echo "$bad" >&2
    exit 1
fi

# Test files are compiled in batches: each keeps its contents in a namespace named after it (the
# shared fixtures' sources, which have a header of the same name or live in tests/harness/, aside).
bad=$(find tests -name '*.cpp' | sort | while read -r f; do
    stem=$(basename "$f" .cpp)
    [ -f "${f%.cpp}.h" ] && continue
    case "$f" in tests/harness/*) continue ;; esac
    grep -q "^namespace ${stem}_file {" "$f" || echo "$f"
done)
if [ -n "$bad" ]; then
    echo "Test files without their own namespace (namespace <file name>_file { ... } after the includes):" >&2
    echo "$bad" >&2
    exit 1
fi

jobs=$(nproc 2>/dev/null || echo 2)
# -O2: the sanitizer build's tests spend most of their time in the game's own loop, which runs a
# quarter quicker than at -O1 for a sixth more compile time; the reports are the same. Line tables
# (-g1) are all the reports need, and a third quicker to build than full debug information.
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O2" -DOSTREVANE_SANITIZE=ON \
    -DOSTREVANE_BENCH=OFF -DOSTREVANE_UNITY=ON >/dev/null
started=$SECONDS
cmake --build build/test -j "$jobs"
echo "build: $((SECONDS - started)) s"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
cd build/test
started=$SECONDS
status=0
ctest --output-on-failure -j "$jobs" || status=$?
echo "tests: $((SECONDS - started)) s"
exit $status
