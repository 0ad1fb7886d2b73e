#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (ASan + UBSan) and runs each fuzz
# target for a bounded time, at most 4 at once (one core each).
#   fuzz/run.sh [SECONDS] [TARGET ...]      default: 600 seconds, every target
# New inputs go to build/fuzz-work/TARGET/corpus, crashes to
# build/fuzz-work/TARGET/crashes; copy a crash into fuzz/corpus/TARGET once it
# is mended, so that ctest replays it from then on. Logs: build/fuzz-work/TARGET.log
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-600}"
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(json_text scene prefs save_file terrain png remote_config input_script)
JOBS="${FUZZ_JOBS:-4}"

export CCACHE_BASEDIR="$ROOT"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXCAVATOR_FUZZ=ON \
  -DEXCAVATOR_TESTS=OFF -DEXCAVATOR_BENCH=OFF >/dev/null
cmake --build "$ROOT/build/fuzz" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"

run_one() {
  local t="$1" work="$ROOT/build/fuzz-work/$1"
  mkdir -p "$work/corpus" "$work/crashes"
  # The committed corpus is read, never written; new finds go to the work folder.
  nice "$ROOT/build/fuzz/fuzz/fuzz_$t" "$work/corpus" "$ROOT/fuzz/corpus/$t" \
    -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
    -artifact_prefix="$work/crashes/" -print_final_stats=1 >"$work.log" 2>&1 && echo "$t: no crash" || echo "$t: FOUND A CRASH (see $work.log)"
}
running=0
for t in "${TARGETS[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
