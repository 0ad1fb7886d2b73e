#!/usr/bin/env bash
# The whole game played by the autoplay bot, headless, from an empty data
# folder: boot, six zones of five stages, on into the seventh zone's first
# stage. Prints the bot's table (game seconds per stage), the wall time and
# peak memory of the run (GNU time), and the same for a baseline run of the
# same program idling headless for as many frames, so the bot's playing is
# read as a ratio against the bare frame loop on this machine.
# Usage: run_whole_game_bench.sh [BUILD_DIR]   (default build/bench; needs app/excavator)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build/bench}"
EXE="$(cd "$BUILD" && pwd)/app/excavator"
export LP_NUM_THREADS=2
if [ ! -x "$EXE" ]; then
    echo "run_whole_game_bench.sh: $EXE is missing; build the excavator target first" >&2
    exit 1
fi
if [ ! -x /usr/bin/time ]; then
    echo "run_whole_game_bench.sh: GNU time (/usr/bin/time) is missing" >&2
    exit 1
fi
WORK="$(mktemp -d "${TMPDIR:-/tmp}/wholegame.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
# Thirty stages take about 1000 s of game time at 60 frames a second; the rest reaches into zone 7.
FRAMES="${WHOLE_GAME_FRAMES:-75000}"

# timed NAME ARGS...: runs the program under GNU time; leaves NAME.out, NAME.err, NAME.time.
timed() {
    local name="$1"; shift
    mkdir -p "$WORK/$name.data"
    /usr/bin/time -f "%e %M" -o "$WORK/$name.time" "$EXE" --headless --data-dir "$WORK/$name.data" "$@" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" || true
}

timed idle --frames "$FRAMES"
timed bot --autoplay --frames "$FRAMES"

read -r idle_s idle_kb <"$WORK/idle.time"
read -r bot_s bot_kb <"$WORK/bot.time"
stages=$(grep -c " finished$" "$WORK/bot.out" || true)
stuck=$(grep -c "NOT FINISHED" "$WORK/bot.out" || true)
game_s=$(awk '/ finished$|NOT FINISHED/ {s += $6} END {printf "%.1f", s}' "$WORK/bot.out")

cat "$WORK/bot.out"
echo
printf "whole game, %s frames headless\n" "$FRAMES"
printf "  stages finished          %d (not finished: %d)\n" "$stages" "$stuck"
printf "  game seconds in stages   %s (%.1f a stage)\n" "$game_s" "$(awk -v g="$game_s" -v n="$stages" 'BEGIN {print n ? g / n : 0}')"
printf "  wall time                %6.1f s   %5.2fx the idle frame loop (%.1f s)\n" "$bot_s" "$(awk -v a="$bot_s" -v b="$idle_s" 'BEGIN {print a / b}')" "$idle_s"
printf "  peak memory              %6.1f MB  %5.2fx the idle frame loop (%.1f MB)\n" "$(awk -v k="$bot_kb" 'BEGIN {print k / 1024}')" \
    "$(awk -v a="$bot_kb" -v b="$idle_kb" 'BEGIN {print a / b}')" "$(awk -v k="$idle_kb" 'BEGIN {print k / 1024}')"
[ "$stuck" -eq 0 ]
