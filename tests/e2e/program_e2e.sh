#!/usr/bin/env bash
# The program under a virtual X display, sound on SDL's dummy output: it opens its 1024 x 768
# window, draws, writes no error line, a second copy refuses to start, and Escape ends the first
# with exit code 0. With its data in place, keys as a player presses them lead from the title
# through the stage select to stage 10, which a save file made here unlocks (stages 0 and 1
# cleared open the map's second column). (Full screen is left out: without a window manager, as
# under Xvfb, the X window never changes size.)
# Usage: program_e2e.sh PATH-TO-OSTREVANE. Exits 77 (skipped) when the X tools are missing.
set -u

prog=${1:?usage: program_e2e.sh PATH-TO-OSTREVANE}
for tool in Xvfb xdotool xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
if [ ! -x "$prog" ]; then
    echo "FAIL: $prog is not a program"
    exit 1
fi
prog=$(realpath "$prog")

work=$(mktemp -d "${TMPDIR:-/tmp}/ostrevane-e2e.XXXXXX")
pids=()
alive() { kill -0 "$1" 2>/dev/null; }

# Everything started here goes; a program stuck in a message box ends with its display at the latest.
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    local deadline=$((SECONDS + 5))
    for pid in "${pids[@]}"; do
        while alive "$pid" && [ $SECONDS -lt $deadline ]; do
            sleep 0.1
        done
        alive "$pid" && kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

show_log() {
    if [ -s "$1" ]; then
        echo "--- $2 (last lines)"
        tail -n 30 "$1"
    fi
}

fail() {
    echo "FAIL: $*"
    show_log "$work/first.err" "first instance, stderr"
    show_log "$work/second.err" "second instance, stderr"
    show_log "$work/dialogs.log" "message boxes seen"
    show_log "$work/xvfb.log" "Xvfb"
    exit 1
}

# Waits up to $2 seconds for process $1 to end; its exit code lands in $exit_code.
wait_exit() {
    local pid=$1 deadline=$((SECONDS + $2))
    while alive "$pid" && [ $SECONDS -lt $deadline ]; do
        sleep 0.2
    done
    if alive "$pid"; then
        return 1
    fi
    wait "$pid"
    exit_code=$?
    return 0
}

