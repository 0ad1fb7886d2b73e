#!/usr/bin/env bash
# The browser build against the native one, in one run: the drill stage's
# frame time at 1280x720 (headless Chromium on SwiftShader, native offscreen on
# llvmpipe, both with 2 rendering threads where they can be set), the download
# size, and the time from opening the page to the first zone.
#   bench/web/run_web_bench.sh [BUILD_DIR_OF_NATIVE]   (after ./web; native default build/release)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
WEB="$ROOT/build/web/app"
NATIVE="${1:-$ROOT/build/release}/app/excavator"
[ -f "$WEB/index.html" ] || { echo "no browser build in $WEB: run ./web first" >&2; exit 2; }
[ -x "$NATIVE" ] || { echo "no native program at $NATIVE: run ./run (or give its build folder)" >&2; exit 2; }
(cd "$ROOT/tests/web" && npm install --no-audit --no-fund --silent)

echo "== download size"
total=0; gz=0
for f in excavator.wasm excavator.js excavator.data index.html; do
    s=$(stat -c %s "$WEB/$f"); g=$(gzip -9 -c "$WEB/$f" | wc -c)
    total=$((total + s)); gz=$((gz + g))
    printf "  %-16s %9d bytes  %9d gzipped\n" "$f" "$s" "$g"
done
printf "  %-16s %9d bytes  %9d gzipped\n" "all" "$total" "$gz"

echo "== drill stage at 1280x720"
data=$(mktemp -d)
script="$data/start.txt"
printf 'wait log "(build index 1) loaded" 60\nwait frames 2\ntap HUD/FullscreenButton\nwait 3\n' > "$script"
# Real frame time, as in the browser: the first 300 frames after the start tap.
start=$(date +%s.%N)
LP_NUM_THREADS=2 "$NATIVE" --offscreen --window 1280x720 --data-dir "$data" --input-script "$script" --frames 600 > /dev/null 2>&1
end=$(date +%s.%N)
native_ms=$(python3 -c "print(f'{($end - $start) * 1000 / 600:.1f}')")
echo "  native offscreen (llvmpipe, 2 threads): $native_ms ms a frame, boot included"
rm -rf "$data"
node "$ROOT/bench/web/web_bench.mjs" "$WEB" 10 | sed 's/^/  /'
