#!/bin/sh
# Records a run with ostrevane-replay, plays the file back and checks that the final digests
# agree; a damaged file and a bad command line must give exit status 2. (A playback drawn by the
# software backend is checked against the drawless one in replay_tool_cli.sh, with its screenshots.)
set -u
TOOL="$1"
MAKEDATA="$2"
WORK=$(mktemp -d /tmp/ostrevane-replaytool-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
"$MAKEDATA" "$WORK/game" >/dev/null || { echo "makedata failed"; exit 1; }
rec=$("$TOOL" record "$WORK/game" "$WORK/run.dat" --stage 0 --difficulty 29 --seed 99 --frames 900 --random 3 | tail -n 1)
play=$("$TOOL" play "$WORK/game" "$WORK/run.dat" | tail -n 1)
echo "record: $rec"
echo "play:   $play"
d1=${rec##*digest }
d2=${play##*digest }
f1=$(echo "$rec" | cut -d' ' -f2)
f2=$(echo "$play" | cut -d' ' -f2)
[ -n "$d1" ] && [ "$d1" = "$d2" ] && [ "$f1" = 900 ] && [ "$f2" = 900 ] || { echo "digests or frame counts differ"; exit 1; }
head -c 1000 "$WORK/run.dat" > "$WORK/short.dat"
"$TOOL" play "$WORK/game" "$WORK/short.dat" >/dev/null 2>&1; s=$?
[ "$s" = 2 ] || { echo "a short file gave status $s"; exit 1; }
"$TOOL" record "$WORK/game" "$WORK/x.dat" --stage 14 --difficulty 29 --seed 1 --frames 5 >/dev/null 2>&1; s=$?
[ "$s" = 2 ] || { echo "a bad stage gave status $s"; exit 1; }
exit 0
