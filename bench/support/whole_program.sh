# Sourced by the whole-program benchmark scripts, which set EXE (the program),
# WORK (a scratch folder) and REPEATS (timed pairs per figure, median taken).

# run_once DIR FRAMES ARGS...: microseconds of wall time of one run in DIR with a fresh data folder.
run_once() {
    local dir="$1" frames="$2"
    shift 2
    rm -rf "$WORK/data"
    local t0 t1
    t0=$(date +%s%N)
    if ! (cd "$dir" && "$EXE" --data-dir "$WORK/data" --frames "$frames" "$@" >"$WORK/last.log" 2>&1); then
        echo "$(basename "$0"): excavator $* --frames $frames failed; its log:" >&2
        tail -20 "$WORK/last.log" >&2
        return 1
    fi
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000 ))"
}

# frame_ms DIR N1 N2 ARGS...: median over the repeats of ms per frame between frame N1 and N2.
frame_ms() {
    local dir="$1" n1="$2" n2="$3"
    shift 3
    local values=() a b
    for _ in $(seq "$REPEATS"); do
        a=$(run_once "$dir" "$n1" "$@") || return 1
        b=$(run_once "$dir" "$n2" "$@") || return 1
        values+=("$(awk -v a="$a" -v b="$b" -v n=$((n2 - n1)) 'BEGIN { printf "%.3f", (b - a) / 1000.0 / n }')")
    done
    printf '%s\n' "${values[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

