#!/usr/bin/env bash
# Offscreen frame time of the jackhammer stage against the drilling stage, at
# 1280x720 on two llvmpipe threads, in one run:
#   drill     build scene 1 (the drill stage) waiting for the start tap (the baseline);
#   hilti     build scene 3 (the jackhammer stage) waiting for the start tap;
#   broken    build scene 3 after the demo script broke every rock, its
#             pieces and debris lying about.
# A frame's cost is the difference in wall time between a run of N2 and one of
# N1 frames, divided by N2 - N1, so that start-up and loading drop out (for
# "broken" the script's own frames are the same in both runs).
# Usage: run_hilti_render_bench.sh [BUILD_DIR]   (default build/dev; needs app/excavator)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build/dev}"
EXE="$BUILD/app/excavator"
export LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen
N1=60
N2=360
[ -x "$EXE" ] || { echo "run_hilti_render_bench.sh: $EXE is missing" >&2; exit 1; }
WORK="$(mktemp -d "${TMPDIR:-/tmp}/hiltibench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# The demo script without screenshots and quit, then N idle frames.
script_for() {
    grep -v -e '^screenshot' -e '^quit' "$ROOT/content/demo/hilti_stage.txt" > "$WORK/broken_$1.txt"
    printf 'wait frames %d\nquit\n' "$1" >> "$WORK/broken_$1.txt"
}

wall() {  # seconds of one run
    local start end
    start=$(date +%s.%N)
    (cd "$WORK" && "$EXE" --offscreen --window 1280x720 --data-dir "$WORK/data-$RANDOM$RANDOM" "$@" > /dev/null 2>&1)
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

per_frame() {  # label, args for N1, args for N2
    local label="$1"; shift
    local a b
    a=$(wall $1)
    b=$(wall $2)
    echo "$label $(echo "($b - $a) * 1000 / ($N2 - $N1)" | bc -l)"
}

script_for $N1
script_for $N2
drill=$(per_frame drill "--scene 1 --frames $N1" "--scene 1 --frames $N2" | cut -d' ' -f2)
hilti=$(per_frame hilti "--scene 3 --frames $N1" "--scene 3 --frames $N2" | cut -d' ' -f2)
broken=$(per_frame broken "--scene 3 --input-script $WORK/broken_$N1.txt" "--scene 3 --input-script $WORK/broken_$N2.txt" | cut -d' ' -f2)
printf 'offscreen 1280x720, two llvmpipe threads, ms per frame (N2-N1 = %d frames)\n' $((N2 - N1))
printf '%-7s %8.2f ms  x%.2f\n' drill "$drill" 1
printf '%-7s %8.2f ms  x%.2f\n' hilti "$hilti" "$(echo "$hilti / $drill" | bc -l)"
printf '%-7s %8.2f ms  x%.2f\n' broken "$broken" "$(echo "$broken / $drill" | bc -l)"
