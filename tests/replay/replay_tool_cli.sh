#!/bin/sh
# The replay tool's command line: the recording cap, PAUSE, the digest and state lines, the
# screenshots, a file without an end word, and errors that say what went wrong.
# usage: replay_tool_cli.sh TOOL MAKEDATA
set -u
TOOL="$1"
MAKEDATA="$2"
WORK=$(mktemp -d /tmp/ostrevane-replaycli-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# run NAME EXPECTED_STATUS ARGS...: runs the tool, keeps stdout and stderr in $WORK/NAME.out/.err.
run() {
    name="$1"
    want="$2"
    shift 2
    "$TOOL" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    got=$?
    [ "$got" = "$want" ] || fail "$name: exit status $got, expected $want; stderr: $(head -c 400 "$WORK/$name.err")"
}
# says NAME TEXT: the tool's stderr for NAME holds TEXT.
says() {
    grep -qF -- "$2" "$WORK/$1.err" || fail "$1: stderr lacks '$2': $(head -c 400 "$WORK/$1.err")"
}
# quiet_about NAME TEXT: stderr for NAME does not hold TEXT.
quiet_about() {
    if grep -qF -- "$2" "$WORK/$1.err"; then fail "$1: stderr holds '$2'"; fi
}
G="$WORK/game"
"$MAKEDATA" "$G" >/dev/null || { echo "makedata failed"; exit 1; }

# --- Usage: what --difficulty takes; names of difficulties work.
run usage 2
says usage "29 or easy, 2 or normal, 28 or hard"
run hard 0 record "$G" "$WORK/hard.dat" --stage 0 --difficulty hard --seed 3 --frames 30
run badDifficulty 2 record "$G" "$WORK/x.dat" --stage 0 --difficulty 3 --seed 3 --frames 30
says badDifficulty "--difficulty takes 29 (easy), 2 (normal) or 28 (hard), not '3'"

# --- The recording cap.
run overCap 2 record "$G" "$WORK/x.dat" --stage 0 --difficulty 29 --seed 1 --frames 59951
says overCap "above the recording cap of 59950 frames"
[ ! -e "$WORK/x.dat" ] || fail "overCap: a file was written"

# --- A script that holds PAUSE is refused, before anything runs or is written.
printf '0 0\n40 8193\n80 0\n' >"$WORK/pause.txt"
run pause 2 record "$G" "$WORK/p.dat" --stage 0 --difficulty 29 --seed 1 --frames 120 --input "$WORK/pause.txt"
says pause "pause.txt:2: KEYBITS holds PAUSE (0x2000)"
[ ! -e "$WORK/p.dat" ] || fail "pause: a file was written"

# --- A game folder whose key map puts LOCK-ON MODE on the PAUSE key (Q): the run pauses, and the
# recording is refused rather than written. The save file holds only the key map and the volume
# (every word the check word covers is 0, so the check word is 0 too).
K="$WORK/qgame"
cp -R "$G" "$K"
dd if=/dev/zero of="$K/Sdata.dat" bs=2800 count=1 2>/dev/null
printf '\024\000\000\000' | dd of="$K/Sdata.dat" bs=4 seek=5 conv=notrunc 2>/dev/null
for code in 16 46 47 44 30 31 32 33 34 16 0 1 2 3 4 5 6 7 8 9; do
    printf "\\$(printf %03o "$code")\\000\\000\\000"
done | dd of="$K/Sdata.dat" bs=4 seek=6 conv=notrunc 2>/dev/null
printf '0 0\n140 16\n' >"$WORK/lock.txt"
run keyMapPause 2 record "$K" "$WORK/k.dat" --stage 0 --difficulty 29 --seed 1 --frames 300 --input "$WORK/lock.txt"
says keyMapPause "the run paused in frame 141"
[ ! -e "$WORK/k.dat" ] || fail "keyMapPause: a file was written"
run keyMapPlain 0 record "$G" "$WORK/k.dat" --stage 0 --difficulty 29 --seed 1 --frames 300 --input "$WORK/lock.txt"

# --- Random players and scripts record only what plays back: same digest and state lines.
printf '# launch, climb and fire, strafe with the stick\n0 0\n130 33\n220 4 0 0\n260 16 700 -900\n' >"$WORK/fly.txt"
for input in "--random 1" "--random 2" "--random 77" "--input $WORK/fly.txt"; do
    tag=$(printf %s "$input" | tr -c "a-z0-9" "_")
    # shellcheck disable=SC2086
    run "rec$tag" 0 record "$G" "$WORK/r$tag.dat" --stage 0 --difficulty 2 --seed 11 --frames 600 $input --every 150
    run "play$tag" 0 play "$G" "$WORK/r$tag.dat" --every 150
    grep -v '^frames ' "$WORK/rec$tag.out" >"$WORK/rec$tag.lines"
    grep -v '^frames ' "$WORK/play$tag.out" >"$WORK/play$tag.lines"
    cmp -s "$WORK/rec$tag.lines" "$WORK/play$tag.lines" ||
        fail "$input: record and playback lines differ: $(diff "$WORK/rec$tag.lines" "$WORK/play$tag.lines" | head -n 3)"
    [ "$(grep -c '^frame [0-9]* digest [0-9a-f]\{16\}$' "$WORK/play$tag.out")" = 4 ] ||
        fail "$input: expected 4 digest lines"
    [ "$(tail -n 1 "$WORK/rec$tag.out" | cut -d' ' -f2)" = 600 ] || fail "$input: recorded frames"
    [ "$(tail -n 1 "$WORK/play$tag.out" | cut -d' ' -f2)" = 600 ] || fail "$input: played frames"
    [ "${rec_last:-}" != "$(tail -n 1 "$WORK/play$tag.out" | sed 's/.*digest //')" ] || fail "$input: same digest as the run before"
    rec_last=$(tail -n 1 "$WORK/play$tag.out" | sed 's/.*digest //')
done

# --- The state line: its words in order, a class count and a pool count.
tag=__random_1
line=$(grep '^state frame=300 ' "$WORK/play$tag.out")
echo "$line" | grep -q '^state frame=300 phase=-\{0,1\}[0-9]* stage=0 targets=-\{0,1\}[0-9]*/-\{0,1\}[0-9]* score=[0-9]* ships=3\( [A-Za-z_0-9]*=[1-9][0-9]*\)*$' ||
    fail "state line format: $line"
echo "$line" | grep -q ' KeyGet=1\( \|$\)' || fail "state line lacks KeyGet=1: $line"
[ "$(grep -c '^state ' "$WORK/play$tag.out")" = 4 ] || fail "expected 4 state lines"

# --- No digest or state lines without --every.
run plain 0 play "$G" "$WORK/r$tag.dat"
[ "$(wc -l <"$WORK/plain.out")" = 1 ] || fail "plain play printed more than its final line"
[ "$(cut -d' ' -f8 "$WORK/plain.out")" = "$(tail -n 1 "$WORK/play$tag.out" | cut -d' ' -f8)" ] ||
    fail "the final digest depends on --every"

# --- Screenshots: PNG files of 1024 x 768, two different frames give different pictures; a frame
# past the run's end is reported, the pictures before it are still written (one software-drawn
# playback for all three).
run shots 2 play "$G" "$WORK/r$tag.dat" --shot 5 "$WORK/a.png" --shot 400 "$WORK/b.png" --shot 9000 "$WORK/late.png"
says shots "no screenshot $WORK/late.png: the run ended after 600 frames, before frame 9000"
for png in a b; do
    [ "$(od -An -tx1 -N8 "$WORK/$png.png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png.png is not a PNG"
    [ "$(od -An -tx1 -j16 -N8 "$WORK/$png.png" | tr -d ' \n')" = 0000040000000300 ] || fail "$png.png is not 1024 x 768"
done
cmp -s "$WORK/a.png" "$WORK/b.png" && fail "frames 5 and 400 gave the same picture"
run shotNull 2 play "$G" "$WORK/r$tag.dat" --backend null --shot 5 "$WORK/c.png"
says shotNull "--shot needs the software backend"
[ ! -e "$WORK/late.png" ] || fail "shots: a picture past the end was written"
# The software-drawn playback ends on the digest of the drawless one: drawing changes no state.
[ "$(tail -n 1 "$WORK/shots.out" | sed 's/.*digest //')" = "$(tail -n 1 "$WORK/play$tag.out" | sed 's/.*digest //')" ] ||
    fail "the software-drawn playback ends on another digest than the drawless one"

# --- A file without an end word stops at the recording cap.
cp "$WORK/r$tag.dat" "$WORK/noend.dat"
word=$(od -An -tu4 -w4 -v -N240000 "$WORK/noend.dat" | grep -n '^ *99999$' | head -n 1 | cut -d: -f1)
[ -n "$word" ] || fail "the recording has no end word"
printf '\000\000\000\000' | dd of="$WORK/noend.dat" bs=4 seek=$((word - 1)) conv=notrunc 2>/dev/null
run noend 0 play "$G" "$WORK/noend.dat"
frames=$(cut -d' ' -f2 "$WORK/noend.out")
[ "${frames:-0}" -ge 59950 ] && [ "${frames:-0}" -le 60100 ] || fail "no end word: played $frames frames"
says noend "no end word by the recording cap"

# --- Errors name what went wrong, without the usage text.
run missing 2 play "$G" "$WORK/nothere.dat"
says missing "cannot read $WORK/nothere.dat: No such file or directory"
quiet_about missing "cannot write"
quiet_about missing "usage:"
run folderAsFile 2 play "$G" "$WORK"
says folderAsFile "not a regular file"
mkfifo "$WORK/pipe.dat"
run pipe 2 play "$G" "$WORK/pipe.dat"
says pipe "cannot read $WORK/pipe.dat: not a regular file"
run pipeScript 2 record "$G" "$WORK/s.dat" --stage 0 --difficulty 29 --seed 1 --frames 10 --input "$WORK/pipe.dat"
says pipeScript "not a regular file"
run noGame 2 play "$WORK/nogame" "$WORK/r$tag.dat"
says noGame "no game folder $WORK/nogame"
quiet_about noGame "usage:"
run noScript 2 record "$G" "$WORK/s.dat" --stage 0 --difficulty 29 --seed 1 --frames 10 --input "$WORK/none.txt"
says noScript "cannot read $WORK/none.txt"
run noOutFolder 2 record "$G" "$WORK/no/such/out.dat" --stage 0 --difficulty 29 --seed 1 --frames 10
says noOutFolder "cannot write $WORK/no/such/out.dat: no folder $WORK/no/such"
run badOption 2 play "$G" "$WORK/r$tag.dat" --evry 5
says badOption "unknown option --evry for play"
says badOption "usage:"

# --- A run that cannot start (its stage map damaged) says so and writes nothing.
B="$WORK/badmap"
cp -r "$G" "$B"
printf 'x,0,0,' >"$B/DATA/map/Stage0-1.gmap"
run badMap 2 record "$B" "$WORK/bad.dat" --stage 0 --difficulty 29 --seed 1 --frames 10
says badMap "the run could not start"
quiet_about badMap "cannot write"
[ ! -e "$WORK/bad.dat" ] || fail "badMap: a file was written"

[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
echo "all replay tool command-line checks passed"
exit 0
