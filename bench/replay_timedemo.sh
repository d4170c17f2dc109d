#!/bin/sh
# Timedemo: records a long random run with ostrevane-replay, then plays it back with the null and
# the software backends and prints the frames per second of each; fails when a playback's final
# digest differs from the recording's. No per-frame digest is taken (no --every), so the figures
# are the game's own speed.
# usage: bench/replay_timedemo.sh BUILD_DIR [FRAMES]
set -eu
BUILD="${1:-build/release}"
FRAMES="${2:-20000}"
WORK=$(mktemp -d /tmp/ostrevane-timedemo-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/makedata" "$WORK/game" >/dev/null
recorded=$("$BUILD/ostrevane-replay" record "$WORK/game" "$WORK/long.dat" --stage 0 --difficulty 2 --seed 7 \
    --frames "$FRAMES" --random 11 2>/dev/null | tail -n 1)
echo "record   $recorded"
status=0
for backend in null software; do
    played=$("$BUILD/ostrevane-replay" play "$WORK/game" "$WORK/long.dat" --backend "$backend" 2>/dev/null |
        tail -n 1)
    echo "$backend $played"
    if [ "${played##*digest }" != "${recorded##*digest }" ]; then
        echo "$backend: the playback's digest differs from the recording's" >&2
        status=1
    fi
done
exit $status