# --- a display of our own, on whatever number is free. -noreset: by default the server resets
# each time its last client leaves (the message-box watcher's short calls), and refuses the
# connections that arrive during the reset.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
deadline=$((SECONDS + 10))
while [ ! -s "$work/display" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start within 10 s"
export DISPLAY=":$(head -n 1 "$work/display")"
echo "display $DISPLAY"
# The number is out before a busy server takes clients: wait until it answers one.
deadline=$((SECONDS + 20))
until xwininfo -root >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "Xvfb on $DISPLAY answered no client within 20 s"
    sleep 0.2
done

# --- a private home, runtime folder (the instance lock) and game folder
mkdir -p "$work/home" "$work/run" "$work/game"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
# In a sanitizer build: at exit SDL unloads the GL driver, and LeakSanitizer then reports that
# driver's own memory without a library name to suppress it by. Leaks of the game are the unit
# tests' business; here every other sanitizer error still fails the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

makedata="$(dirname "$prog")/makedata"
with_data=0
if [ -x "$makedata" ]; then
    "$makedata" "$work/game" >"$work/makedata.log" 2>&1 || fail "makedata could not make the game folder"
    with_data=1
else
    echo "note: no makedata next to the program; the game runs without its data"
fi

# --- the save file: the game writes its defaults when it ends, which the test then changes as
# clearing stages 0 and 1 on NORMAL would (cleared flag 1 in their record rows), with the check
# word the game computes over the item points, play seconds, two totals and the record tables.
unlock_stage_10() {
    local save=$1 words=() i sum=0 check
    mapfile -t words < <(od -An -v -tu4 -w4 "$save" | tr -d ' ')
    [ "${#words[@]}" = 700 ] || return 1
    words[29]=2          # last chosen difficulty: NORMAL
    words[300 + 4]=1     # NORMAL, stage 0: cleared
    words[300 + 10 + 4]=1 # NORMAL, stage 1: cleared
    sum=$((words[32] + words[26] + words[51] + words[40]))
    for ((i = 100; i < 280; i++)); do sum=$((sum + words[i])); done
    for ((i = 300; i < 480; i++)); do sum=$((sum + words[i])); done
    for ((i = 500; i < 680; i++)); do sum=$((sum + words[i])); done
    check=$((((sum & 0xffffffff) * 2654435761 & 0xffffffff) % 999999937))
    words[4]=$check
    local out="" b
    for ((i = 0; i < 700; i++)); do
        printf -v b '\\x%02x\\x%02x\\x%02x\\x%02x' $((words[i] & 255)) $((words[i] >> 8 & 255)) \
            $((words[i] >> 16 & 255)) $((words[i] >> 24 & 255))
        out+=$b
    done
    printf "$out" >"$save.new" && mv "$save.new" "$save"
}

# --- message boxes: answered with Return, so that nothing waits on a click; their titles are kept.
# Listed with xwininfo, which reads the UTF-8 titles that xdotool's name search does not.
answer_message_boxes() {
    while :; do
        xwininfo -root -children 2>/dev/null |
            sed -n -e 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p' \
                -e 's/^ *\(0x[0-9a-f]*\) (has no name).*/\1/p' |
            while read -r w name; do
                [ "$name" = "Ostrevane" ] && continue
                xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || continue
                name=${name:-(no title)}
                grep -qxF "$name" "$work/dialogs.log" 2>/dev/null || echo "$name" >>"$work/dialogs.log"
                xdotool key --window "$((w))" Return 2>/dev/null
            done
        sleep 0.5
    done
}
answer_message_boxes &
pids+=($!)

# --- the first instance and its window. A start that found no display (the server refused the
# connection on a loaded machine) is tried again, at most twice, with the reason kept.
start_first() {
    (cd "$work/game" && exec "$prog") >"$work/first.out" 2>"$work/first.err" &
    first=$!
    pids+=($first)
}
open_first() {
    start_first
    starts=1
    window=""
    local deadline=$((SECONDS + 60)) code
    while [ -z "$window" ] && [ $SECONDS -lt $deadline ]; do
        if ! alive "$first"; then
            wait "$first"
            code=$?
            if [ $starts -lt 3 ] && grep -q "no display" "$work/first.err"; then
                echo "note: start $starts found no display ($(tail -n 1 "$work/first.err")); starting again"
                starts=$((starts + 1))
                sleep 1
                start_first
                continue
            fi
            fail "the program ended (code $code) before its window appeared"
        fi
        window=$(xdotool search --maxdepth 1 --onlyvisible --name '^Ostrevane$' 2>/dev/null | head -n 1)
        [ -n "$window" ] || sleep 0.2
    done
    [ -n "$window" ] || fail "no window named Ostrevane within 60 s"
}

# A first start only writes the save file (at its end), which the test then changes.
if [ "$with_data" = 1 ]; then
    open_first
    sleep 1
    xdotool key --window "$window" Escape
    wait_exit "$first" 60 || fail "the program still runs 60 s after Escape (writing the save file)"
    [ "$exit_code" = 0 ] || fail "the program exited with $exit_code after Escape (writing the save file)"
    [ "$(stat -c %s "$work/game/Sdata.dat" 2>/dev/null)" = 2800 ] || fail "no save file of 700 words"
    unlock_stage_10 "$work/game/Sdata.dat" || fail "the save file could not be changed"
    [ -s "$work/first.err" ] && fail "the program wrote to stderr on its first start: $(cat "$work/first.err")"
    echo "PASS: a save file with stages 0 and 1 cleared on NORMAL"
fi

open_first
echo "window $window"

sleep 1 # some frames
alive "$first" || { wait "$first"; fail "the program ended (code $?) soon after opening its window"; }
geometry=$(xwininfo -id "$window")
width=$(awk '/^ *Width:/ {print $2}' <<<"$geometry")
height=$(awk '/^ *Height:/ {print $2}' <<<"$geometry")
[ "$width" = 1024 ] && [ "$height" = 768 ] || fail "the window is ${width}x${height}, not 1024x768"
echo "PASS: window 1024x768"

# --- the picture reaches the window: with the game data in place it becomes more than one flat
# colour. Polled until it does, with a generous limit for a busy machine (60 s). Needs xwd; the last picture is kept where E2E_SCREENSHOT says.
colours_in() { # 1, or 2 for "more than one": the pixels are the last width*height*4 bytes
    tail -c $((1024 * 768 * 4)) "$1" | od -An -v -tx4 -w4 |
        awk '!seen[$1]++ {n++} n > 1 {exit} END {print n + 0}'
}
if ! command -v xwd >/dev/null 2>&1; then
    echo "note: xwd is not installed; no picture check"
else
    colours=0
    deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ]; do
        alive "$first" || { wait "$first"; fail "the program ended (code $?) before its picture showed"; }
        xwd -silent -id "$window" >"$work/window.xwd" 2>/dev/null ||
            fail "xwd could not take a picture of the window"
        colours=$(colours_in "$work/window.xwd")
        [ "$colours" -gt 1 ] && break
        [ "$with_data" = 1 ] || break
        sleep 1
    done
    [ -n "${E2E_SCREENSHOT:-}" ] && cp "$work/window.xwd" "$E2E_SCREENSHOT"
    if [ "$with_data" = 1 ]; then
        [ "$colours" -gt 1 ] || fail "the window stayed one flat colour for 60 s"
        echo "PASS: the picture reaches the window"
    fi
