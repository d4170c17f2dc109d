#!/bin/sh
# Timedemo: records a long random run with ostrevane-replay, then plays it back with the null and
# the software backends and prints the frames per second of each (and checks the digests agree).
# usage: bench/replay_timedemo.sh BUILD_DIR [FRAMES]
set -eu
BUILD="${1:-build/release}"
FRAMES="${2:-20000}"
WORK=$(mktemp -d /tmp/ostrevane-timedemo-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/makedata" "$WORK/game" >/dev/null
"$BUILD/ostrevane-replay" record "$WORK/game" "$WORK/long.dat" --stage 0 --difficulty 2 --seed 7 \
    --frames "$FRAMES" --random 11 | tail -n 1 | sed 's/^/record   /'
for backend in null software; do
    "$BUILD/ostrevane-replay" play "$WORK/game" "$WORK/long.dat" --backend "$backend" | tail -n 1 |
        sed "s/^/$backend /"
done
