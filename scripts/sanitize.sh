#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (GCC), runs the whole test suite, then one scripted play of the first zone
# (its demo scripts, headless). Any sanitizer report fails the run.
#   scripts/sanitize.sh            build in build/asan with -j4
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build/asan"
JOBS="${JOBS:-4}"
export CCACHE_BASEDIR="$ROOT" LP_NUM_THREADS=2
# Stop at the first report, with a stack. Leaks are checked in a second pass
# without the tests that draw: the GL driver (Mesa, loaded at run time) keeps
# allocations that show as leaks from an unknown module.
ASAN_BASE="abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export ASAN_OPTIONS="$ASAN_BASE:detect_leaks=0"
DRAWING_TESTS="GlFixture|FrontEnd|DemoCanvas|start_in_scene|Offscreen|Screenshot"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXCAVATOR_SANITIZE=ON -DEXCAVATOR_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
(cd "$BUILD" && ctest -j "$JOBS" --output-on-failure)
(cd "$BUILD" && ASAN_OPTIONS="$ASAN_BASE:detect_leaks=1" ctest -j "$JOBS" --output-on-failure -E "$DRAWING_TESTS")
play="$BUILD/sanitized-play"
rm -rf "$play" && mkdir -p "$play"
# The first zone from a first launch: boot, then the drilling and scooping days
# played by their demo script, and the concrete day from its own script.
export ASAN_OPTIONS="$ASAN_BASE:detect_leaks=1"
"$BUILD/app/excavator" --headless --data-dir "$play/zone1" --input-script "$ROOT/content/demo/zone1.txt" --frames 200000 --log "$play/zone1.log"
"$BUILD/app/excavator" --headless --scene 5 --data-dir "$play/concrete" --input-script "$ROOT/content/demo/concrete_stage.txt" \
  --frames 30000 --log "$play/concrete.log"
echo "sanitized plays: exit 0, logs in $play"
