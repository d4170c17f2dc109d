#!/usr/bin/env bash
# The program with sound on SDL's dummy output under a virtual X display: with the stand-in data
# it starts its opening scene (music task and fade), runs a few seconds without a single error
# line or message box, and Escape ends it with exit code 0.
# Usage: audio_e2e.sh PATH-TO-OSTREVANE. Exits 77 (skipped) when the X tools or the data tool are missing.
set -u

prog=${1:?usage: audio_e2e.sh PATH-TO-OSTREVANE}
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
[ -x "$prog" ] || { echo "FAIL: $prog is not a program"; exit 1; }
prog=$(realpath "$prog")
makedata="$(dirname "$prog")/makedata"
if [ ! -x "$makedata" ]; then
    echo "SKIP: no makedata next to the program, so no music to play"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ostrevane-audio-e2e.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for f in game.err dialogs.log xvfb.log; do
        if [ -s "$work/$f" ]; then
            echo "--- $f (last lines)"
            tail -n 30 "$work/$f"
        fi
    done
    exit 1
}
alive() { kill -0 "$1" 2>/dev/null; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
deadline=$((SECONDS + 10))
while [ ! -s "$work/display" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start within 10 s"
export DISPLAY=":$(head -n 1 "$work/display")"

mkdir -p "$work/home" "$work/run" "$work/game"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
# SDL's GL driver leaks at exit beyond our reach; the unit tests cover the game's own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$makedata" "$work/game" >"$work/makedata.log" 2>&1 || fail "makedata could not make the game folder"
[ -s "$work/game/DATA/music/OP1-1.ogg" ] || fail "the data has no opening music"

# Any message box is an error here: note its title and answer it so nothing waits.
(
    while :; do
        for w in $(xdotool search --maxdepth 1 --onlyvisible --name '' 2>/dev/null); do
            name=$(xdotool getwindowname "$w" 2>/dev/null)
            # Unnamed windows are the toolkit's own; a box with an empty caption still shows on stderr.
            [ -z "$name" ] || [ "$name" = "Ostrevane" ] && continue
            echo "$name" >>"$work/dialogs.log"
            xdotool key --window "$w" Return 2>/dev/null
        done
        sleep 0.5
    done
) &
pids+=($!)

(cd "$work/game" && exec "$prog") >"$work/game.out" 2>"$work/game.err" &
game=$!
pids+=($game)

window=""
deadline=$((SECONDS + 20))
while [ -z "$window" ] && [ $SECONDS -lt $deadline ]; do
    alive "$game" || { wait "$game"; fail "the program ended (code $?) before its window appeared"; }
    window=$(xdotool search --maxdepth 1 --onlyvisible --name '^Ostrevane$' 2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.2
done
[ -n "$window" ] || fail "no window named Ostrevane within 20 s"

sleep 4 # the opening runs with its music task
alive "$game" || { wait "$game"; fail "the program ended (code $?) while the opening ran"; }

xdotool key --window "$window" Escape
deadline=$((SECONDS + 10))
while alive "$game" && [ $SECONDS -lt $deadline ]; do
    sleep 0.2
done
alive "$game" && fail "the program still runs 10 s after Escape"
wait "$game"
code=$?
[ "$code" = 0 ] || fail "the program exited with $code after Escape, not 0"

[ -s "$work/dialogs.log" ] && fail "message boxes appeared: $(sort -u "$work/dialogs.log" | tr '\n' ' ')"
if [ -s "$work/game.err" ]; then
    fail "the program wrote to stderr"
fi
echo "PASS: ran with sound on the dummy output, no error, exit 0 on Escape"
exit 0
