#!/usr/bin/env bash
# The CI budget, as a developer checks it: ./test.sh from a fresh clone of this repository's HEAD,
# pinned to two cores (CI may get no more), build and tests timed apart. The budget: under 15 minutes
# in all on a quiet machine, so that CI's 90-minute limit holds on a busy one as the code grows.
# usage: tools/ci-budget.sh [CORES]   (default 0,1; as taskset -c takes them)
set -euo pipefail
cores=${1:-0,1}
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrevane-budget.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A fresh build: no compiler cache a developer may have set up.
unset CMAKE_CXX_COMPILER_LAUNCHER
git clone -q "$repo" "$work/clone"
cd "$work/clone"
started=$SECONDS
status=0
taskset -c "$cores" ./test.sh >"$work/test.log" 2>&1 || status=$?
total=$((SECONDS - started))
# The whole log outlives the clone, for the time of each test.
cp "$work/test.log" "${TMPDIR:-/tmp}/ostrevane-budget-last.log"
grep -E '^(build|tests): [0-9]+ s$' "$work/test.log" || true
grep -E 'tests passed|tests failed' "$work/test.log" || true
echo "total: $total s on cores $cores (exit $status); the log: ${TMPDIR:-/tmp}/ostrevane-budget-last.log"
if [ $status -ne 0 ]; then
    grep -E '^ *[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Not Run)' "$work/test.log" || tail -n 40 "$work/test.log"
fi
if [ $total -ge 900 ]; then
    echo "over the budget of 15 minutes"
    status=${status/#0/1}
fi
exit $status
