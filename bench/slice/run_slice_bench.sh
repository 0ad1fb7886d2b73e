#!/usr/bin/env bash
# Whole-program figures of the drilling slice, each against a baseline of the
# same run:
#   offscreen frame time at 1280x720 on two llvmpipe threads: the level scene
#     waiting for the start tap, and the demo script while it drills, against
#     a frame that only clears. A frame's cost is the difference in wall time
#     between a run of N2 and a run of N1 frames, divided by N2 - N1, so that
#     start-up and scene loading drop out.
#   peak memory (/usr/bin/time -v) of the whole slice played offscreen and
#     headless, against `excavator --headless --frames 1`.
# Usage: run_slice_bench.sh [BUILD_DIR]   (default build/bench; needs app/excavator)
# SLICE_REPEATS=n repeats each timed pair (median taken; default 2).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build/bench}"
EXE="$BUILD/app/excavator"
REPEATS="${SLICE_REPEATS:-2}"
export LP_NUM_THREADS=2

if [ ! -x "$EXE" ]; then
    echo "run_slice_bench.sh: $EXE is missing; build the excavator target first" >&2
    exit 1
fi
if [ ! -x /usr/bin/time ]; then
    echo "run_slice_bench.sh: /usr/bin/time is missing (Debian package 'time')" >&2
    exit 1
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/slicebench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# A content folder whose only scene is a camera that clears: the program finds
# "content" in its working folder.
mkdir -p "$WORK/clear/content/scenes"
cp "$ROOT/content/project.json" "$WORK/clear/content/"
cp "$ROOT/bench/slice/ClearOnly.json" "$WORK/clear/content/scenes/"
echo '{"scenes": ["scenes/ClearOnly.json"]}' > "$WORK/clear/content/build.json"

# The demo script without its screenshots (writing PNGs is not a frame's cost).
grep -v '^screenshot' "$ROOT/content/demo/drill_slice.txt" > "$WORK/drill_slice.txt"
mkdir -p "$WORK/play"

source "$ROOT/bench/support/whole_program.sh"

# peak_mb DIR ARGS...: "<maximum resident set in MB> <frames run>" of one run.
peak_mb() {
    local dir="$1"
    shift
    rm -rf "$WORK/data"
    if ! (cd "$dir" && /usr/bin/time -v -o "$WORK/time.txt" "$EXE" --data-dir "$WORK/data" "$@" >"$WORK/last.log" 2>&1); then
        echo "run_slice_bench.sh: excavator $* failed; its log:" >&2
        tail -20 "$WORK/last.log" >&2
        return 1
    fi
    local frames
    frames=$(sed -n 's/.*Stopped after \([0-9]*\) frames.*/\1/p' "$WORK/last.log" | tail -1)
    awk -F: -v f="${frames:-?}" '/Maximum resident set size/ { printf "%.1f %s\n", $2 / 1024.0, f }' "$WORK/time.txt"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "missed" }'; }

echo "Drilling slice, whole program ($EXE), LP_NUM_THREADS=$LP_NUM_THREADS, 1280x720, median of $REPEATS"
clear=$(frame_ms "$WORK/clear" 30 150 --offscreen)
idle=$(frame_ms "$WORK/play" 30 150 --offscreen --scene 1)
# Frames 400 to 700 of the script: the drill is down on the patch and sweeping.
drilling=$(SLICE_REPEATS=1 frame_ms "$WORK/play" 400 700 --offscreen --scene 1 --input-script "$WORK/drill_slice.txt")

read -r base_mb _ <<<"$(peak_mb "$WORK/play" --headless --frames 1)"
read -r headless_mb headless_frames <<<"$(peak_mb "$WORK/play" --headless --scene 1 --input-script "$WORK/drill_slice.txt")"
read -r offscreen_mb offscreen_frames <<<"$(peak_mb "$WORK/play" --offscreen --scene 1 --input-script "$WORK/drill_slice.txt")"

printf '  %-58s %10s %10s %8s\n' "measure" "value" "vs base" "goal"
printf '  %-58s %7s ms %10s %8s\n' "offscreen frame, clear only (baseline)" "$clear" "1.0x" ""
printf '  %-58s %7s ms %10s %8s\n' "offscreen frame, level 1 waiting for the start tap" "$idle" "$(ratio "$idle" "$clear")" "$(verdict "$idle" 16.7)"
printf '  %-58s %7s ms %10s %8s\n' "offscreen frame, level 1 drilling (script frames 400-700)" "$drilling" "$(ratio "$drilling" "$clear")" "$(verdict "$drilling" 16.7)"
printf '  %-58s %7s MB %10s %8s\n' "peak memory, --headless --frames 1 (baseline)" "$base_mb" "1.0x" ""
printf '  %-58s %7s MB %10s %8s\n' "peak memory, whole slice headless ($headless_frames frames)" "$headless_mb" "$(ratio "$headless_mb" "$base_mb")" "$(verdict "$headless_mb" 250)"
printf '  %-58s %7s MB %10s %8s\n' "peak memory, whole slice offscreen ($offscreen_frames frames)" "$offscreen_mb" "$(ratio "$offscreen_mb" "$base_mb")" "$(verdict "$offscreen_mb" 250)"
