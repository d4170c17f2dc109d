#!/bin/sh
# The replay tool where a run ends before its file's end word, and what it keeps of a run it
# records: the kept stage-0 run with its end word moved 500 frames later plays back to the kept
# run's last frame and digest and says where the end word lay; its state lines count the ships left;
# a recording's trailer carries the score its last state line shows.
# usage: replay_tool_run_end.sh TOOL MAKEDATA KEPT_RUNS_FOLDER
set -u
TOOL="$1"
MAKEDATA="$2"
KEPT="$3"
WORK=$(mktemp -d /tmp/ostrevane-replayend-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
G="$WORK/game"
"$MAKEDATA" "$G" >/dev/null || { echo "makedata failed"; exit 1; }

# key_word FILE INDEX: the key word at INDEX (little-endian u32).
key_word() {
    od -An -tu4 -j $(($2 * 4)) -N4 "$1" | tr -d ' '
}
# set_word FILE INDEX VALUE
set_word() {
    v=$3
    printf "\\$(printf %03o $((v & 255)))\\$(printf %03o $(((v >> 8) & 255)))\\$(printf %03o $(((v >> 16) & 255)))\\$(printf %03o $(((v >> 24) & 255)))" |
        dd of="$1" bs=4 seek="$2" conv=notrunc 2>/dev/null
}

# --- The kept stage-0 run, its end word moved 500 frames on (the frames between hold the key word
# before it): the stage's commit ends the playback where the end word stood.
cp "$KEPT/stage00-normal.dat" "$WORK/moved.dat"
at=$(($(od -An -tu4 -w4 -v -N240000 "$WORK/moved.dat" | grep -n '^ *99999$' | head -n 1 | cut -d: -f1) - 1))
[ "$at" -gt 0 ] || fail "the kept run has no end word"
dd if="$WORK/moved.dat" of="$WORK/held" bs=4 skip=$((at - 1)) count=1 2>/dev/null
for n in 1 2 3 4 5 6 7 8 9; do
    cat "$WORK/held" "$WORK/held" >"$WORK/held2" && mv "$WORK/held2" "$WORK/held"
done
head -c 2000 "$WORK/held" | dd of="$WORK/moved.dat" bs=4 seek="$at" conv=notrunc 2>/dev/null
set_word "$WORK/moved.dat" $((at + 500)) 99999
"$TOOL" play "$G" "$WORK/moved.dat" --every 100 >"$WORK/moved.out" 2>"$WORK/moved.err" || fail "moved: exit status $?"
keptFrames=$(sed -n 's/^frames //p' "$KEPT/stage00-normal.txt")
keptDigest=$(sed -n 's/^digest //p' "$KEPT/stage00-normal.txt")
last=$(tail -n 1 "$WORK/moved.out")
[ "$(echo "$last" | cut -d' ' -f2)" = "$keptFrames" ] || fail "moved: played '$last', the kept run has $keptFrames frames"
[ "${last##*digest }" = "$keptDigest" ] || fail "moved: final digest '${last##*digest }', kept $keptDigest"
grep -qF "the run ended in frame $((keptFrames + 1)) (its stage committed its result); the file's end word comes 500 frames later, at frame index $((at + 500))" "$WORK/moved.err" ||
    fail "moved: stderr: $(head -c 400 "$WORK/moved.err")"
grep -qF "no end word by the recording cap" "$WORK/moved.err" && fail "moved: played on to the recording cap"

# --- ships= counts the ships left: 3 at the start, never more later, fewer once the run lost one.
sed -n 's/^state .* ships=\([0-9]*\).*/\1/p' "$WORK/moved.out" >"$WORK/ships"
[ "$(head -n 1 "$WORK/ships")" = 3 ] || fail "ships: the run starts with $(head -n 1 "$WORK/ships")"
sort -rn "$WORK/ships" | cmp -s - "$WORK/ships" || fail "ships: the count rose again: $(uniq "$WORK/ships" | tr '\n' ' ')"
[ "$(tail -n 1 "$WORK/ships")" -lt 3 ] || fail "ships: the kept stage-0 run lost no ship (another run must show the count)"

# --- A recording keeps the run's score in its trailer (word 59973), as its last state line shows
# it, and its playback ends at its own end word without a word about the stage.
"$TOOL" record "$G" "$WORK/rec.dat" --stage 1 --difficulty normal --seed 7920 --frames 5000 --random 1 --every 5000 \
    >"$WORK/rec.out" 2>"$WORK/rec.err" || fail "record: exit status $?: $(head -c 400 "$WORK/rec.err")"
score=$(sed -n 's/^state frame=5000 .* score=\([0-9]*\) .*/\1/p' "$WORK/rec.out")
[ "${score:-0}" -gt 0 ] || fail "record: the run scored nothing"
[ "$(key_word "$WORK/rec.dat" 59973)" = "$score" ] || fail "record: the trailer's score is $(key_word "$WORK/rec.dat" 59973), the run's $score"
"$TOOL" play "$G" "$WORK/rec.dat" >"$WORK/play.out" 2>"$WORK/play.err" || fail "play: exit status $?"
[ "$(cut -d' ' -f2 "$WORK/play.out")" = 5000 ] || fail "play: $(cat "$WORK/play.out")"
grep -qF "committed" "$WORK/play.err" && fail "play: $(cat "$WORK/play.err")"

[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
echo "all replay-end checks passed"
exit 0
