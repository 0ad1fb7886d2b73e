#!/usr/bin/env bash
# Whole-program cost of the concrete stage while pouring against the drill
# stage while drilling, in the same run: frame time headless (game and fluid
# only) and offscreen at 1280x720 on two llvmpipe threads (with drawing). A
# frame's cost is the difference in wall time between a run of N2 and a run of
# N1 frames, divided by N2 - N1, so start-up and scene loading drop out.
#   drill:    content/demo/drill_slice.txt in Level1, frames 400-700 (the drill down on the patch)
#   concrete: content/demo/concrete_stage.txt in Level5, frames 400-700 (the stream running into the form)
# Usage: run_concrete_bench.sh [BUILD_DIR]   (default build/bench; needs app/excavator)
# CONCRETE_REPEATS=n repeats each timed pair (median taken; default 3).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build/bench}" && pwd)"
EXE="$BUILD/app/excavator"
REPEATS="${CONCRETE_REPEATS:-3}"
export LP_NUM_THREADS=2

if [ ! -x "$EXE" ]; then
    echo "run_concrete_bench.sh: $EXE is missing; build the excavator target first" >&2
    exit 1
fi
WORK="$(mktemp -d "${TMPDIR:-/tmp}/concretebench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
# The demo scripts without their screenshots (writing PNGs is not a frame's cost).
grep -v '^screenshot' "$ROOT/content/demo/drill_slice.txt" > "$WORK/drill.txt"
grep -v '^screenshot' "$ROOT/content/demo/concrete_stage.txt" > "$WORK/concrete.txt"

source "$ROOT/bench/support/whole_program.sh"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }

drill_h=$(frame_ms "$WORK" 400 700 --headless --scene 1 --input-script "$WORK/drill.txt")
concrete_h=$(frame_ms "$WORK" 400 700 --headless --scene 5 --input-script "$WORK/concrete.txt")
drill_o=$(frame_ms "$WORK" 400 700 --offscreen --scene 1 --input-script "$WORK/drill.txt")
concrete_o=$(frame_ms "$WORK" 400 700 --offscreen --scene 5 --input-script "$WORK/concrete.txt")

echo "Concrete stage against the drill stage, whole program ($EXE), LP_NUM_THREADS=$LP_NUM_THREADS, 1280x720, median of $REPEATS"
printf '  %-52s %9s %10s\n' "measure" "ms/frame" "vs drill"
printf '  %-52s %9s %10s\n' "headless, drill stage drilling (baseline)" "$drill_h" "1.00x"
printf '  %-52s %9s %10s\n' "headless, concrete stage pouring" "$concrete_h" "$(ratio "$concrete_h" "$drill_h")"
printf '  %-52s %9s %10s\n' "offscreen, drill stage drilling (baseline)" "$drill_o" "1.00x"
printf '  %-52s %9s %10s\n' "offscreen, concrete stage pouring" "$concrete_o" "$(ratio "$concrete_o" "$drill_o")"