fi

# --- a button skips the first scene to the title, whose picture differs from the test card; the
# start entry then leads to the stage select, whose picture differs from the title's. Keys are held
# for a few frames, since the game reads the keyboard's state once a frame.
press() {
    xdotool keydown --window "$window" "$1" 2>/dev/null
    sleep 0.3
    xdotool keyup --window "$window" "$1" 2>/dev/null
    sleep 0.3
}
# Percent of the play field (the left 800 columns) that is black in the picture $1.
black_share() {
    tail -c $((1024 * 768 * 4)) "$1" | od -An -v -tx4 -w4 |
        awk '{ if ((NR - 1) % 1024 < 800) { n++; if ($1 == "00000000" || $1 == "ff000000") b++ } }
             END { printf "%d\n", b * 100 / n }'
}
# Waits up to 30 s for the window's picture to differ from the file $1; the new one lands in $2.
wait_picture_change() {
    local deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ]; do
        alive "$first" || { wait "$first"; fail "the program ended (code $?) while waiting for $3"; }
        xwd -silent -id "$window" >"$2" 2>/dev/null || fail "xwd could not take a picture of the window"
        cmp -s <(tail -c $((1024 * 768 * 4)) "$1") <(tail -c $((1024 * 768 * 4)) "$2") || return 0
        sleep 0.5
    done
    fail "the picture did not change to $3 within 30 s"
}
# The pixels of the picture $1 in columns $2..$3 of rows $4..$5, one hex word (0xXXRRGGBB) a line.
region() {
    tail -c $((1024 * 768 * 4)) "$1" | tail -c +$(($4 * 4096 + 1)) | head -c $((($5 - $4 + 1) * 4096)) |
        od -An -v -tx4 -w4 | awk -v x0="$2" -v x1="$3" '{ x = (NR - 1) % 1024; if (x >= x0 && x <= x1) print $1 }'
}
# "RED WHITE": how many of those pixels are red and how many white (the box's text in its two colours).
text_pixels() {
    awk '{ r = substr($1, 3, 1); g = substr($1, 5, 1); b = substr($1, 7, 1)
           if (index("89abcdef", r) && index("0123", g) && index("0123", b)) red++
           else if (index("cdef", r) && index("cdef", g) && index("cdef", b)) white++ }
         END { printf "%d %d\n", red, white }'
}
# The confirmation box opens over the chosen cell: column c and row r put its centre at
# (784 + 80 r, 608 - 80 c). Stage 10's cell is column 1, row 1.
box_x=864
box_y=528
# The box (centred near box_x, box_y) in the picture $1: "hidden", "open" (no line chosen), "yes"
# or "no" (the chosen line is red, the other white).
box_state() {
    local yr yw nr nw
    read -r yr yw < <(region "$1" $((box_x - 23)) $((box_x + 25)) $((box_y - 10)) $((box_y + 6)) | text_pixels)
    read -r nr nw < <(region "$1" $((box_x - 23)) $((box_x + 25)) $((box_y + 14)) $((box_y + 30)) | text_pixels)
    if [ $((yr + yw)) -lt 50 ] || [ $((nr + nw)) -lt 30 ]; then
        echo hidden
    elif [ "$yr" -ge 50 ]; then
        echo yes
    elif [ "$nr" -ge 30 ]; then
        echo no
    else
        echo open
    fi
}
# Waits up to $1 seconds for the box to be in one of the states $2 (a pattern); the last state
# seen lands in $box.
wait_box() {
    local deadline=$((SECONDS + $1))
    while :; do
        alive "$first" || { wait "$first"; fail "the program ended (code $?) at the confirmation box"; }
        xwd -silent -id "$window" >"$work/box.xwd" 2>/dev/null || fail "xwd could not take a picture of the window"
        box=$(box_state "$work/box.xwd")
        # shellcheck disable=SC2254
        case $box in $2) return 0 ;; esac
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.5
    done
}
# The box opens over the cursor's cell, which tells where the cursor is: over stage 10's (cell 4),
# or still over stage 3's (cell 3, a Right lost) or stage 0's (cell 0, both lost). A box over
# another cell is answered NO and the missing steps are pressed again. On a busy machine a press
# can come while the box is still opening, or be missed: each step waits for what its press shows
# on the screen and presses again (at most a few times) when it does not come. The box's cursor
# then goes onto YES.
# Percent of the pixels of the picture $1 in columns $2..$3 of rows $4..$5 that are not black.
lit_share() {
    tail -c $((1024 * 768 * 4)) "$1" | od -An -v -tx4 -w4 |
        awk -v x0="$2" -v x1="$3" -v y0="$4" -v y1="$5" '{ i = NR - 1; x = i % 1024; y = int(i / 1024)
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) { n++; if ($1 != "00000000" && $1 != "ff000000") lit++ } }
            END { printf "%d\n", n ? lit * 100 / n : 0 }'
}
# The cell whose box is shown in the picture $1, or "none": the box's backdrop fills the strip
# right of its text (a box over cell 4 covers cell 3's strip too, so cell 4 is asked first; the
# map's icons and lines leave the strips mostly black).
box_cell() {
    if [ "$(lit_share "$1" 900 922 495 560)" -ge 90 ]; then
        echo 4
    elif [ "$(lit_share "$1" 820 842 495 560)" -ge 90 ]; then
        echo 3
    elif [ "$(lit_share "$1" 820 842 575 640)" -ge 90 ]; then
        echo 0
    else
        echo none
    fi
}
wait_box_cell() { # waits up to $1 seconds for a box over any of the cells; the cell lands in $cell
    local deadline=$((SECONDS + $1))
    while :; do
        alive "$first" || { wait "$first"; fail "the program ended (code $?) at the confirmation box"; }
        xwd -silent -id "$window" >"$work/box.xwd" 2>/dev/null || fail "xwd could not take a picture of the window"
        cell=$(box_cell "$work/box.xwd")
        [ "$cell" != none ] && return 0
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.5
    done
}
open_box() {
    local n
    for n in 1 2 3 4 5; do
        press x # the stage under the cursor
        wait_box_cell 15 || continue
        [ "$cell" = 4 ] && break
        echo "note: the box opened over cell $cell, not stage 10's; answering NO and moving again"
        local previous=$cell
        read -r box_x box_y <<<"$([ "$cell" = 3 ] && echo "784 528" || echo "784 608")"
        local m
        for m in 1 2 3 4; do
            box=$(box_state "$work/box.xwd")
            [ "$box" = no ] && break
            press Down
            wait_box 10 no
        done
        [ "$box" = no ] || fail "the box over cell $cell did not reach NO ($box)"
        press x
        local closed=$((SECONDS + 15))
        while wait_box_cell 0 && [ $SECONDS -lt $closed ]; do
            sleep 0.5
        done
        [ "$cell" = none ] || fail "the box over a cell other than stage 10's did not close"
        [ "$previous" = 0 ] && press Up
        press Right
    done
    [ "$cell" = 4 ] || fail "no box over stage 10's cell after five presses (last: $cell)"
    box_x=864 box_y=528
    box=$(box_state "$work/box.xwd")
    for n in 1 2 3 4; do
        [ "$box" = yes ] && break
        if [ "$box" = no ]; then press Up; else press Down; fi
        wait_box 10 yes
    done
    [ "$box" = yes ] || fail "the box's cursor did not reach YES after four presses ($box)"
    press x # confirm
}
if [ "$with_data" = 1 ] && command -v xwd >/dev/null 2>&1; then
    xwd -silent -id "$window" >"$work/card.xwd" 2>/dev/null || fail "xwd could not take a picture of the window"
    press x
    wait_picture_change "$work/card.xwd" "$work/title.xwd" "the title"
    sleep 1
    [ -n "${E2E_TITLE_SCREENSHOT:-}" ] && xwd -silent -id "$window" >"$E2E_TITLE_SCREENSHOT"
    echo "PASS: a button opens the title"
    press x # the menu, on its start entry
    sleep 1
    xwd -silent -id "$window" >"$work/menu.xwd" 2>/dev/null || fail "xwd could not take a picture of the window"
    press x # start
    wait_picture_change "$work/menu.xwd" "$work/select.xwd" "the stage select"
    sleep 2
    [ -n "${E2E_SELECT_SCREENSHOT:-}" ] && xwd -silent -id "$window" >"$E2E_SELECT_SCREENSHOT"
    echo "PASS: the start entry leads to the stage select"

    # --- the map's cursor starts on stage 0: up to stage 3 in the second column, which two
    # cleared stages open, then right to stage 10; the box opens over stage 10's cell. Confirm
    # it, answer the box, and fly the run a while with the arrows and the main weapon.
    sleep 2
    press Up
    press Right
    open_box
    # The run is on once the play field is tiled ground (the menus are mostly black there).
    confirmed=$SECONDS
    deadline=$((SECONDS + 60))
    black=100
    while [ $SECONDS -lt $deadline ]; do
        alive "$first" || { wait "$first"; fail "the program ended (code $?) while the run started"; }
        xwd -silent -id "$window" >"$work/run.xwd" 2>/dev/null || fail "xwd could not take a picture of the window"
        black=$(black_share "$work/run.xwd")
        [ "$black" -lt 10 ] && break
        # A confirm lost on a busy machine leaves the box open on YES: press it again.
        if [ $((SECONDS - confirmed)) -ge 10 ] && [ "$(box_state "$work/run.xwd")" = yes ]; then
            press x
            confirmed=$SECONDS
        fi
        sleep 1
    done
    [ "$black" -lt 10 ] || fail "no run on the screen 60 s after confirming stage 10 ($black % of the field black)"
    sleep 3 # the launch run from the mother ship
    xdotool keydown --window "$window" Up c 2>/dev/null
    sleep 2
    xdotool keyup --window "$window" Up 2>/dev/null
    xdotool keydown --window "$window" Left 2>/dev/null
    sleep 1
    xdotool keyup --window "$window" Left c 2>/dev/null
    alive "$first" || { wait "$first"; fail "the program ended (code $?) during the run"; }
    xwd -silent -id "$window" >"$work/stage.xwd" 2>/dev/null || fail "xwd could not take a picture of the window"
    [ -n "${E2E_STAGE_SCREENSHOT:-}" ] && cp "$work/stage.xwd" "$E2E_STAGE_SCREENSHOT"
    # The play field: many colours (tiles, the ship, enemies), hardly any black; the panel to its
    # right: its gauges and counters (the menus leave it black under the box); neither the title's
    # nor the stage select's picture.
    stage_colours=$(tail -c $((1024 * 768 * 4)) "$work/stage.xwd" | od -An -v -tx4 -w4 |
        awk '!seen[$1]++ {n++} END {print n + 0}')
    [ "$stage_colours" -gt 200 ] || fail "stage 10 in play shows only $stage_colours colours"
    [ "$(black_share "$work/stage.xwd")" -lt 10 ] || fail "the play field of stage 10 is mostly black"
    panel_lit=$(region "$work/stage.xwd" 808 1016 0 767 | awk '$1 != "00000000" && $1 != "ff000000" {n++} END {print n + 0}')
    [ "$panel_lit" -gt 20000 ] || fail "the panel shows only $panel_lit lit pixels"
    for other in title select; do
        cmp -s <(tail -c $((1024 * 768 * 4)) "$work/$other.xwd") <(tail -c $((1024 * 768 * 4)) "$work/stage.xwd") &&
            fail "the run's picture is the $other's"
    done
    echo "PASS: stage 10 runs: $stage_colours colours on the screen, $panel_lit lit pixels in the panel"

    # Enter twice: full screen and back (under Xvfb without a window manager the size stays).
    xdotool key --window "$window" Return
    sleep 1
    xdotool key --window "$window" Return
    sleep 1
    alive "$first" || { wait "$first"; fail "the program ended (code $?) after switching the screen mode"; }
    echo "PASS: the screen mode switches and comes back"
