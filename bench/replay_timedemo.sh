#!/bin/sh
# Timedemo: for stage 0 and stage 1 on HARD (their fullest population), records a long run of a
# seeded random player with ostrevane-replay, then plays each back with the null and the software
# backends and prints the frames per second; fails when a playback's final digest differs from the
# recording's. No per-frame digest is taken (no --every), so the figures are the game's own speed.
# The default length takes stage 0 past its clock into the boss fight. The software backend draws
# every pixel and is far slower; BACKENDS "null" leaves it out.
# usage: bench/replay_timedemo.sh BUILD_DIR [FRAMES] [STAGES] [BACKENDS]
set -eu
BUILD="${1:-build/release}"
FRAMES="${2:-11000}"
STAGES="${3:-0 1}"
BACKENDS="${4:-null software}"
WORK=$(mktemp -d /tmp/ostrevane-timedemo-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/makedata" "$WORK/game" >/dev/null
status=0
for stage in $STAGES; do
    recorded=$("$BUILD/ostrevane-replay" record "$WORK/game" "$WORK/stage$stage.dat" --stage "$stage" \
        --difficulty 28 --seed 7 --frames "$FRAMES" --random 11 2>/dev/null | tail -n 1)
    echo "stage $stage record   $recorded"
    for backend in $BACKENDS; do
        played=$("$BUILD/ostrevane-replay" play "$WORK/game" "$WORK/stage$stage.dat" --backend "$backend" \
            2>/dev/null | tail -n 1)
        echo "stage $stage $backend $played"
        if [ "${played##*digest }" != "${recorded##*digest }" ]; then
            echo "stage $stage, $backend: the playback's digest differs from the recording's" >&2
            status=1
        fi
    done
done
exit $status
