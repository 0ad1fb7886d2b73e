#!/usr/bin/env bash
# Offscreen frame time of every stage of every level scene (and the demo
# scene) at 1280x720 on llvmpipe with 2 and with 8 threads, at full scale and
# with the dynamic resolution aiming at 60 fps, each against the clear-only
# frame of the same run (bench_stage_frames finds the stages itself). The
# machine may be shared and noisy: each thread count runs REPEATS times and
# the table shows the median of each figure.
# Usage: run_stage_bench.sh [BUILD_DIR]   (default build/bench; needs bench/bench_stage_frames)
# STAGE_REPEATS=n (default 2), STAGE_FRAMES=n frames timed per figure (default 60), STAGE_ONLY=text to pick stages.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build/bench}"
EXE="$BUILD/bench/bench_stage_frames"
REPEATS="${STAGE_REPEATS:-2}"
FRAMES="${STAGE_FRAMES:-60}"
if [ ! -x "$EXE" ]; then
    echo "run_stage_bench.sh: $EXE is missing; build the benchmarks first" >&2
    exit 1
fi
WORK="$(mktemp -d "${TMPDIR:-/tmp}/stagebench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

args=(--frames "$FRAMES")
[ -n "${STAGE_ONLY:-}" ] && args+=(--only "$STAGE_ONLY")
for rep in $(seq "$REPEATS"); do
    for threads in 2 8; do
        if ! LP_NUM_THREADS=$threads "$EXE" "${args[@]}" >"$WORK/out.txt" 2>&1; then
            echo "run_stage_bench.sh: bench_stage_frames failed at $threads threads:" >&2
            tail -20 "$WORK/out.txt" >&2
            exit 1
        fi
        if grep -q "skipped" "$WORK/out.txt"; then cat "$WORK/out.txt"; exit 0; fi
        # threads, repeat, then the program's row fields
        grep '^row' "$WORK/out.txt" | sed "s/^row/$threads\t$rep/" >>"$WORK/rows.tsv"
    done
done

echo "Stage frames, offscreen 1280x720, llvmpipe, median of $REPEATS runs of $FRAMES frames each; x = against that run's clear-only frame"
awk -F'\t' '
function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n ? a[int((n + 1) / 2)] : 0
}
{ th = $1; rep = $2; name = $3 }
name == "clear only" { clear[th, rep] = $4; next }
{
    if (!(name in seen)) { seen[name] = 1; order[++count] = name }
    c = clear[th, rep]
    full[name, th] = full[name, th] " " $4; fullx[name, th] = fullx[name, th] " " ($4 / c)
    dyn[name, th] = dyn[name, th] " " $5;   dynx[name, th] = dynx[name, th] " " ($5 / c)
    scale[name, th] = scale[name, th] " " $6; low[name, th] = low[name, th] " " $7
}
END {
    printf "  %-30s | %-27s | %-33s | %-27s | %-20s\n", "", "2 threads, full scale", "2 threads, dynamic (60 fps)", "8 threads, full scale", "8 threads, dynamic"
    printf "  %-30s | %8s %6s %11s | %8s %6s %5s %10s | %8s %6s %11s | %8s %5s %6s\n", "stage", "ms", "x", "goal", "ms", "x", "scale", "goal", "ms", "x", "goal", "ms", "scale", "x"
    for (i = 1; i <= count; ++i) {
        n = order[i]
        f2 = median(full[n, 2]); f2x = median(fullx[n, 2]); d2 = median(dyn[n, 2]); d2x = median(dynx[n, 2])
        s2 = median(scale[n, 2]); l2 = median(low[n, 2])
        f8 = median(full[n, 8]); f8x = median(fullx[n, 8]); d8 = median(dyn[n, 8]); d8x = median(dynx[n, 8]); s8 = median(scale[n, 8])
        g1 = (f2 <= 33.3) ? "met" : sprintf("+%.1f ms", f2 - 33.3)
        g2 = (d2 <= 16.7 && l2 >= 0.5) ? "met" : sprintf("+%.1f ms", d2 - 16.7)
        g3 = (f8 <= 16.7) ? "met" : sprintf("+%.1f ms", f8 - 16.7)
        printf "  %-30s | %8.2f %5.1fx %11s | %8.2f %5.1fx %5.2f %10s | %8.2f %5.1fx %11s | %8.2f %5.2f %5.1fx\n", n, f2, f2x, g1, d2, d2x, s2, g2, f8, f8x, g3, d8, s8, d8x
    }
    for (th = 2; th <= 8; th += 6) {
        list = ""
        for (k in clear) { split(k, p, SUBSEP); if (p[1] == th) list = list " " clear[k] }
        printf "  clear-only frame at %d threads: %.2f ms (median)\n", th, median(list)
    }
    print "  goals: 2 threads full scale at most 33.3 ms (about 6.5x clear); dynamic at most 16.7 ms with the scale never below 0.5; 8 threads full scale at most 16.7 ms"
}' "$WORK/rows.tsv"
