#!/usr/bin/env bash
# Whole-program offscreen frame time of the first zone's scooping day (resumed
# at it, its 90 pit lumps settling) against its drilling day, both waiting for
# the start tap, at 1280x720 on two llvmpipe threads. A frame's cost is the
# difference in wall time between a run of N2 and a run of N1 frames, divided
# by N2 - N1, so that start-up and scene loading drop out.
# Usage: run_scoop_bench.sh [BUILD_DIR]   (default build/bench; needs app/excavator)
# SCOOP_REPEATS=n repeats each timed pair (median taken; default 2).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build/bench}"
EXE="$(cd "$BUILD" && pwd)/app/excavator"
REPEATS="${SCOOP_REPEATS:-2}"
export LP_NUM_THREADS=2
if [ ! -x "$EXE" ]; then
    echo "run_scoop_bench.sh: $EXE is missing; build the excavator target first" >&2
    exit 1
fi
WORK="$(mktemp -d "${TMPDIR:-/tmp}/scoopbench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# run_once DAY FRAMES: microseconds of wall time of one offscreen run of the
# first zone at DAY (0 drilling, 1 scooping) with a fresh data folder.
run_once() {
    local day="$1" frames="$2"
    rm -rf "$WORK/data" && mkdir -p "$WORK/data"
    [ "$day" -gt 0 ] && echo "{\"LoadedState\": $day, \"Level\": $((day + 1))}" > "$WORK/data/prefs.json"
    local t0 t1
    t0=$(date +%s%N)
    if ! (cd "$WORK" && "$EXE" --offscreen --scene 1 --data-dir "$WORK/data" --frames "$frames" >"$WORK/last.log" 2>&1); then
        echo "run_scoop_bench.sh: excavator failed at day $day; its log:" >&2
        tail -20 "$WORK/last.log" >&2
        return 1
    fi
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000 ))"
}

# frame_ms DAY N1 N2: median over the repeats of ms per frame between frame N1 and N2.
frame_ms() {
    local values=() a b
    for _ in $(seq "$REPEATS"); do
        a=$(run_once "$1" "$2") || return 1
        b=$(run_once "$1" "$3") || return 1
        values+=("$(awk -v a="$a" -v b="$b" -v n=$(($3 - $2)) 'BEGIN { printf "%.2f", (b - a) / 1000.0 / n }')")
    done
    printf '%s\n' "${values[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

echo "First zone, whole program ($EXE), LP_NUM_THREADS=$LP_NUM_THREADS, 1280x720, median of $REPEATS"
drill=$(frame_ms 0 30 150)
scoop=$(frame_ms 1 30 150)
printf '  %-58s %7s ms %10s\n' "offscreen frame, drilling day (baseline)" "$drill" "1.0x"
printf '  %-58s %7s ms %10s\n' "offscreen frame, scooping day" "$scoop" "$(awk -v a="$scoop" -v b="$drill" 'BEGIN { printf "%.2fx", a / b }')"