fi

# --- a second instance must refuse to start, say why, and exit 0
(cd "$work/game" && exec "$prog") >"$work/second.out" 2>"$work/second.err" &
second=$!
pids+=($second)
wait_exit "$second" 60 || fail "the second instance still runs after 60 s"
[ "$exit_code" = 0 ] || fail "the second instance exited with $exit_code, not 0"
for words in "多重起動不可" "既に起動していますよ"; do
    grep -q "$words" "$work/second.err" || fail "the second instance did not print $words on stderr"
done
alive "$first" || fail "the first instance ended while the second was refused"
echo "PASS: second instance refused"

# --- Escape ends the program
xdotool key --window "$window" Escape
wait_exit "$first" 60 || fail "the program still runs 60 s after Escape"
[ "$exit_code" = 0 ] || fail "the program exited with $exit_code after Escape, not 0"
echo "PASS: Escape ends the program with 0"

# With its data in place the game starts its opening (music task, fade) without one error line.
if [ "$with_data" = 1 ]; then
    errors=$(cat "$work/first.err")
    [ -z "$errors" ] || fail "the program wrote to stderr with the game data in place: $errors"
fi
if [ "$with_data" = 1 ] && [ -s "$work/dialogs.log" ]; then
    unexpected=$(grep -vxF "多重起動不可" "$work/dialogs.log")
    [ -z "$unexpected" ] || fail "message boxes with the game data in place: $unexpected"
fi
echo "PASS"
exit 0
