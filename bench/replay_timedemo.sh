#!/bin/sh
# Timedemo: plays the runs of the run benchmark (every stage on HARD, a seeded random player with
# 99 ships, through the population into the boss fight) back with ostrevane-replay, with the null
# and the software backends, and prints the frames per second; fails when a playback's frame count
# or final digest differs from the recording's. No per-frame digest is taken (no --every), so the
# figures are the game's own speed. The software backend draws every pixel and is far slower;
# BACKENDS "null" leaves it out.
#
# The runs come from REPLAYS (stageNN.dat with stageNN.digest: "FRAMES DIGEST"), which the run
# benchmark writes when OSTREVANE_BENCH_REPLAYS names a folder; without REPLAYS the benchmark is run
# here to make them.
# usage: bench/replay_timedemo.sh BUILD_DIR [REPLAYS] [BACKENDS]
set -eu
BUILD="${1:-build/bench}"
REPLAYS="${2:-}"
BACKENDS="${3:-null software}"
WORK=$(mktemp -d /tmp/ostrevane-timedemo-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/makedata" "$WORK/game" >/dev/null
if [ -z "$REPLAYS" ]; then
    REPLAYS="$WORK/replays"
    OSTREVANE_BENCH_GAME="$WORK/game" OSTREVANE_BENCH_REPLAYS="$REPLAYS" \
        "$BUILD/ostrevane_bench" --benchmark_filter=RunFrameHard >/dev/null 2>"$WORK/bench.log" ||
        { cat "$WORK/bench.log" >&2; exit 1; }
fi
status=0
found=0
for file in "$REPLAYS"/stage*.dat; do
    [ -f "$file" ] || continue
    found=1
    name=$(basename "$file" .dat)
    read -r frames digest <"${file%.dat}.digest"
    echo "$name recorded frames $frames digest $digest"
    for backend in $BACKENDS; do
        played=$("$BUILD/ostrevane-replay" play "$WORK/game" "$file" --backend "$backend" 2>/dev/null | tail -n 1)
        echo "$name $backend $played"
        set -- $played
        if [ "${2:-}" != "$frames" ] || [ "${played##*digest }" != "$digest" ]; then
            echo "$name, $backend: the playback differs from the recording" >&2
            status=1
        fi
    done
done
[ "$found" = 1 ] || { echo "no stageNN.dat in $REPLAYS" >&2; exit 1; }
exit $status
